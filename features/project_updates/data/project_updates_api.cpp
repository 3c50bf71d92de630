/*
 * Turns each operation on a project's updates into an HTTP request and its reply into records.
 * Reads unwrap the reply through ApiEnvelope and convert it item by item; writes return no value,
 * so a caller sees their effect only by listing again. Posting with files takes two steps: upload
 * stores one file and returns its key and url, and post then sends those along with the text. The
 * methods keep nothing between calls, so that order is up to the caller.
 */
#include "features/project_updates/data/project_updates_api.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/files.h"

namespace tallowen {

namespace {

// Edits, the edit history and reactions go to the second base path, everything else to the first.
const QString kComments = QStringLiteral("/api/v1/project-comments");
const QString kReactions = QStringLiteral("/api/v1/project-comment-reactions");

// Only the id is encoded, so the middle part has to bring its own slashes: "/read/" and the id
// "p1" give "/api/v1/project-comments/read/p1".
QString path(const QString& base, const char* middle, const QString& id) {
    return base + QLatin1String(middle) + encodePathSegment(id);
}

// The text of a value that should be a text: a string unchanged, anything else in its plain text form.
QString textOf(const JsonValue& value) {
    return value.isString() ? value.toString() : record_json::textFormOf(value);
}

// The body of an upload, or the failure that stopped it, made on a worker thread.
struct EncodedUpload {
    // Meaningful only while the error is null, so the error has to be looked at first.
    QByteArray body;
    // Carried as a value, because an exception thrown on the worker thread would not reach the
    // coroutine that waits for the result.
    std::shared_ptr<AppException> error;
};

}  // namespace

// Not disposed when nothing watches it, and built anew when the client it watches changes.
const Provider<std::shared_ptr<ProjectUpdatesApi>> projectUpdatesApiProvider(
    [](Ref ref) { return std::make_shared<ProjectUpdatesApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "projectUpdatesApiProvider"});

// The id is taken by value because the coroutine is suspended during the request and may outlive
// the caller's string.
QCoro::Task<QList<ProjectUpdate>> ProjectUpdatesApi::list(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", path(kComments, "/project-comments/", projectId));
    co_return readEach<ProjectUpdate>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<InboxConversation>> ProjectUpdatesApi::conversations() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kComments + QStringLiteral("/inbox/conversations"));
    co_return readEach<InboxConversation>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> ProjectUpdatesApi::markRead(QString projectId) const {
    return apiWrite(client_, "PUT", path(kComments, "/read/", projectId), HttpQuery(), QByteArray("{}"));
}

// The text is trimmed here, so callers need not do it. Of each person only the id and name are
// sent.
QByteArray ProjectUpdatesApi::postBody(const QString& projectId, const QString& content,
                                       const QList<UpdateUpload>& attachments, const QList<UpdatePerson>& mentions,
                                       const std::optional<QString>& replyToId) {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("content", content.trimmed());
    body.setArray("mentions", mentions, [](const UpdatePerson& person) {
        JsonObjectWriter item;
        item.set("id", person.id).set("name", person.name);
        return std::move(item).take();
    });
    // The key is left out entirely when the update is not a reply.
    if (replyToId) body.set("reply_to_id", *replyToId);
    body.setArray("attachments", attachments, [](const UpdateUpload& upload) {
        JsonObjectWriter item;
        item.set("name", upload.name).set("url", upload.url).set("key", upload.key).setOptional("type", upload.type);
        // A double holds whole numbers exactly up to 2^53, far above the size of a file that can
        // be sent this way.
        item.set("size", double(upload.size));
        return std::move(item).take();
    });
    return body.toBytes();
}

QCoro::Task<> ProjectUpdatesApi::post(QString projectId, QString content, QList<UpdateUpload> attachments,
                                      QList<UpdatePerson> mentions, std::optional<QString> replyToId) const {
    return apiWrite(client_, "POST", kComments, HttpQuery(),
                    postBody(projectId, content, attachments, mentions, replyToId));
}

// Runs on a worker thread, so it should depend on nothing but its arguments.
QByteArray ProjectUpdatesApi::uploadBody(const QString& projectId, const PickedFile& file) {
    const QString name = file.fileName();
    const QString type = Files::mimeType(name, file.mimeType.value_or(QString()));
    const QByteArray bytes = file.readAll();
    // The file travels inside the JSON as a data URL: the bytes "Hi" of type text/plain become
    // "data:text/plain;base64,SGk=". Base64 makes 4 characters of every 3 bytes, and the whole
    // file is held in memory while it is encoded.
    QByteArray data = "data:" + type.toUtf8() + ";base64,";
    data += bytes.toBase64();
    JsonObjectWriter body;
    body.set("project_id", projectId).set("fileName", name).set("fileType", type);
    body.set("fileData", QString::fromLatin1(data));
    return body.toBytes();
}

QCoro::Task<UpdateUpload> ProjectUpdatesApi::upload(QString projectId, PickedFile file) const {
    // A large file takes a while to read and encode: the interface thread only waits for the result.
    auto promise = std::make_shared<QPromise<EncodedUpload>>();
    QFuture<EncodedUpload> encoded = promise->future();
    // Marks the computation as running before the worker can report anything, because waiting on a
    // QFuture relies on that state.
    promise->start();
    // The lambda holds its own copies and a share of the promise, and does not capture this
    // object, so it can finish even if the waiting coroutine is gone.
    QThreadPool::globalInstance()->start([promise, projectId, file] {
        EncodedUpload result;
        try {
            result.body = uploadBody(projectId, file);
        } catch (const AppException& error) {
            result.error = error.clone();
        } catch (const std::exception& error) {
            result.error = std::make_shared<UnknownException>(QString::fromUtf8(error.what()));
        }
        // The result has to be added before finish(), since a finished promise accepts no more
        // results.
        promise->addResult(std::move(result));
        promise->finish();
    });
    const EncodedUpload ready = co_await encoded;
    // Raised on the waiting side, before the request, so a file that could not be read or encoded
    // sends nothing.
    if (ready.error) ready.error->raise();
    const HttpResponse reply = co_await apiCall(client_, "POST", kComments + QStringLiteral("/attachment/upload"),
                                                HttpQuery(), ready.body);
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    UpdateUpload out;
    const JsonValue name = body["name"];
    // The service may store a file under another name; the picked file's own name is used only
    // when the reply has none.
    out.name = name.isNullOrAbsent() ? file.fileName() : textOf(name);
    out.url = body["url"].isAbsent() ? QString() : textOf(body["url"]);
    out.key = body["key"].isAbsent() ? QString() : textOf(body["key"]);
    out.type = body["type"].toOptionalString();
    out.size = LooseInt::read(body["size"]);
    co_return out;
}

QCoro::Task<> ProjectUpdatesApi::remove(QString updateId) const {
    return apiWrite(client_, "DELETE", path(kComments, "/delete/", updateId));
}

// The flag is the wanted state and not a toggle, so sending the same call twice asks for the same
// result.
QCoro::Task<> ProjectUpdatesApi::setPinned(QString updateId, bool pinned, QString projectId) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("pinned", pinned);
    return apiWrite(client_, "PUT", path(kComments, "/pin/", updateId), HttpQuery(), body.toBytes());
}

