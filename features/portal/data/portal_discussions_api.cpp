#include "features/portal/data/portal_discussions_api.h"

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kThreads = QStringLiteral("/api/v1/clients/portal/v2/threads");

QString threadPath(const QString& id, const char* tail = "") {
    return kThreads + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

bool discussionTextIs(const JsonValue& value, const char* text) {
    return value.isString() && value.toString() == QLatin1String(text);
}

// Each element's decoded text form (null gives ""), when the value is a list; else none.
QList<QString> names(const JsonValue& value) {
    QList<QString> out;
    if (!value.isArray()) return out;
    for (const JsonValue item : value.items()) out.push_back(portalText(item));
    return out;
}

QList<PortalRef> refs(const JsonValue& value, const char* nameKey) {
    return mapEach(asJsonList(value), [nameKey](const JsonValue& item) {
        return PortalRef{portalId(item["id"]), portalText(item[nameKey])};
    });
}

MessageAttachment discussionAttachmentOf(const JsonValue& item) {
    const JsonValue fileId = item["file_id"];
    return MessageAttachment{fileId.isNullOrAbsent() ? std::nullopt : std::optional<QString>(portalId(fileId)),
                             portalId(item["id"]), portalText(item["name"]), fileId.isNullOrAbsent(),
                             portalInt(item["size"]), portalOptionalRawText(item["type"]).value_or(QString())};
}

ThreadMessage discussionMessageOf(const JsonValue& item) {
    ThreadMessage m;
    m.at = portalDate(item["at"]);
    m.attachments = mapEach(asJsonList(item["attachments"]), discussionAttachmentOf);
    m.author = portalText(item["author"]);
    m.id = portalId(item["id"]);
    m.isClient = discussionTextIs(item["side"], "client");
    m.isDeleted = portalFlag(item["deleted"]);
    m.isInternal = discussionTextIs(item["visibility"], "internal");
    m.mentions = names(item["mentions"]);
    m.reactions = PortalDiscussionsApi::readReactions(item["reactions"]);
    m.text = portalText(item["text"]);
    return m;
}

void addIds(JsonObjectWriter& body, const char* key, const QList<QString>& ids) {
    if (!ids.isEmpty()) body.set(key, QStringList(ids));
}

}  // namespace

QString wireText(ThreadContextType value) {
    switch (value) {
        case ThreadContextType::project: return QStringLiteral("project");
        case ThreadContextType::task: return QStringLiteral("task");
        case ThreadContextType::file: return QStringLiteral("file");
        case ThreadContextType::approval: return QStringLiteral("approval");
        case ThreadContextType::changeRequest: return QStringLiteral("change_request");
    }
    return QStringLiteral("project");
}

ThreadContextType parseThreadContextType(const JsonValue& value) {
    if (!value.isString()) return ThreadContextType::project;
    const QString wire = value.toString();
    for (const ThreadContextType type : kThreadContextTypes)
        if (wireText(type) == wire) return type;
    return ThreadContextType::project;
}

