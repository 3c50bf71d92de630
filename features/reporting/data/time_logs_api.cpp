/*
 * Translates a time-logs query into requests and the replies into rows, groups, options or export
 * bytes. A provider hands its query to TimeLogsApi, which resolves relative periods against the
 * clock's current day, has the query write its JSON body or URL parameters, and parses the reply.
 * filtersOf is the one place that decides which filters apply, so the list, the groups and the
 * export select by the same rules. The query itself is a value: copyWith and clearFilters return
 * new ones and keep the page number in step with the filters.
 */
#include "features/reporting/data/time_logs_api.h"

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

const QString kTimeLogs = QStringLiteral("/api/v1/reporting/time-logs");

// The filters every read and the export share, in their order on the wire.
struct TimeLogsFilters {
    // Empty when the period sets no bounds, and then no date keys are written at all.
    std::optional<std::pair<QString, QString>> range;
    // The pointers lead into the query's own sets, so this struct must not outlive the query it
    // was made from. Both users consume it while that query is still in scope.
    QList<std::pair<const char*, const TextSet*>> sets;
    std::optional<std::pair<bool, bool>> billable;  // (billable, non-billable), only for one value
    std::optional<QString> search;
};

// Leaves out whatever would not narrow the result, so that an absent key means "no restriction".
// The day is passed in, which keeps the function free of any clock.
TimeLogsFilters filtersOf(const TimeLogsQuery& query, QDate today) {
    const auto& f = *query;
    TimeLogsFilters filters;
    filters.range = query.range(today);
    const std::pair<const char*, const TextSet*> sets[] = {{"user_ids", &f.userIds},
                                                           {"project_ids", &f.projectIds},
                                                           {"client_ids", &f.clientIds},
                                                           {"practice_ids", &f.practiceIds}};
    for (const auto& set : sets) {
        if (!set.second->isEmpty()) filters.sets.append(set);
    }
    // Choosing neither or both values restricts nothing, so the filter is sent only for exactly
    // one. With just the billable value chosen the pair is (true, false).
    if (f.billable.size() == 1) {
        filters.billable = std::pair(f.billable.contains(QString::fromUtf16(kTimeLogsBillable)),
                                     f.billable.contains(QString::fromUtf16(kTimeLogsNonBillable)));
    }
    // The search is sent trimmed, and one of blanks alone counts as no search.
    const QString search = f.search.trimmed();
    if (!search.isEmpty()) filters.search = search;
    return filters;
}

JsonObjectWriter billableObject(std::pair<bool, bool> billable) {
    JsonObjectWriter object;
    object.set("billable", billable.first).set("nonBillable", billable.second);
    return object;
}

// Writes the part that the list and groups bodies have in common; the callers append paging and
// their own keys after it.
JsonObjectWriter filterBody(const TimeLogsQuery& query, QDate today) {
    const TimeLogsFilters filters = filtersOf(query, today);
    JsonObjectWriter body;
    if (filters.range) body.set("date_from", filters.range->first).set("date_to", filters.range->second);
    for (const auto& [key, ids] : filters.sets)
        body.setArray(key, *ids, [](const QString& id) { return jsonOf(id); });
    if (filters.billable) body.setObject("billable", billableObject(*filters.billable));
    if (filters.search) body.set("search", *filters.search);
    return body;
}

TimeLogsOption optionOf(QString id, QString name) {
    return TimeLogsOption{std::move(id), std::move(name)};
}

}  // namespace

// The enum's integer value is the index into this table, so the names must stand in the enum's
// order. A new period needs its name at the matching place, or later ones would get a wrong name
// or read past the end.
QString fieldText(TimeLogsPeriod period) {
    static const char* const names[] = {"today",      "yesterday",  "thisWeek",    "lastWeek",
                                        "last7Days",  "thisMonth",  "lastMonth",   "last30Days",
                                        "last3Months", "allTime",   "custom"};
    return QString::fromLatin1(names[int(period)]);
}

QString fieldText(TimeLogsView view) {
    return view == TimeLogsView::task ? QStringLiteral("task") : QStringLiteral("flat");
}

