/*
 * Turns the replies of the document endpoints into records and sends changes back. The usual path
 * is one coroutine per request: it builds a query or a JSON body, awaits apiCall, unwraps the
 * reply through ApiEnvelope and hands the value to a fromJson or a small reader here. Opened pages
 * are read strictly, because their id and updatedAt are needed for the next save, while mentions
 * and id sets tolerate missing parts. A save answered with 409 leaves update as DocConflict,
 * holding the page found in that reply. The providers at the end share one client object and turn
 * a failed backlink lookup into an empty list.
 */
#include "features/docs/data/docs_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

// Suffixes are appended with their own leading slash, so neither base may end in one.
const QString kProjectBase = QStringLiteral("/api/v1/project-documents");
const QString kTeamBase = QStringLiteral("/api/v1/team-documents");

// Empty when missing or null, else the value's text form.
QString textOrEmpty(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// None when missing or null; a value of another kind than text fails the read.
std::optional<QString> optionalText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    if (!value.isString()) value.failExpected("a text");
    return value.toString();
}

// The id is encoded as a single path segment, so that one with a slash in it does not address
// another endpoint.
QString pagePath(const QString& id) {
    return kProjectBase + u'/' + encodePathSegment(id);
}

// A body that is not an array gives an empty set instead of a failure. Ids pass through the same
// textFormOf as DocSummary's id, so the two can be compared as text even when the reply holds
// numbers.
QSet<QString> idSet(const JsonValue& body) {
    QSet<QString> ids;
    if (body.isArray())
        for (const JsonValue item : body.items()) ids.insert(record_json::textFormOf(item));
    return ids;
}

// Serves both searches. With withProject false, projectName stays unset even if the item has a
// project_name.
QList<DocSearchHit> readHits(const std::vector<JsonValue>& items, bool withProject) {
    return mapEach(items, [withProject](const JsonValue& item) {
        DocSearchHit hit;
        hit.id = textOrEmpty(item["id"]);
        hit.title = textOrEmpty(item["title"]);
        hit.snippet = textOrEmpty(item["snippet"]);
        if (withProject) hit.projectName = optionalText(item["project_name"]);
        return hit;
    });
}

}  // namespace

// Missing texts become empty, but an optional text or a position of the wrong kind fails the whole
// record, and with it the list being read.
DocSummary DocSummary::fromJson(const JsonValue& json) {
    DocSummary summary;
    const JsonValue id = json["id"];
    // Only an absent key takes this text; a key that is there goes through textFormOf whatever it
    // holds. DocPage::fromJson checks the id before it gets here, whereas list entries arrive
    // unchecked.
    summary.id = id.isAbsent() ? QStringLiteral("null") : record_json::textFormOf(id);
    summary.parentId = optionalText(json["parent_id"]);
    const JsonValue position = json["position"];
    if (!position.isNullOrAbsent()) {
        if (!position.isNumber()) position.failExpected("a number");
        const double value = position.toDouble();
        // Converting a double outside the range of int is undefined, so the limits are tested
        // first: 3000000000 becomes 2147483647, and 2.9 is cut to 2. The lowest value is written
        // as a subtraction because 2147483648 does not fit an int literal.
        summary.position = value >= 2147483647.0 ? 2147483647 : value <= -2147483648.0 ? -2147483647 - 1 : int(value);
    }
    summary.title = textOrEmpty(json["title"]);
    summary.updatedAt = textOrEmpty(json["updated_at"]);
    summary.updatedByName = optionalText(json["updated_by_name"]);
    return summary;
}

// Mentions are extra to a page, so a value that is not an object, or a missing half, leaves the
// directory empty instead of failing the page. Inside an entry the optional texts are still
// strict.
DocMentions DocMentions::fromJson(const JsonValue& json) {
    DocMentions mentions;
    if (!json.isObject()) return mentions;
    const JsonValue members = json["members"];
    if (members.isObject()) {
        for (const JsonField field : members.fields()) {
            const JsonValue& member = field.value;
            DocMentionedMember entry;
            entry.avatarUrl = optionalText(member["avatar_url"]);
            entry.name = textOrEmpty(member["name"]);
            // Only a JSON true counts; a number 1 or the text "true" leaves the member available.
            entry.unavailable = member["unavailable"].isBool() && member["unavailable"].toBool();
            // The key is UTF-8 bytes with a length, hence the explicit size. It is the id the
            // entry is looked up by, and a repeated key keeps the last entry.
            mentions.members.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())), entry);
        }
    }
    const JsonValue tasks = json["tasks"];
    if (tasks.isObject()) {
        for (const JsonField field : tasks.fields()) {
            const JsonValue& task = field.value;
            DocMentionedTask entry;
            entry.name = textOrEmpty(task["name"]);
            entry.statusColor = optionalText(task["status_color"]);
            entry.statusName = optionalText(task["status_name"]);
            entry.taskKey = optionalText(task["task_key"]);
            entry.unavailable = task["unavailable"].isBool() && task["unavailable"].toBool();
            mentions.tasks.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())), entry);
        }
    }
    return mentions;
}