QCoro::Task<QList<PinnedUpdate>> ProjectUpdatesApi::pinned(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", path(kComments, "/pinned/", projectId));
    // These items have their own short shape, with a preview in place of the content, so they are
    // mapped by hand and not read as ProjectUpdate.
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        PinnedUpdate pin;
        pin.id = textOf(item["id"]);
        const JsonValue author = item["created_by"];
        pin.author = author.isNullOrAbsent() ? QString() : textOf(author);
        const JsonValue preview = item["content_preview"];
        pin.preview = preview.isNullOrAbsent() ? QString() : textOf(preview);
        pin.pinnedBy = item["pinned_by_name"].toOptionalString();
        const JsonValue at = item["created_at"];
        // Anything but a string leaves the pin without a time.
        if (at.isString()) pin.at = LooseDate::read(at);
        return pin;
    });
}

QCoro::Task<QList<UpdatePerson>> ProjectUpdatesApi::people(QString projectId) const {
    // One request for page 1 with a size of 100; no further page is fetched.
    const HttpQuery query = {{QStringLiteral("index"), QStringLiteral("1")},
                             {QStringLiteral("size"), QStringLiteral("100")},
                             {QStringLiteral("search"), QString()}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", path(kComments, "/project-members/", projectId), query);
    QList<UpdatePerson> out;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        const JsonValue id = item["id"];
        // A person without an id is skipped, because a mention is posted by id. A missing name is
        // kept as an empty one, which updateMentionSpans never matches.
        if (id.isNullOrAbsent()) continue;
        UpdatePerson person;
        person.id = textOf(id);
        const JsonValue name = item["name"];
        person.name = name.isNullOrAbsent() ? QString() : textOf(name);
        person.email = item["email"].toOptionalString();
        person.avatarUrl = item["avatar_url"].toOptionalString();
        out.push_back(std::move(person));
    }
    co_return out;
}

// Expects the content in its stored form, with "{i}" for mentions, and sends it untrimmed, unlike
// postBody.
QCoro::Task<> ProjectUpdatesApi::edit(QString updateId, QString content) const {
    JsonObjectWriter body;
    body.set("comment_id", updateId).set("content", content);
    return apiWrite(client_, "PUT", kReactions + QStringLiteral("/edit"), HttpQuery(), body.toBytes());
}

QCoro::Task<QList<UpdateEdit>> ProjectUpdatesApi::history(QString updateId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", path(kReactions, "/edit-history/", updateId));
    JsonValue body = ApiEnvelope::body(reply);
    // Accepts two shapes: an object with the entries under "history", or the entries as the body
    // itself.
    if (body.isObject() && !body["history"].isNullOrAbsent()) body = body["history"];
    co_return readEach<UpdateEdit>(asJsonList(body));
}

// Adding and removing differ only in the path. The caller picks the direction;
// UpdateReaction::isBy tells whether a user has already reacted.
QCoro::Task<> ProjectUpdatesApi::react(QString updateId, QString emoji, bool add) const {
    JsonObjectWriter body;
    body.set("comment_id", updateId).set("emoji", emoji);
    const QString where = kReactions + (add ? QStringLiteral("/reactions/add") : QStringLiteral("/reactions/remove"));
    return apiWrite(client_, "POST", where, HttpQuery(), body.toBytes());
}

}  // namespace tallowen