QString fieldText(TimeLogsGroup group) {
    switch (group) {
    case TimeLogsGroup::none:
        return QStringLiteral("none");
    case TimeLogsGroup::member:
        return QStringLiteral("member");
    case TimeLogsGroup::project:
        return QStringLiteral("project");
    case TimeLogsGroup::client:
        return QStringLiteral("client");
    }
    // Reached only by a value outside the four cases. With no default label, a compiler can warn
    // when a new group is not handled.
    return {};
}

// Gives the first and last day as ISO text, or nullopt for no bounds. The arithmetic passes days
// and months that may fall outside the calendar, such as day 0 or month 0, and relies on
// calendarDate to carry them into the neighbouring month or year.
std::optional<std::pair<QString, QString>> timeLogsRange(TimeLogsPeriod period, QDate today,
                                                         const std::optional<QString>& from,
                                                         const std::optional<QString>& to) {
    const int y = today.year();
    const int m = today.month();
    const int d = today.day();
    const auto span = [](QDate first, QDate last) {
        return std::optional(std::pair(formatIsoDate(first), formatIsoDate(last)));
    };
    // QDate numbers the week from Monday as 1, so Monday itself subtracts 0. For Wednesday
    // 2024-05-01 the day becomes 1 - 2 = -1, which carries back to 2024-04-29.
    const QDate monday = calendarDate(y, m, d - (today.dayOfWeek() - 1));
    switch (period) {
    case TimeLogsPeriod::today:
        return span(today, today);
    case TimeLogsPeriod::yesterday:
        return span(calendarDate(y, m, d - 1), calendarDate(y, m, d - 1));
    case TimeLogsPeriod::thisWeek:
        return span(monday, today);
    // Counts from Monday's own year and month, since Monday may lie in an earlier month than
    // today. With Monday 2024-04-29 the span is 2024-04-22 to 2024-04-28.
    case TimeLogsPeriod::lastWeek:
        return span(calendarDate(monday.year(), monday.month(), monday.day() - 7),
                    calendarDate(monday.year(), monday.month(), monday.day() - 1));
    // Today is one of the seven days, hence 6 back and not 7; last30Days likewise goes back 29.
    case TimeLogsPeriod::last7Days:
        return span(calendarDate(y, m, d - 6), today);
    case TimeLogsPeriod::thisMonth:
        return span(calendarDate(y, m, 1), today);
    // Day 0 of this month is the last day of the previous one, so no month lengths are needed
    // here. From 2024-03-15 the span is 2024-02-01 to 2024-02-29.
    case TimeLogsPeriod::lastMonth:
        return span(calendarDate(y, m - 1, 1), calendarDate(y, m, 0));
    case TimeLogsPeriod::last30Days:
        return span(calendarDate(y, m, d - 29), today);
    // Keeps the day number and moves the month. On February 10 the month becomes -1, which has to
    // carry to November 10 of the year before.
    case TimeLogsPeriod::last3Months:
        return span(calendarDate(y, m - 3, d), today);
    case TimeLogsPeriod::allTime:
        return std::nullopt;
    // Needs both ends: with only one given, the query counts as unbounded. The two texts pass
    // through as they are, without parsing.
    case TimeLogsPeriod::custom:
        if (!from || !to) return std::nullopt;
        return std::pair(*from, *to);
    }
    return std::nullopt;
}

// Applies the fields present in the change to a copy and leaves the others as they were.
TimeLogsQuery TimeLogsQuery::copyWith(const TimeLogsChange& c) const {
    return copyWith([&c](TimeLogsQueryFields& f) {
        // Tests whether a field is present, not whether its value differs, so setting the same
        // search again also counts as a new filter.
        const bool refilters = c.period || c.userIds || c.projectIds || c.clientIds || c.practiceIds ||
                               c.billable || c.search || c.sortField || c.view || c.group;
        if (c.period) f.period = *c.period;
        if (c.from) f.from = *c.from;
        if (c.to) f.to = *c.to;
        if (c.userIds) f.userIds = *c.userIds;
        if (c.projectIds) f.projectIds = *c.projectIds;
        if (c.clientIds) f.clientIds = *c.clientIds;
        if (c.practiceIds) f.practiceIds = *c.practiceIds;
        if (c.billable) f.billable = *c.billable;
        if (c.search) f.search = *c.search;
        if (c.size) f.size = *c.size;
        if (c.sortField) f.sortField = *c.sortField;
        if (c.isAscending) f.isAscending = *c.isAscending;
        if (c.view) f.view = *c.view;
        if (c.group) f.group = *c.group;
        // A page given in the change wins, even next to new filters: userIds with page 3 lands on
        // page 3, userIds alone on page 1. Without the reset, a narrower result could leave the
        // query on a page past its end.
        if (c.page) {
            f.page = *c.page;
        } else if (refilters) {
            f.page = 1;
        }
    });
}

