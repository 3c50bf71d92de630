#pragma once
// Discussion threads between staff and clients about a portal project or one thing in it (a task, a file,
// an approval request, a change request), staff side ("/api/v1/clients/portal/v2/threads", snake-case
// keys): starting a thread, the list, one thread with its messages, posting a message or an internal note
// with mentions and attachments (uploaded beforehand as project files), emoji reactions, and what a
// project offers a new thread or message.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/providers.h"
#include "features/portal/data/portal_types.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Wire texts "project", "task", "file", "approval", "change_request"; fallback `project`.
enum class ThreadContextType { project, task, file, approval, changeRequest };
inline constexpr std::array kThreadContextTypes = {ThreadContextType::project, ThreadContextType::task,
                                                   ThreadContextType::file, ThreadContextType::approval,
                                                   ThreadContextType::changeRequest};
QString wireText(ThreadContextType value);
ThreadContextType parseThreadContextType(const JsonValue& value);

// The key of the thread list.
struct ThreadQuery {
    std::optional<QString> contextType;  // a wire text
    int limit = 20;
    int page = 1;
    std::optional<QString> projectId;
    QString search;
    bool unreadOnly = false;
    friend bool operator==(const ThreadQuery&, const ThreadQuery&) = default;
    friend size_t qHash(const ThreadQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.contextType.value_or(QString()), q.contextType.has_value(), q.limit, q.page,
                          q.projectId.value_or(QString()), q.projectId.has_value(), q.search, q.unreadOnly);
    }
};

struct ThreadLastMessage {
    std::optional<QDateTime> at;
    int attachmentCount = 0;
    bool isInternal = false;
    QString text;
    friend bool operator==(const ThreadLastMessage&, const ThreadLastMessage&) = default;
};

struct MessageAttachment {
    std::optional<QString> fileId;
    QString id;
    QString name;
    bool removed = false;  // the file was deleted
    qint64 size = 0;       // bytes
    QString type;
    friend bool operator==(const MessageAttachment&, const MessageAttachment&) = default;
};

struct ReactionPerson {
    bool isClient = false;
    QString name;
    friend bool operator==(const ReactionPerson&, const ReactionPerson&) = default;
};

struct MessageReaction {
    int count = 0;
    QString emoji;
    bool hasReacted = false;  // the signed-in user is among them
    QList<ReactionPerson> users;
    friend bool operator==(const MessageReaction&, const MessageReaction&) = default;
};

struct ThreadMessage {
    std::optional<QDateTime> at;
    QList<MessageAttachment> attachments;
    QString author;
    QString id;
    bool isClient = false;
    bool isDeleted = false;
    bool isInternal = false;
    QList<QString> mentions;
    QList<MessageReaction> reactions;
    QString text;
    friend bool operator==(const ThreadMessage&, const ThreadMessage&) = default;
};

// A list entry or one thread; list entries carry the messages the service sends with them (maybe none).
struct PortalThread {
    QString contextLabel;
    ThreadContextType contextType = ThreadContextType::project;
    bool hiddenFromClient = false;
    QString id;
    ThreadLastMessage last;
    QList<ThreadMessage> messages;
    QString organizationName;
    QString projectId;
    QString projectName;
    QString refNo;
    bool unread = false;
    friend bool operator==(const PortalThread&, const PortalThread&) = default;
};

struct ThreadPage {
    QList<PortalThread> items;
    int total = 0;
    friend bool operator==(const ThreadPage&, const ThreadPage&) = default;
};

// What a new thread can be about; names are the items' labels.
struct ThreadContextOptions {
    QList<PortalRef> approvals;
    QList<PortalRef> files;
    QList<PortalRef> tasks;
    friend bool operator==(const ThreadContextOptions&, const ThreadContextOptions&) = default;
};

// `clients`: contacts that client-visible messages can mention and a new thread can notify; `members`:
// team members that internal notes can mention.
struct ThreadOptions {
    QList<PortalRef> clients;
    ThreadContextOptions contexts;
    QList<PortalRef> members;
    friend bool operator==(const ThreadOptions&, const ThreadOptions&) = default;
};

// The names of the people the service told about a new message.
struct PostedMessage {
    QList<QString> notified;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

// Stateless; every failure reaches the caller. No field of a thread fails its read.
class PortalDiscussionsApi {
public:
    explicit PortalDiscussionsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The new thread's id. The reference is sent as null for the project itself, whatever is passed.
    QCoro::Task<QString> start(QString projectId, ThreadContextType contextType, std::optional<QString> refId,
                               QString message, QList<QString> attachmentFileIds, QList<QString> notifyContactIds) const;
    QCoro::Task<ThreadPage> list(ThreadQuery query) const;
    QCoro::Task<PortalThread> get(QString threadId) const;
    // Mentions go under "mention_user_ids" for an internal note and "mention_ids" for a client message.
    QCoro::Task<PostedMessage> post(QString threadId, QList<QString> attachmentFileIds, bool internal,
                                    QList<QString> mentionIds, QString text) const;
    QCoro::Task<ThreadOptions> options(QString projectId) const;
    // The message's reactions after the change.
    QCoro::Task<QList<MessageReaction>> toggleReaction(QString messageId, QString emoji) const;

    static PortalThread readThread(const JsonValue& item);
    static ThreadPage readPage(const JsonValue& body);
    static QList<MessageReaction> readReactions(const JsonValue& value);
    static ThreadOptions readOptions(const JsonValue& body);
    static PostedMessage readPosted(const JsonValue& body);
    static HttpQuery listQuery(const ThreadQuery& query);
    static QByteArray startBody(const QString& projectId, ThreadContextType contextType,
                                const std::optional<QString>& refId, const QString& message,
                                const QList<QString>& attachmentFileIds, const QList<QString>& notifyContactIds);
    static QByteArray postBody(const QList<QString>& attachmentFileIds, bool internal, const QList<QString>& mentionIds,
                               const QString& text);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalDiscussionsApi>> portalDiscussionsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalDiscussionsApiProvider);

}  // namespace tallowen
