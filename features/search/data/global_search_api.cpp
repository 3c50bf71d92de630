/*
 * Searches several kinds of record for one text and joins the hits into a single list: tasks,
 * projects, then clients and members if wanted. search() starts one searchKind() per kind, and
 * each sends its own request and passes the rows to the reader for that kind. A reader returns
 * none for a row it cannot use, and the row is left out. A kind that fails adds no hits and leaves
 * the others unaffected, while a cancellation goes on to the caller.
 */
#include "features/search/data/global_search_api.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

using record_json::textFormOf;

// Absent and null give none; any other value in its text form.
std::optional<QString> textOrNone(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return textFormOf(value);
}

std::optional<SearchResult> taskOf(const JsonValue& item) {
    const std::optional<QString> id = textOrNone(item["id"]);
    const std::optional<QString> projectId = textOrNone(item["project_id"]);
    // A task needs its project's id as well as its own, so a row without either is left out.
    if (!id || !projectId) return std::nullopt;
    SearchResultFields f;
    f.kind = SearchKind::task;
    f.id = *id;
    f.name = textOrNone(item["name"]).value_or(QString());
    f.projectId = projectId;
    f.projectName = item["project_name"].toOptionalString();
    const std::optional<QString> projectKey = textOrNone(item["project_key"]);
    const std::optional<QString> taskNo = textOrNone(item["task_no"]);
    // The key ABC and the number 12 give "ABC-12". If either is missing the key stays unset, so
    // half a key is not shown.
    if (projectKey && taskNo) f.key = *projectKey + u'-' + *taskNo;
    return SearchResult(std::move(f));
}

std::optional<SearchResult> projectOf(const JsonValue& item) {
    const std::optional<QString> id = textOrNone(item["id"]);
    if (!id) return std::nullopt;
    SearchResultFields f;
    f.kind = SearchKind::project;
    f.id = *id;
    f.name = textOrNone(item["name"]).value_or(QString());
    f.color = item["color_code"].toOptionalString();
    return SearchResult(std::move(f));
}

std::optional<SearchResult> clientOf(const JsonValue& item) {
    const std::optional<QString> id = textOrNone(item["id"]);
    if (!id) return std::nullopt;
    SearchResultFields f;
    f.kind = SearchKind::client;
    f.id = *id;
    f.name = textOrNone(item["name"]).value_or(QString());
    f.projectsCount = record_json::looseInt(item["projects_count"]);
    return SearchResult(std::move(f));
}

std::optional<SearchResult> memberOf(const JsonValue& item) {
    const std::optional<QString> id = textOrNone(item["id"]);
    const QString name = textOrNone(item["name"]).value_or(QString());
    // Members without a name are left out, whereas the other kinds keep such a row with an empty
    // name.
    if (!id || name.isEmpty()) return std::nullopt;
    SearchResultFields f;
    f.kind = SearchKind::member;
    f.id = *id;
    f.name = name;
    f.role = item["role_name"].toOptionalString();
    return SearchResult(std::move(f));
}

using ReadItem = std::optional<SearchResult> (*)(const JsonValue&);

// One kind's search; any failure (request, envelope, reading) gives an empty list.
QCoro::Task<QList<SearchResult>> searchKind(std::shared_ptr<HttpClient> client, QString path, QString query,
                                            ReadItem read) {
    QList<SearchResult> out;
    try {
        HttpRequest request;
        request.path = path;
        // Only the first page of five rows is asked for, so each kind adds at most a short list
        // when the server keeps to that size.
        request.query = {{QStringLiteral("index"), QStringLiteral("1")},
                         {QStringLiteral("size"), QStringLiteral("5")},
                         {QStringLiteral("search"), query}};
        const HttpResponse reply = co_await client->send(std::move(request));
        for (const JsonValue& item : asJsonList(ApiEnvelope::bodyMap(reply)["data"])) {
            if (std::optional<SearchResult> result = read(item)) out.push_back(std::move(*result));
        }
    } catch (const CancelledException&) {
        // This handler stands before the general one so that a cancelled search ends as cancelled
        // and not as a search without hits.
        throw;
    } catch (const std::exception& e) {
        logLine("search", path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // Drops the rows read before the failure: if the third row throws, the first two go too,
        // so a kind is complete or empty.
        out.clear();
    }
    co_return out;
}

}  // namespace

const Provider<std::shared_ptr<GlobalSearchApi>> globalSearchApiProvider(
    [](Ref ref) { return std::make_shared<GlobalSearchApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "globalSearchApiProvider"});

QCoro::Task<QList<SearchResult>> GlobalSearchApi::search(QString query, bool clientsAndMembers) const {
    // A blank query is still sent, so a caller that wants no request for it has to check first.
    const QString trimmed = query.trimmed();
    // The member is read before the first co_await and each searchKind() holds its own reference
    // to the client, so the rest of the search does not use this object.
    const std::shared_ptr<HttpClient> client = client_;
    // Every search starts now and runs while the others do; they are joined in a fixed order.
    QCoro::Task<QList<SearchResult>> tasks =
        searchKind(client, QStringLiteral("/api/v1/tasks/quick-search"), trimmed, &taskOf);
    QCoro::Task<QList<SearchResult>> projects =
        searchKind(client, QStringLiteral("/api/v1/projects"), trimmed, &projectOf);
    // Optional because a task that exists is already running; these two must not start unless
    // asked for.
    std::optional<QCoro::Task<QList<SearchResult>>> clients;
    std::optional<QCoro::Task<QList<SearchResult>>> members;
    if (clientsAndMembers) {
        clients.emplace(searchKind(client, QStringLiteral("/api/v1/clients"), trimmed, &clientOf));
        members.emplace(searchKind(client, QStringLiteral("/api/v1/team-members"), trimmed, &memberOf));
    }
    // The order of these awaits sets the order of the results, whichever reply comes first. The
    // total wait is roughly that of the slowest search, not the sum.
    QList<SearchResult> results = co_await std::move(tasks);
    results += co_await std::move(projects);
    if (clients) results += co_await std::move(*clients);
    if (members) results += co_await std::move(*members);
    co_return results;
}

}  // namespace tallowen