// Restores the this-week period and empties the sets, after which filterCount gives 0. The search,
// page size, sorting, view and grouping stay as they are.
TimeLogsQuery TimeLogsQuery::clearFilters() const {
    return copyWith([](TimeLogsQueryFields& f) {
        f.period = TimeLogsPeriod::thisWeek;
        f.from = f.to = std::nullopt;
        f.userIds = f.projectIds = f.clientIds = f.practiceIds = f.billable = TextSet();
        f.page = 1;
    });
}

// Each kind of filter counts once, however many values it holds. Last month, two users and only
// billable make 3. The search is not counted, and a billable set with both values adds nothing, in
// line with filtersOf.
int TimeLogsQuery::filterCount() const {
    const auto& f = **this;
    int count = f.period != TimeLogsPeriod::thisWeek ? 1 : 0;
    for (const TextSet* set : {&f.userIds, &f.projectIds, &f.clientIds, &f.practiceIds}) {
        if (!set->isEmpty()) ++count;
    }
    if (f.billable.size() == 1) ++count;
    return count;
}

std::optional<std::pair<QString, QString>> TimeLogsQuery::range(QDate today) const {
    const auto& f = **this;
    return timeLogsRange(f.period, today, f.from, f.to);
}

// The body for single logs. It carries the view, and the sort order only together with a sort
// field, as a direction means nothing alone.
QByteArray TimeLogsQuery::listBody(QDate today) const {
    const auto& f = **this;
    JsonObjectWriter body = filterBody(*this, today);
    body.set("page", f.page).set("page_size", f.size).set("view", fieldText(f.view));
    if (f.sortField) body.set("sort_field", *f.sortField).set("sort_order", f.isAscending ? "asc" : "desc");
    return body.toBytes();
}

// The body for grouped rows: the grouping takes the place of the view and sort keys that listBody
// writes.
QByteArray TimeLogsQuery::groupsBody(QDate today) const {
    const auto& f = **this;
    JsonObjectWriter body = filterBody(*this, today);
    body.set("group_by", fieldText(f.group)).set("page", f.page).set("page_size", f.size);
    return body.toBytes();
}

