#pragma once
// One portal discussion thread, staff side: its header (what it is about, hidden from the client, the way
// to the project), its messages with their files and emoji reactions, and the composer of a client-visible
// reply or an internal comment with mentions and attachments. Ctrl+Return sends.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/portal/data/portal_discussions_api.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskCpBody;
class DeskCpMultiChip;
class DeskCpThreadMessages;
class DeskRichField;
class DeskSegmented;
class DraftAttachmentBar;
class DraftAttachments;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPill;

// The line beside the audience switch: who sees the message and who is told about it. `options` is none
// while the project's options load.
QString threadAudienceLine(const AppLocalizations& l10n, bool internal, const std::optional<ThreadOptions>& options,
                           const QStringList& mentionedIds);

// A person's first name: what stands before the first space.
QString threadFirstName(const QString& name);

class DeskCpThreadView : public QWidget {
    Q_OBJECT
public:
    DeskCpThreadView(Container& container, QString threadId, std::function<void()> onSent, QWidget* parent = nullptr);
    ~DeskCpThreadView() override;

    const QString& threadId() const { return m_threadId; }
    // "loading", "error", "notFound" or "content".
    QString form() const;
    DeskCpThreadMessages* messages() const { return m_messages; }
    DeskRichField* composerField() const { return m_field; }
    DeskSegmented* audienceSwitch() const { return m_audience; }
    DeskCpMultiChip* mentionChip() const { return m_mention; }
    TlButton* sendButton() const { return m_send; }
    DraftAttachments* files() const { return m_files.get(); }
    QString audienceText() const;
    const QStringList& mentionedIds() const { return m_mentionedIds; }
    bool isInternal() const { return m_internal; }
    // The thread is hidden from the client: only internal comments are written in it.
    bool isHiddenFromClient() const;
    bool canSend() const;
    // Sends what the composer holds, when it may.
    void send();
    void setInternal(bool internal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void showThread(const PortalThread& thread);
    void makeComposerField();
    void composerEdited(const std::optional<QString>& html, const QString& plain);
    void mentioned(const QString& id);
    QList<PortalRef> candidates() const;
    void refreshComposer();
    // After a send: the composer is emptied of what was sent (`sentText`, the editor's text then).
    void sentMessageLeaves(const QString& sentText);

    Container& m_container;
    QString m_threadId;
    std::function<void()> m_onSent;
    StateWatcher* m_watcher = nullptr;
    DeskCpBody* m_body = nullptr;
    std::optional<PortalThread> m_shown;
    std::optional<ThreadOptions> m_options;

    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    TlPill* m_hidden = nullptr;
    TlButton* m_openProject = nullptr;
    DeskCpThreadMessages* m_messages = nullptr;
    TlLabel* m_noMessages = nullptr;

    DeskSegmented* m_audience = nullptr;
    DeskCpMultiChip* m_mention = nullptr;
    TlLabel* m_audienceLine = nullptr;
    QWidget* m_fieldHolder = nullptr;
    DeskRichField* m_field = nullptr;
    DraftAttachmentBar* m_bar = nullptr;
    TlButton* m_send = nullptr;
    std::unique_ptr<DraftAttachments> m_files;

    std::optional<QString> m_html;
    QString m_plain;
    int m_generation = 0;
    bool m_internal = false;
    QStringList m_mentionedIds;
    QHash<QString, QString> m_mentionedNames;
    bool m_sending = false;
};

}  // namespace tallowen
