#pragma once
// The files of a task and the small file pieces the comments and the updates composer reuse:
//
//   pickFiles      asks where files come from (camera, photos, files), then lets the system pick them
//   FileBadge      a coloured square with the file's extension
//   FileRow        one file in a list: badge, name, subtitle and an optional trailing button
//   openFile       the kit's file preview (pictures with pan and zoom, PDFs, media) for a file
//   TaskFilesCard  the task panel's "Files" card: the files, the uploads in progress, adding and deleting
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/picked_file.h"
#include "core/utils/tl_tone.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_file_preview.h"
#include "features/tasks/data/task_key.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlIconButton;

// Where picked files come from, in the order the sheet shows them.
enum class FileSource { camera, photos, files };

// Asks for the source, then lets the system pick files: the open panel of `desktopFilePickerProvider` when
// one is set, else the toolkit's. Photos opens the panel in the pictures folder limited to images. A desktop
// has no camera of its own to take a picture with, so the sheet offers photos and files only. Empty when
// the user cancels anywhere.
QCoro::Task<QList<PickedFile>> pickFiles(QWidget* context, Container& container);

// The badge's tone and text for a file name: the tone by extension, the extension upper-cased and cut to 4
// characters ("?" without one).
TlTone fileBadgeTone(const QString& name);
QString fileBadgeText(const QString& name);

class FileBadge : public QWidget {
    Q_OBJECT
public:
    FileBadge(const QString& name, qreal size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_size;
};

class FileRow : public TlButtonBase {
    Q_OBJECT
public:
    // `trailing` (owned) sits at the row's end; a click anywhere else runs `onClick`.
    FileRow(const QString& name, const QString& subtitle, std::function<void()> onClick,
            QWidget* trailing = nullptr, QWidget* parent = nullptr);
    const QString& name() const { return m_name; }
    const QString& subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_name;
    QString m_subtitle;
    FileBadge* m_badge;
    QWidget* m_trailing;
};

// Shows the file in the kit's preview; a failure to get the address shows the error notice while
// `context` lives.
void openFile(QWidget* context, const QString& name, std::function<QCoro::Task<QUrl>()> address,
              TlFilePreviewOptions options = {});

class TaskFilesCard : public QWidget {
    Q_OBJECT
public:
    TaskFilesCard(Container& container, TaskKey key, bool canEdit, QWidget* parent = nullptr);
    ~TaskFilesCard() override;

    // The rows shown now, for tests and the gallery.
    QList<FileRow*> fileRows() const;
    TlIconButton* addButton() const { return m_addButton; }

    // What the add button and a row's delete button start.
    void add();
    void removeAt(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    TaskKey m_key;
    bool m_canEdit;
    StateWatcher* m_watcher;
    TlLabel* m_count;
    TlIconButton* m_addButton = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
};

}  // namespace tallowen