// Puts the filters into URL parameters, because the export is a GET without a body. No page or
// page size is sent.
HttpQuery TimeLogsQuery::exportParams(QDate today, bool all, bool csv) const {
    const auto& f = **this;
    const TimeLogsFilters filters = filtersOf(*this, today);
    HttpQuery query;
    query.append({QStringLiteral("format"), csv ? QStringLiteral("csv") : QStringLiteral("xlsx")});
    query.append({QStringLiteral("mode"), all ? QStringLiteral("all") : QStringLiteral("filtered")});
    if (filters.range) {
        query.append({QStringLiteral("date_from"), filters.range->first});
        query.append({QStringLiteral("date_to"), filters.range->second});
    }
    // The "all" mode drops the sets, billable, search, sorting and grouping but keeps the dates
    // written above, so it still covers only the chosen period.
    if (all) return query;
    for (const auto& [key, ids] : filters.sets) {
        // A URL parameter holds one text, so the ids are joined: two ids "a" and "b" go out as
        // "a,b", where the JSON bodies use an array.
        query.append({QString::fromLatin1(key), QStringList(ids->begin(), ids->end()).join(u',')});
    }
    if (filters.billable) {
        // The same object as in the JSON bodies, here serialised into the parameter's text, for
        // example {"billable":true,"nonBillable":false}.
        query.append({QStringLiteral("billable"), QString::fromUtf8(billableObject(*filters.billable).toBytes())});
    }
    if (filters.search) query.append({QStringLiteral("search"), *filters.search});
    // Sorting and view belong to ungrouped rows, so a grouped export sends only group_by. The flat
    // view is left unsaid; only "task" is written.
    if (f.group == TimeLogsGroup::none) {
        if (f.sortField) {
            query.append({QStringLiteral("sort_field"), *f.sortField});
            query.append({QStringLiteral("sort_order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
        }
        if (f.view == TimeLogsView::task) query.append({QStringLiteral("view"), QStringLiteral("task")});
    } else {
        query.append({QStringLiteral("group_by"), fieldText(f.group)});
    }
    return query;
}

TimeLogRow TimeLogRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimeLogRowFields f;
    f.avatarUrl = report_reading::nonEmptyText(json["avatar_url"]);
    f.billable = report_reading::flag(json["billable"]);
    f.client = report_reading::nonEmptyText(json["client_name"]);
    f.day = report_reading::nonEmptyText(json["log_day"]);
    f.description = report_reading::nonEmptyText(json["description"]);
    // A row without a count stands for one log, so null or absent reads 1 here and not 0. A count
    // that is present, 0 included, goes through reportCount.
    f.entries = json["entry_count"].isNullOrAbsent() ? 1 : reportCount(json["entry_count"]);
    f.id = report_reading::idText(json["id"]);
    f.projectId = report_reading::idText(json["project_id"]);
    f.projectName = report_reading::nonEmptyText(json["project_name"]);
    f.seconds = reportCount(json["time_spent"]);
    f.taskId = report_reading::idText(json["task_id"]);
    f.taskKey = report_reading::nonEmptyText(json["task_key"]);
    f.taskName = report_reading::nonEmptyText(json["task_name"]);
    f.who = report_reading::nonEmptyText(json["user_name"]);
    return TimeLogRow(std::move(f));
}

TimeLogGroupRow TimeLogGroupRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimeLogGroupRowFields f;
    f.avatarUrl = report_reading::nonEmptyText(json["group_avatar_url"]);
    f.billableSeconds = reportCount(json["billable_time"]);
    f.color = report_reading::nonEmptyText(json["group_color"]);
    // Unlike in TimeLogRow, a missing count gets no default of 1, as a group is not itself a log.
    f.entries = reportCount(json["entry_count"]);
    f.key = report_reading::idText(json["group_key"]);
    f.label = report_reading::nonEmptyText(json["group_label"]);
    f.members = reportCount(json["member_count"]);
    f.nonBillableSeconds = reportCount(json["non_billable_time"]);
    f.projects = reportCount(json["project_count"]);
    f.seconds = reportCount(json["subtotal"]);
    f.tasks = reportCount(json["task_count"]);
    return TimeLogGroupRow(std::move(f));
}

const Provider<std::shared_ptr<TimeLogsApi>> timeLogsApiProvider(
    [](Ref ref) { return std::make_shared<TimeLogsApi>(ref.watch(dioProvider), *ref.watch(clockProvider)); },
    ProviderOptions{false, "timeLogsApiProvider"});

const FutureProviderFamily<TimeLogsResult<TimeLogRow>, TimeLogsQuery> timeLogsProvider(
    [](Ref ref, TimeLogsQuery query) -> QCoro::Task<TimeLogsResult<TimeLogRow>> {
        // This local shared pointer lives in the coroutine's frame and so keeps the api alive
        // until the awaited call ends. The query is taken by value for the same reason: a
        // reference could dangle across the suspension.
        const auto api = ref.watch(timeLogsApiProvider);
        co_return co_await api->logs(query);
    },
    ProviderOptions{true, "timeLogsProvider"});

const FutureProviderFamily<TimeLogsResult<TimeLogGroupRow>, TimeLogsQuery> timeLogGroupsProvider(
    [](Ref ref, TimeLogsQuery query) -> QCoro::Task<TimeLogsResult<TimeLogGroupRow>> {
        const auto api = ref.watch(timeLogsApiProvider);
        co_return co_await api->groups(query);
    },
    ProviderOptions{true, "timeLogGroupsProvider"});

const FutureProviderFamily<QList<TimeLogsOption>, TimeLogsQuery> timeLogMembersProvider(
    [](Ref ref, TimeLogsQuery query) -> QCoro::Task<QList<TimeLogsOption>> {
        const auto api = ref.watch(timeLogsApiProvider);
        co_return co_await api->members(query);
    },
    ProviderOptions{true, "timeLogMembersProvider"});

// Not a family: the project options take no query, so they do not depend on the period or filters.
const FutureProvider<QList<TimeLogsOption>> timeLogProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<TimeLogsOption>> {
        const auto api = ref.watch(timeLogsApiProvider);
        co_return co_await api->projects();
    },
    ProviderOptions{true, "timeLogProjectsProvider"});

