#pragma once
// The row under a portal message field: "Attach files" and one chip per file of the draft; and a file
// attached to a sent message.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace tallowen {

class Container;
class DraftAttachments;
class TlButton;
class TlLabel;
template <class Value, class Child>
class TlKeyedList;
struct DraftAttachment;

class DraftAttachmentBar : public QWidget {
    Q_OBJECT
public:
    DraftAttachmentBar(Container& container, DraftAttachments* files, QWidget* parent = nullptr);

    void setProjectId(const std::optional<QString>& projectId);
    void setEnabledForInput(bool enabled);
    void setShowSharedNote(bool show);

    TlButton* attachButton() const { return m_attach; }
    // The chips' texts, in order (for tests).
    QStringList chipTexts() const;
    // Presses the delete button of the chip at `index`.
    void removeChipAt(int index);
    bool isSharedNoteShown() const;

private:
    void rebuild();
    void pick();

    Container& m_container;
    QPointer<DraftAttachments> m_files;
    std::optional<QString> m_projectId;
    bool m_enabled = true;
    bool m_showSharedNote = false;
    TlButton* m_attach;
    QWidget* m_chips;
    TlKeyedList<DraftAttachment, QWidget>* m_chipList;  // the chips, by attachment
    TlLabel* m_note;
};

// A file attached to a sent message: its name and size; a tap asks for a download address and opens it
// in the browser (only while the file is still stored: `fileId` present).
class DeskPortalAttachment : public QWidget {
    Q_OBJECT
public:
    DeskPortalAttachment(Container& container, QString name, qint64 size, std::optional<QString> fileId,
                         QWidget* parent = nullptr);

    bool isAvailable() const { return m_fileId.has_value(); }
    // The tap.
    void open();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Container& m_container;
    QString m_name;
    qint64 m_size;
    std::optional<QString> m_fileId;
};

}  // namespace tallowen