// Entries are replaced whole, not field by field: a learned member without an avatar also drops
// the avatar known before. Nothing is removed, so ids missing from learned keep their known entry.
DocMentions mergeDocMentions(const DocMentions& known, const DocMentions& learned) {
    DocMentions merged = known;
    for (auto it = learned.members.cbegin(); it != learned.members.cend(); ++it) merged.members.insert(it.key(), it.value());
    for (auto it = learned.tasks.cbegin(); it != learned.tasks.cend(); ++it) merged.tasks.insert(it.key(), it.value());
    return merged;
}

DocPage DocPage::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue id = json["id"];
    // Checked before anything is read, since the id later forms the path that update and remove
    // write to.
    if (!record_json::recordIdOf(id)) id.failExpected("a page id");
    DocPage page;
    const JsonValue content = json["content"];
    // Tests for absence only: a content key holding null still sets content, to the raw text of
    // that null, and so differs from a reply without the key.
    if (!content.isAbsent()) page.content = content.rawJson();
    page.mentions = DocMentions::fromJson(json["mentions"]);
    // The summary's keys lie beside content and mentions in the same object, not in a nested one.
    page.summary = DocSummary::fromJson(json);
    return page;
}

namespace {

// The current page a refused save carries: a 409 reply whose data is an object with an object "body".
std::optional<DocPage> conflictPageOf(const HttpFailure* failure) {
    if (!failure || failure->status() != 409 || !failure->response()) return std::nullopt;
    const JsonValue data = failure->response()->body();
    if (!data.isObject() || !data["body"].isObject()) return std::nullopt;
    return DocPage::fromJson(data["body"]);
}

}  // namespace

// An exception_ptr reveals its type only by being rethrown, so each handler here stands for one
// kind of failure. An HttpFailure may come directly or inside an AppException, whose pointer may
// be null; conflictPageOf answers none for that. The last handler covers the remaining kinds.
std::optional<DocPage> docConflictOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        return conflictPageOf(&failure);
    } catch (const AppException& app) {
        return conflictPageOf(app.transportFailure());
    } catch (...) {
        return std::nullopt;
    }
}

// Here and in the other coroutines the parameters are taken by value: they are kept in the
// coroutine frame and outlive the caller's arguments while the request is awaited.
QCoro::Task<QList<DocSummary>> DocsApi::list(QString projectId) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjectBase, std::move(query));
    co_return readEach<DocSummary>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<DocPage> DocsApi::get(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", pagePath(id));
    co_return DocPage::fromJson(ApiEnvelope::bodyMap(reply));
}

// The reply is read as a full page, so the caller has the new id and updatedAt without a second
// get.
QCoro::Task<DocPage> DocsApi::create(QString projectId, std::optional<QString> parentId, QString title) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("title", title).setOptional("parent_id", parentId);
    const HttpResponse reply = co_await apiCall(client_, "POST", kProjectBase, HttpQuery(), body.toBytes());
    co_return DocPage::fromJson(ApiEnvelope::bodyMap(reply));
}

// expectedUpdatedAt is the updatedAt of the page as last read. The returned page carries the value
// to pass with the next save, so callers must replace theirs after each success.
QCoro::Task<DocPage> DocsApi::update(QString id, QString expectedUpdatedAt, QString title,
                                     std::optional<QByteArray> content) const {
    JsonObjectWriter body;
    body.set("expected_updated_at", expectedUpdatedAt).set("title", title);
    // Parsed so that the content is nested in the body as JSON and not as a quoted text. Without
    // content the key is left out altogether.
    if (content) body.set("content", OrderedJson::parse(content->constData(), content->constData() + content->size()));
    std::exception_ptr failed;
    try {
        const HttpResponse reply = co_await apiCall(client_, "PUT", pagePath(id), HttpQuery(), body.toBytes());
        co_return DocPage::fromJson(ApiEnvelope::bodyMap(reply));
    } catch (...) {
        // Kept for the check below. Anything thrown while sending or reading the reply lands here,
        // and whatever is not a conflict is rethrown unchanged, so callers still see its own type.
        failed = std::current_exception();
    }
    if (std::optional<DocPage> current = docConflictOf(failed)) throw DocConflict(std::move(*current));
    std::rethrow_exception(failed);
}

QCoro::Task<QList<QString>> DocsApi::remove(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", pagePath(id));
    // The result starts with the requested id and is never empty, even if the reply lists nothing.
    // For page 7 and deleted_ids [7, 9] it is 7, 9: the check below drops the repeat.
    QList<QString> ids{id};
    const JsonValue deleted = ApiEnvelope::bodyMap(reply)["deleted_ids"];
    if (deleted.isArray()) {
        for (const JsonValue item : deleted.items()) {
            const QString one = record_json::textFormOf(item);
            if (!ids.contains(one)) ids.append(one);
        }
    }
    co_return ids;
}