TimeLogsApi::TimeLogsApi(std::shared_ptr<HttpClient> client) : TimeLogsApi(std::move(client), Clock::system()) {}

// Read from the clock at each request, not once at construction, so an api object that lives past
// midnight resolves "today" to the new day.
QDate TimeLogsApi::today() const {
    return localToday(*clock_);
}

namespace {

// The list and groups calls use POST to carry their filters in a body, yet they change nothing;
// readOnly tells the client so.
RequestOptions timeLogsReadingWrite() {
    RequestOptions options;
    options.readOnly = true;
    return options;
}

// Shared by logs and groups, whose replies differ only in the names of the row list and of the
// total. Row can be any type with a static fromJson that takes a JsonValue.
template <class Row>
TimeLogsResult<Row> resultOf(const JsonValue& body, const char* rowsKey, const char* totalKey) {
    TimeLogsResult<Row> result;
    for (const JsonValue& item : asJsonList(body[rowsKey])) result.rows.append(Row::fromJson(item));
    result.total = reportCount(body[totalKey]);
    result.totalEntries = reportCount(body["total_entries"]);
    result.totalSeconds = reportCount(body["total_seconds"]);
    return result;
}

}  // namespace

QCoro::Task<TimeLogsResult<TimeLogRow>> TimeLogsApi::logs(TimeLogsQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", kTimeLogs, HttpQuery(),
                                                query.listBody(today()), timeLogsReadingWrite());
    co_return resultOf<TimeLogRow>(ApiEnvelope::bodyMap(reply), "logs", "total");
}

// Takes the same path as logs, but with the groups body and with "total_groups" as the total,
// which counts groups and not logs.
QCoro::Task<TimeLogsResult<TimeLogGroupRow>> TimeLogsApi::groups(TimeLogsQuery query) const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", kTimeLogs + QStringLiteral("/groups"), HttpQuery(),
                         query.groupsBody(today()), timeLogsReadingWrite());
    co_return resultOf<TimeLogGroupRow>(ApiEnvelope::bodyMap(reply), "groups", "total_groups");
}

QCoro::Task<QList<TimeLogsOption>> TimeLogsApi::projects() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTimeLogs + QStringLiteral("/projects"));
    QList<TimeLogsOption> options;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply))
        options.append(optionOf(report_reading::idText(item["id"]), report_reading::nameText(item["name"])));
    co_return options;
}

// Only the query's period reaches the service. When it has no bounds, as with allTime, the request
// goes out without parameters.
QCoro::Task<QList<TimeLogsOption>> TimeLogsApi::members(TimeLogsQuery query) const {
    HttpQuery params;
    if (const auto range = query.range(today())) {
        params.append({QStringLiteral("date_from"), range->first});
        params.append({QStringLiteral("date_to"), range->second});
    }
    const HttpResponse reply = co_await apiCall(client_, "GET", kTimeLogs + QStringLiteral("/members"), params);
    QList<TimeLogsOption> options;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        // Falls back from the name to the email and then to an empty text, so a member without a
        // name can still be told apart in a list.
        QString name = report_reading::nonEmptyText(item["name"])
                           .value_or(report_reading::nonEmptyText(item["email"]).value_or(QString()));
        options.append(optionOf(report_reading::idText(item["user_id"]), std::move(name)));
    }
    co_return options;
}

QCoro::Task<QByteArray> TimeLogsApi::exportLogs(TimeLogsQuery query, bool all, bool csv) const {
    RequestOptions options;
    // The reply is a CSV or XLSX file and not a JSON envelope, so it is asked for as raw bytes and
    // bypasses ApiEnvelope.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/reporting-export/time-logs/export"),
                         query.exportParams(today(), all, csv), std::nullopt, std::move(options));
    co_return exportReplyBytes(reply);
}

}  // namespace tallowen