const Provider<std::shared_ptr<PortalDiscussionsApi>> portalDiscussionsApiProvider(
    [](Ref ref) { return std::make_shared<PortalDiscussionsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalDiscussionsApiProvider"});

QList<MessageReaction> PortalDiscussionsApi::readReactions(const JsonValue& value) {
    return mapEach(asJsonList(value), [](const JsonValue& item) {
        return MessageReaction{
            portalInt(item["count"]), portalText(item["emoji"]), portalFlag(item["has_reacted"]),
            mapEach(asJsonList(item["users"]), [](const JsonValue& person) {
                return ReactionPerson{discussionTextIs(person["side"], "client"), portalText(person["name"])};
            })};
    });
}

PortalThread PortalDiscussionsApi::readThread(const JsonValue& value) {
    const JsonValue item = value.isObject() ? value : emptyJsonObject();
    PortalThread t;
    const JsonValue context = portalMap(item["context"]);
    t.contextLabel = portalText(portalField(context, "label"));
    t.contextType = parseThreadContextType(portalField(context, "type"));
    t.hiddenFromClient = portalFlag(item["hidden_from_client"]);
    t.id = portalId(item["id"]);
    const JsonValue last = portalMap(item["last_message"]);
    t.last = ThreadLastMessage{
        portalDate(portalField(last, "at")), portalInt(portalField(last, "attachment_count")),
        discussionTextIs(portalField(last, "visibility"), "internal"), portalText(portalField(last, "text"))};
    t.messages = mapEach(asJsonList(item["messages"]), discussionMessageOf);
    t.organizationName = portalText(item["organization_name"]);
    t.projectId = portalId(item["project_id"]);
    t.projectName = portalText(item["project_name"]);
    t.refNo = portalText(item["ref_no"]);
    t.unread = portalFlag(item["unread"]);
    return t;
}

ThreadPage PortalDiscussionsApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    return ThreadPage{mapEach(asJsonList(map["items"]), &PortalDiscussionsApi::readThread), portalInt(map["total"])};
}

ThreadOptions PortalDiscussionsApi::readOptions(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    const JsonValue context = portalMap(map["context"]);
    return ThreadOptions{refs(map["mentions"], "name"),
                         ThreadContextOptions{refs(portalField(context, "approvals"), "label"),
                                              refs(portalField(context, "files"), "label"),
                                              refs(portalField(context, "tasks"), "label")},
                         refs(map["members"], "name")};
}

PostedMessage PortalDiscussionsApi::readPosted(const JsonValue& body) {
    return PostedMessage{names(portalField(body, "notified"))};
}

HttpQuery PortalDiscussionsApi::listQuery(const ThreadQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    if (query.unreadOnly) out.append({QStringLiteral("unread"), QStringLiteral("true")});
    if (query.contextType) out.append({QStringLiteral("context_type"), *query.contextType});
    if (query.projectId) out.append({QStringLiteral("project_id"), *query.projectId});
    return out;
}

QByteArray PortalDiscussionsApi::startBody(const QString& projectId, ThreadContextType contextType,
                                           const std::optional<QString>& refId, const QString& message,
                                           const QList<QString>& attachmentFileIds,
                                           const QList<QString>& notifyContactIds) {
    JsonObjectWriter body;
    body.set("project_id", projectId);
    JsonObjectWriter context;
    context.set("type", wireText(contextType));
    context.setOptional("ref_id", contextType == ThreadContextType::project ? std::nullopt : refId);
    body.setObject("context", std::move(context));
    body.set("message", message);
    addIds(body, "attachment_file_ids", attachmentFileIds);
    addIds(body, "notify_contact_ids", notifyContactIds);
    return body.toBytes();
}

QByteArray PortalDiscussionsApi::postBody(const QList<QString>& attachmentFileIds, bool internal,
                                          const QList<QString>& mentionIds, const QString& text) {
    JsonObjectWriter body;
    body.set("visibility", internal ? "internal" : "client").set("text", text);
    addIds(body, internal ? "mention_user_ids" : "mention_ids", mentionIds);
    addIds(body, "attachment_file_ids", attachmentFileIds);
    return body.toBytes();
}

QCoro::Task<QString> PortalDiscussionsApi::start(QString projectId, ThreadContextType contextType,
                                                 std::optional<QString> refId, QString message,
                                                 QList<QString> attachmentFileIds,
                                                 QList<QString> notifyContactIds) const {
    const QByteArray body = startBody(projectId, contextType, refId, message, attachmentFileIds, notifyContactIds);
    const HttpResponse reply = co_await apiCall(client_, "POST", kThreads, HttpQuery(), body);
    co_return portalId(ApiEnvelope::bodyMap(reply)["id"]);
}

QCoro::Task<ThreadPage> PortalDiscussionsApi::list(ThreadQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kThreads, listQuery(query));
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PortalThread> PortalDiscussionsApi::get(QString threadId) const {
    const QString path = threadPath(threadId);
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readThread(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PostedMessage> PortalDiscussionsApi::post(QString threadId, QList<QString> attachmentFileIds, bool internal,
                                                      QList<QString> mentionIds, QString text) const {
    const QByteArray body = postBody(attachmentFileIds, internal, mentionIds, text);
    const QString path = threadPath(threadId, "/messages");
    const HttpResponse reply = co_await apiCall(client_, "POST", path, HttpQuery(), body);
    co_return readPosted(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<ThreadOptions> PortalDiscussionsApi::options(QString projectId) const {
    const QString path = QStringLiteral("/api/v1/clients/portal/v2/projects/") + encodePathSegment(projectId) +
                         QStringLiteral("/thread-options");
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readOptions(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<MessageReaction>> PortalDiscussionsApi::toggleReaction(QString messageId, QString emoji) const {
    JsonObjectWriter body;
    body.set("emoji", emoji);
    const QString path = kThreads + QStringLiteral("/messages/") + encodePathSegment(messageId) +
                         QStringLiteral("/reactions");
    const HttpResponse reply = co_await apiCall(client_, "POST", path, HttpQuery(), body.toBytes());
    co_return readReactions(ApiEnvelope::body(reply));
}

}  // namespace tallowen
