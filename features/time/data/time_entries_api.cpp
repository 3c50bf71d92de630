/*
 * Sends the time-entries page's requests and turns the replies into its value types. The report
 * calls share one path: the query object yields the parameters, apiCall sends them, ApiEnvelope
 * unwraps the reply, and lenient readers build the result, so a missing total reads as 0 instead
 * of failing. Saving preferences and editing or deleting an entry go through apiWrite and hand
 * nothing back. The methods share just the HTTP client and the clock and keep nothing between
 * calls, so they need no order among themselves.
 */
#include "features/time/data/time_entries_api.h"

#include "core/json/iso_date.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/files.h"

namespace tallowen {

using record_json::textFormOf;

namespace {

const QString kEntriesTimeLogPath = QStringLiteral("/api/v1/task-time-log");

// The map under `key`, or an empty map when it is missing or not a map.
JsonValue mapAt(const JsonValue& object, std::string_view key) {
    // The empty map lets context() look up keys without checking first: with "preferences"
    // missing, "group_by" simply isn't a text and the group ends as none.
    const JsonValue value = object[key];
    return value.isObject() ? value : emptyJsonObject();
}

// Null and missing both give an empty text; a number still gives its digits, so a name of 42 reads
// as "42".
QString replyTextOrEmpty(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : textFormOf(value);
}

}  // namespace

const Provider<std::shared_ptr<TimeEntriesApi>> timeEntriesApiProvider(
    [](Ref ref) {
        // The client is shared, but the API object keeps a plain pointer to the clock, so the
        // clock has to outlive it. Because both are watched, a change of either builds a new API
        // object.
        return std::make_shared<TimeEntriesApi>(ref.watch(dioProvider), *ref.watch(clockProvider));
    },
    ProviderOptions{.autoDispose = false, .name = "timeEntriesApiProvider"});

// The query is taken by value, here and in the calls below, because a coroutine keeps its own copy
// of such parameters across the await. A reference could dangle once the caller's object is gone.
QCoro::Task<TimeEntriesGroups> TimeEntriesApi::grouped(TimeEntriesQuery query) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kEntriesTimeLogPath + QStringLiteral("/my-grouped-entries"), query.groupedParams());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TimeEntriesGroups result;
    result.groups = readEach<TimeEntryGroup>(asJsonList(body["groups"]));
    // The service's own count, not the length of the list: the request is paged, so the list may
    // hold just one page of the groups.
    result.total = timeEntriesInt(body["total_groups"]);
    co_return result;
}

QCoro::Task<TimeEntriesPage> TimeEntriesApi::entries(TimeEntriesQuery query) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kEntriesTimeLogPath + QStringLiteral("/my-time-log-entries"), query.flatParams());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    TimeEntriesPage result;
    result.rows = readEach<TimeEntryRow>(asJsonList(body["logs"]));
    result.total = timeEntriesInt(body["total"]);
    co_return result;
}

QCoro::Task<TimeEntriesSummary> TimeEntriesApi::summary(TimeEntriesQuery query) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kEntriesTimeLogPath + QStringLiteral("/my-summary"), query.scopeParams());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // The values match the fields of TimeEntriesSummary by position. All four are ints, so a
    // swapped pair would still compile and mislabel the totals.
    co_return TimeEntriesSummary{timeEntriesInt(body["today_total"]), timeEntriesInt(body["today_billable"]),
                                 timeEntriesInt(body["week_total"]), timeEntriesInt(body["week_billable"])};
}

QCoro::Task<TimeEntriesContext> TimeEntriesApi::context() const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kEntriesTimeLogPath + QStringLiteral("/my-context"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    const JsonValue preferences = mapAt(body, "preferences");
    const JsonValue visibility = mapAt(body, "visibility_scope");
    TimeEntriesContext context;
    const JsonValue expanded = visibility["has_expanded_scope"];
    // Checking the kind first keeps the wider view closed for look-alikes: 1 and "true" both give
    // false.
    context.hasExpandedScope = expanded.isBool() && expanded.toBool();
    const JsonValue group = preferences["group_by"];
    context.groupBy =
        timeEntriesGroupFromWire(group.isString() ? std::optional(group.toString()) : std::nullopt);
    const JsonValue scope = preferences["scope"];
    const bool asksAll = scope.isString() && scope.toString() == u"all";
    // Must come after hasExpandedScope is set. A saved "all" counts only while the user has the
    // wider view; with "scope" = "all" and has_expanded_scope false, the page starts on mine.
    context.scope = asksAll && context.hasExpandedScope ? TimeEntriesScope::all : TimeEntriesScope::mine;
    co_return context;
}

