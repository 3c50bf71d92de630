#pragma once
// Starting a client-visible discussion: the portal project (fixed when opened from a project), what it is
// about (the project in general, or one of its client-visible tasks, files or approvals), the client users
// to notify, and the first message with attachments.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/portal/data/portal_discussions_api.h"

namespace tallowen {

class Container;
class DeskRichField;
class DraftAttachmentBar;
class DraftAttachments;
class StateWatcher;
class TlButton;
class TlChip;
class TlComboField;
class TlLabel;
template <class Value, class Child>
class TlKeyedList;

// What a start sends, worked out from the dialog's input: the subject key split at its first ":" (the part
// after it is the reference, none when empty or missing), the chosen contacts that the project still
// offers in the order they were chosen, and the names of those contacts in the offered order.
struct DiscussionStart {
    QString projectId;
    ThreadContextType type = ThreadContextType::project;
    std::optional<QString> refId;
    QString message;
    QList<QString> fileIds;
    QList<QString> notifyIds;
    QStringList notifiedNames;
    friend bool operator==(const DiscussionStart&, const DiscussionStart&) = default;
};

DiscussionStart discussionStart(const QString& projectId, const QString& aboutKey, const QList<QString>& chosen,
                                const QList<PortalRef>& offered, const std::optional<QString>& html,
                                const QList<QString>& fileIds);

class DeskCpNewDiscussion : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMostCharacters = 4000;

    // `started` receives the new thread's id before the dialog closes.
    DeskCpNewDiscussion(Container& container, std::optional<QString> projectId,
                        std::function<void(const QString& threadId)> started, QWidget* parent = nullptr);
    ~DeskCpNewDiscussion() override;

    const std::optional<QString>& projectId() const { return m_projectId; }
    // Another project sets the subject back to the project in general and drops the attachments.
    void setProjectId(const std::optional<QString>& projectId);
    const QString& aboutKey() const { return m_about; }
    void setAboutKey(const QString& key);
    const QList<QString>& notifyIds() const { return m_notify; }
    void setNotified(const QString& contactId, bool notified);
    void setMessage(const std::optional<QString>& html, const QString& plain);
    bool canSend() const;
    bool isBusy() const { return m_busy; }
    // Starts the discussion with the chosen project's current options.
    void submit();

    DraftAttachments* files() const { return m_files.get(); }
    TlComboField* projectField() const { return m_projectField; }
    TlComboField* aboutField() const { return m_aboutField; }
    QList<TlChip*> notifyChips() const { return m_chips; }
    // The text of the notify section when it offers no chips.
    QString notifyText() const;
    TlLabel* noProjectsNote() const { return m_noProjects; }
    DeskRichField* messageField() const { return m_message; }
    DraftAttachmentBar* attachmentBar() const { return m_bar; }
    TlButton* startButton() const { return m_start; }
    TlButton* cancelButton() const { return m_cancel; }

private:
    void rebuild();
    void refresh();
    const ThreadOptions* options() const;

    Container& m_container;
    std::optional<QString> m_fixedProject;
    std::function<void(const QString&)> m_started;
    std::optional<QString> m_projectId;
    QString m_about = QStringLiteral("project:");
    QList<QString> m_notify;
    std::optional<QString> m_html;
    QString m_plain;
    std::unique_ptr<DraftAttachments> m_files;
    bool m_busy = false;
    std::optional<ThreadOptions> m_options;

    StateWatcher* m_watcher;
    TlComboField* m_projectField;
    TlLabel* m_noProjects;
    TlComboField* m_aboutField;
    QWidget* m_chipRow;
    TlKeyedList<PortalRef, TlChip>* m_chipList;  // the notify chips, by client user
    QList<TlChip*> m_chips;
    QList<PortalRef> m_chipClients;
    TlLabel* m_notifyText;
    DeskRichField* m_message;
    DraftAttachmentBar* m_bar;
    TlButton* m_cancel;
    TlButton* m_start;
};

}  // namespace tallowen
