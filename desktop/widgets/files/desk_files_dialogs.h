#pragma once
// The dialogs of the team files page: uploading files to a project (vetted, one after another, with the
// progress of each) and adding or editing a saved web link.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/dropped_files.h"
#include "core/utils/picked_file.h"
#include "features/files/data/team_files.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class StateWatcher;
class TlButton;
class TlFormField;
class TlLabel;
class TlTextArea;
class TlTextField;
template <class Value, class Child>
class TlKeyedList;

// The largest file taken, in megabytes and in bytes (a file of exactly this size is taken).
inline constexpr int kUploadLimitMb = 250;
inline constexpr qint64 kUploadLimitBytes = qint64(kUploadLimitMb) * 1024 * 1024;

// Why the last refused file of a pick or drop was refused.
struct UploadRefusal {
    bool blocked = false;  // a blocked extension (`detail`), else too large (`detail` the file name)
    QString detail;
    bool operator==(const UploadRefusal&) const = default;
};

struct UploadAdd {
    QList<PickedFile> files;
    std::optional<UploadRefusal> refusal;
};

// Adds the picked or dropped files to `listed` in order: blocked extensions and files above the limit are
// refused (the last refusal is reported), a name listed already is skipped silently.
UploadAdd addUploadFiles(QList<PickedFile> listed, const QList<PickedFile>& incoming);

class DeskUploadDialog : public QWidget {
    Q_OBJECT
public:
    // `dropped`: the files dropped on the page, released with the dialog.
    DeskUploadDialog(Container& container, std::optional<QString> projectId, Dropped dropped = {},
                     QWidget* parent = nullptr);
    ~DeskUploadDialog() override;

    const QList<PickedFile>& files() const { return m_files; }
    std::optional<QString> projectId() const { return m_projectId; }
    bool isUploading() const { return m_uploading; }
    // Runs once every file went up, whatever became of the dialog meanwhile (it must not use the dialog).
    void setUploaded(std::function<void()> uploaded) { m_uploaded = std::move(uploaded); }
    bool isDragging() const { return m_dragging; }
    double progressOf(const QString& name) const { return m_progress.value(name, -1); }
    TlLabel* error() const { return m_error; }
    TlButton* uploadButton() const { return m_upload; }
    TlButton* chooseButton() const { return m_choose; }
    DeskMenuChip* projectPicker() const { return m_projectPicker; }
    QWidget* fileList() const { return m_list; }

    void add(const QList<PickedFile>& files);
    void pick();
    void setProject(const QString& projectId);
    void removeFile(const QString& name);
    void submit();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuild();
    void refreshList();
    void refreshControls();
    void setError(const QString& text);

    Container& m_container;
    std::optional<QString> m_projectId;
    bool m_projectLocked;
    std::function<void()> m_uploaded;
    QList<PickedFile> m_files;
    QList<Dropped> m_drops;
    QHash<QString, double> m_progress;
    bool m_uploading = false;
    bool m_dragging = false;
    StateWatcher* m_watcher;
    DeskMenuChip* m_projectPicker;
    TlButton* m_choose;
    QWidget* m_list;
    QVBoxLayout* m_listColumn;
    TlKeyedList<PickedFile, QWidget>* m_rows = nullptr;  // the files chosen, by name
    TlLabel* m_error;
    TlButton* m_cancel;
    TlButton* m_upload;
};

class DeskLinkDialog : public QWidget {
    Q_OBJECT
public:
    DeskLinkDialog(Container& container, std::optional<TeamLink> link, std::optional<QString> projectId,
                   QWidget* parent = nullptr);

    TlTextField* titleField() const { return m_title; }
    TlTextField* urlField() const { return m_url; }
    TlTextArea* descriptionField() const { return m_description; }
    TlFormField* projectField() const { return m_projectField; }
    TlLabel* error() const { return m_error; }
    TlButton* saveButton() const { return m_save; }
    void setProject(const QString& projectId);
    // Runs once the link was saved, whatever became of the dialog meanwhile (it must not use the dialog).
    void setSaved(std::function<void()> saved) { m_saved = std::move(saved); }
    void save();

    QSize sizeHint() const override;

private:
    void rebuild();
    void refreshErrors();

    Container& m_container;
    std::optional<TeamLink> m_link;
    std::optional<QString> m_projectId;
    bool m_projectLocked;
    std::function<void()> m_saved;
    bool m_saving = false;
    bool m_submitted = false;
    StateWatcher* m_watcher;
    DeskMenuChip* m_projectPicker;
    TlFormField* m_projectField;
    TlTextField* m_title;
    TlTextField* m_url;
    TlTextArea* m_description;
    TlLabel* m_error;
    TlButton* m_cancel;
    TlButton* m_save;
};

}  // namespace tallowen