QCoro::Task<QList<QString>> TimeEntriesApi::statusNames() const {
    // Asks under "all" whatever scope the page shows, as the method takes no query.
    HttpQuery query{{QStringLiteral("scope"), QStringLiteral("all")}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kEntriesTimeLogPath + QStringLiteral("/my-filter-options"), std::move(query));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // A status without a name gives an empty text and is not left out.
    co_return mapEach(asJsonList(body["statuses"]),
                      [](const JsonValue& status) { return replyTextOrEmpty(status["name"]); });
}

QCoro::Task<QList<NamedItem>> TimeEntriesApi::clients() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/clients/lookup"));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) {
        return NamedItem({.id = textFormOf(item["id"]), .name = replyTextOrEmpty(item["name"])});
    });
}

QCoro::Task<QList<NamedItem>> TimeEntriesApi::people() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-members/all"));
    QList<NamedItem> people;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        const JsonValue userId = item["user_id"];
        // A null "user_id" counts as missing: {"user_id": null, "id": 7} gives the id "7". With
        // both present, "user_id" wins.
        const JsonValue id = userId.isNullOrAbsent() ? item["id"] : userId;
        if (id.isNullOrAbsent()) continue;
        const JsonValue name = item["name"];
        // The email stands in only for a missing or null name; a name that is an empty text stays
        // empty.
        people.push_back(NamedItem(
            {.id = textFormOf(id), .name = replyTextOrEmpty(name.isNullOrAbsent() ? item["email"] : name)}));
    }
    co_return people;
}

QCoro::Task<> TimeEntriesApi::savePreferences(TimeEntriesGroup group, TimeEntriesScope scope) const {
    JsonObjectWriter body;
    // Both preferences go out on each call, so a caller changing one must pass the current value
    // of the other.
    body.set("group_by", wireName(group)).set("scope", wireName(scope));
    co_await apiWrite(client_, "PUT", kEntriesTimeLogPath + QStringLiteral("/my-preferences"), HttpQuery(),
                      body.toBytes());
}

QCoro::Task<CsvExport> TimeEntriesApi::exportCsv(TimeEntriesQuery query, bool wholeReport) const {
    // Read before the request is awaited, so the fallback name carries the day the export was
    // asked for, even if the reply comes after midnight.
    const QDate today = localToday(*clock_);
    RequestOptions options;
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kEntriesTimeLogPath + QStringLiteral("/export-csv"),
                         query.exportParams(wholeReport), std::nullopt, std::move(options));
    CsvExport result;
    result.bytes = exportReplyBytes(reply);
    const QString fallback =
        Files::datedFileName(QStringLiteral("time-entries"), today, QStringLiteral("csv"));
    const std::optional<QByteArray> disposition = reply.header("content-disposition");
    // Without the header the suggestion is empty, which leaves the dated fallback as the name.
    result.fileName =
        Files::safeFileName(disposition ? Files::dispositionFileName(*disposition) : QString(), fallback);
    co_return result;
}

QCoro::Task<> TimeEntriesApi::deleteEntry(QString entryId, QString taskId) const {
    HttpQuery query{{QStringLiteral("task"), taskId}};
    // Encoding keeps the id within one path segment; a "/" inside it would otherwise change which
    // path is addressed.
    co_await apiWrite(client_, "DELETE",
                      kEntriesTimeLogPath + QStringLiteral("/entries/") + encodePathSegment(entryId),
                      std::move(query));
}

QCoro::Task<> TimeEntriesApi::updateEntry(QString entryId, QString description,
                                          std::chrono::microseconds duration, QString projectId,
                                          QDateTime start, QString taskId) const {
    JsonObjectWriter body;
    // The body's "id" is the task's id, while the entry's own id is in the path. Both are plain
    // texts, so the compiler won't notice a swap.
    body.set("id", taskId).set("project_id", projectId).set("formatted_start", formatIsoUtc(start));
    // duration_cast cuts toward zero instead of rounding: 90.9 seconds are sent as 90.
    body.set("seconds_spent", qint64(std::chrono::duration_cast<std::chrono::seconds>(duration).count()));
    // A blank description is still sent, not left out.
    body.set("description", description.trimmed());
    co_await apiWrite(client_, "PUT",
                      kEntriesTimeLogPath + QStringLiteral("/entries/") + encodePathSegment(entryId),
                      HttpQuery(), body.toBytes());
}

}  // namespace tallowen