QCoro::Task<DocPage> DocsApi::duplicate(QString id, QString title) const {
    JsonObjectWriter body;
    body.set("title", title);
    const HttpResponse reply =
        co_await apiCall(client_, "POST", pagePath(id) + QStringLiteral("/duplicate"), HttpQuery(), body.toBytes());
    co_return DocPage::fromJson(ApiEnvelope::bodyMap(reply));
}

// Not a coroutine itself: it passes on the task of apiWrite and gives no value back.
QCoro::Task<> DocsApi::setFavorite(QString id, bool favorite) const {
    JsonObjectWriter body;
    body.set("favorite", favorite);
    return apiWrite(client_, "PUT", pagePath(id) + QStringLiteral("/favorite"), HttpQuery(), body.toBytes());
}

QCoro::Task<QSet<QString>> DocsApi::favorites(QString projectId) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProjectBase + QStringLiteral("/favorites"), std::move(query));
    co_return idSet(ApiEnvelope::body(reply));
}

QCoro::Task<QList<DocSearchHit>> DocsApi::search(QString projectId, QString q) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}, {QStringLiteral("q"), q}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjectBase + QStringLiteral("/search"), std::move(query));
    co_return readHits(ApiEnvelope::bodyList(reply), false);
}

QCoro::Task<QList<DocSummary>> DocsApi::reorder(QString projectId, QList<DocMove> moves) const {
    JsonObjectWriter body;
    // Each move becomes one object, in the order of the list, with its target parent and position.
    body.set("project_id", projectId).setArray("items", moves, [](const DocMove& move) {
        JsonObjectWriter item;
        item.set("id", move.id).setOptional("parent_id", move.parentId).set("position", move.position);
        return std::move(item).take();
    });
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", kProjectBase + QStringLiteral("/reorder"), HttpQuery(), body.toBytes());
    co_return readEach<DocSummary>(ApiEnvelope::bodyList(reply));
}

// The task id is encoded as a path segment like a page id. An incomplete item is skipped alone and
// does not fail the rest.
QCoro::Task<QList<DocBacklink>> DocsApi::taskBacklinks(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProjectBase + QStringLiteral("/task-backlinks/") + encodePathSegment(taskId));
    QList<DocBacklink> links;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        // A link without a page or project would lead nowhere: left out.
        if (item["id"].isNullOrAbsent() || item["project_id"].isNullOrAbsent()) continue;
        links.append(DocBacklink{record_json::textFormOf(item["id"]), record_json::textFormOf(item["project_id"]),
                                 textOrEmpty(item["title"])});
    }
    co_return links;
}

QCoro::Task<QList<DocTeamEntry>> DocsApi::teamList() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTeamBase);
    // Each item is flat: the page's own keys and the project_ keys share one object, so the same
    // item is read twice, for the summary and for the project.
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        DocTeamEntry entry;
        entry.page = DocSummary::fromJson(item);
        entry.project.id = textOrEmpty(item["project_id"]);
        entry.project.name = textOrEmpty(item["project_name"]);
        entry.project.colorCode = optionalText(item["project_color"]);
        return entry;
    });
}

QCoro::Task<QSet<QString>> DocsApi::teamFavorites() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTeamBase + QStringLiteral("/favorites"));
    co_return idSet(ApiEnvelope::body(reply));
}

QCoro::Task<QList<DocSearchHit>> DocsApi::teamSearch(QString q) const {
    HttpQuery query{{QStringLiteral("q"), q}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kTeamBase + QStringLiteral("/search"), std::move(query));
    co_return readHits(ApiEnvelope::bodyList(reply), true);
}

const Provider<std::shared_ptr<DocsApi>> docsApiProvider(
    [](Ref ref) { return std::make_shared<DocsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "docsApiProvider"});

const FutureProviderFamily<QList<DocBacklink>, QString> taskBacklinksProvider(
    [](Ref ref, QString taskId) -> QCoro::Task<QList<DocBacklink>> {
        // The local pointer keeps the DocsApi alive in the coroutine frame while the request runs,
        // even if the provider replaces its value meanwhile.
        const auto api = ref.watch(docsApiProvider);
        try {
            co_return co_await api->taskBacklinks(taskId);
        } catch (const CancelledException&) {
            // Must stay ahead of the general handler, which would log a cancelled lookup as a
            // failure and answer it with an empty list.
            throw;
        } catch (...) {
            logLine("docs", QStringLiteral("task backlinks: %1").arg(describeError(std::current_exception())));
        }
        // Reached only after a logged failure, as success returns from inside the try.
        co_return QList<DocBacklink>();
    },
    ProviderOptions{.name = "taskBacklinksProvider"});

}  // namespace tallowen
