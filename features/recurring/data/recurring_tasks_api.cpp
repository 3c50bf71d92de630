/*
 * Reads recurring tasks and team members from the service and offers them through providers. A
 * query turns itself into request parameters, the API object sends them and unwraps the reply, and
 * each row is built from loosely typed JSON. Missing or null numbers and non-string dates become
 * empty optionals instead of errors, while a row that is not a map, or a weekday value that is not
 * a list, throws. The page and member providers both go through the one API provider.
 */
#include "features/recurring/data/recurring_tasks_api.h"

#include <algorithm>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// The ids are joined in the set's own iteration order. An empty set gives an empty text, which the
// query avoids by leaving such filters out.
QString joined(const TextSet& ids) {
    return QStringList(QList<QString>(ids.begin(), ids.end())).join(u',');
}

template <class E>
QString joinedWire(const OrderedSet<E>& values) {
    QStringList texts;
    for (const E value : values) texts << wireText(value);
    return texts.join(u',');
}

// Keeps "not given" apart from a real 0. Larger numbers are clamped before narrowing, so
// 3000000000 becomes 2147483647 instead of wrapping to a negative value.
std::optional<int> looseOptionalInt(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    const qint64 n = LooseInt::read(value);
    return int(std::clamp<qint64>(n, INT_MIN, INT_MAX));
}

// A date sent as a number, or null, counts as no date; only text is parsed.
std::optional<QDateTime> dateOrNone(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return LooseDate::readText(value.toString());
}

}  // namespace

// Empty filters are omitted, but index, size and order are always sent, the order even when no
// field is set. For page 2, size 20, projects "a" and "b" and a descending sort, the result is
// index=2, size=20, project_id=a,b, order=desc.
QList<std::pair<QString, QString>> RecurringQuery::params() const {
    QList<std::pair<QString, QString>> out{{QStringLiteral("index"), QString::number(page)},
                                           {QStringLiteral("size"), QString::number(size)}};
    if (!projectIds.isEmpty()) out.push_back({QStringLiteral("project_id"), joined(projectIds)});
    if (!assigneeIds.isEmpty()) out.push_back({QStringLiteral("team_member_id"), joined(assigneeIds)});
    if (!modes.isEmpty()) out.push_back({QStringLiteral("recurring_mode"), joinedWire(modes)});
    if (!types.isEmpty()) out.push_back({QStringLiteral("schedule_type"), joinedWire(types)});
    if (!priorityIds.isEmpty()) out.push_back({QStringLiteral("priority_id"), joined(priorityIds)});
    if (field) out.push_back({QStringLiteral("field"), *field});
    out.push_back({QStringLiteral("order"), isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    return out;
}

RecurringTaskRow RecurringTaskRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    RecurringTaskRow row;
    for (const JsonValue& a : planning_json::list(json["assignees"])) {
        row.assignees.push_back(AssigneeRef{.avatarUrl = planning_json::optionalText(a["avatar_url"]),
                                            .id = planning_json::idText(a["team_member_id"]),
                                            .name = planning_json::nameText(a["name"])});
    }
    row.dateOfMonth = looseOptionalInt(json["date_of_month"]);
    const JsonValue days = json["days_of_week"];
    // Null or absent leaves the list empty, and this check keeps the loop below from throwing for
    // them.
    if (!days.isNullOrAbsent()) {
        for (const JsonValue day : days.items()) {  // throws for a value that is not a list
            // A null entry is kept as 0 instead of being skipped, so [1, null, 3] gives 1, 0, 3,
            // with the same length as the list sent.
            row.daysOfWeek.push_back(day.isNull() ? 0 : int(std::clamp<qint64>(LooseInt::read(day), INT_MIN, INT_MAX)));
        }
    }
    row.endDate = dateOrNone(json["end_date"]);
    row.estimate = planning_json::nameText(json["est_time_string"]);
    row.intervalDays = looseOptionalInt(json["interval_days"]);
    row.intervalMonths = looseOptionalInt(json["interval_months"]);
    row.intervalWeeks = looseOptionalInt(json["interval_weeks"]);
    const JsonValue mode = json["recurring_mode"];
    // A mode that is not text is passed on as no value, so the conversion function alone decides
    // what an unknown mode becomes; the schedule type below works the same way.
    row.mode = recurringModeFromWire(mode.isString() ? std::optional<QString>(mode.toString()) : std::nullopt);
    row.name = planning_json::nameText(json["name"]);
    row.priorityColor = planning_json::optionalText(json["priority_color"]);
    row.priorityName = planning_json::optionalText(json["priority_name"]);
    row.projectColor = planning_json::optionalText(json["project_color"]);
    row.projectId = planning_json::nameText(json["project_id"]);
    row.projectName = planning_json::nameText(json["project_name"]);
    row.startDate = dateOrNone(json["start_date"]);
    row.taskId = planning_json::idText(json["id"]);
    row.taskKey = planning_json::nameText(json["task_key"]);
    const JsonValue type = json["schedule_type"];
    row.type = repeatTypeFromWire(type.isString() ? std::optional<QString>(type.toString()) : std::nullopt);
    return row;
}

// The query is taken by value, so the coroutine owns its copy while the request is pending.
QCoro::Task<RecurringPage> RecurringTasksApi::page(RecurringQuery query) const {
    HttpQuery params = query.params();
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-recurring"), std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    RecurringPage page;
    page.rows = readEach<RecurringTaskRow>(planning_json::withIds(planning_json::list(body["data"])));
    // A missing total becomes 0 even when rows arrived, so a total of 0 does not prove that the
    // page is empty.
    page.total = looseOptionalInt(body["total"]).value_or(0);
    co_return page;
}

QCoro::Task<QList<RecurringMember>> RecurringTasksApi::members() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-members/all"));
    co_return mapEach(planning_json::withIds(ApiEnvelope::bodyList(reply)), [](const JsonValue& m) {
        const JsonValue name = m["name"];
        // The email stands in only when the name is null or absent; an empty name does not trigger
        // it.
        return RecurringMember{.id = planning_json::idText(m["id"]),
                               .name = name.isNullOrAbsent() ? planning_json::nameText(m["email"])
                                                             : planning_json::nameText(name)};
    });
}

const Provider<std::shared_ptr<RecurringTasksApi>> recurringTasksApiProvider(
    [](Ref ref) { return std::make_shared<RecurringTasksApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "recurringTasksApiProvider"});

// The whole query is the family's argument, so the page number, filters and sort order all help
// select which page is loaded.
const FutureProviderFamily<RecurringPage, RecurringQuery> recurringPageProvider(
    [](Ref ref, RecurringQuery query) -> QCoro::Task<RecurringPage> {
        // The local shared_ptr keeps the API object alive while its coroutine is suspended, since
        // that runs on a plain `this`.
        const auto api = ref.watch(recurringTasksApiProvider);
        co_return co_await api->page(query);
    },
    ProviderOptions{.name = "recurringPageProvider"});

const FutureProvider<QList<RecurringMember>> recurringMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<RecurringMember>> {
        // Held for the same reason as in the page provider: the object must outlast the awaited
        // call.
        const auto api = ref.watch(recurringTasksApiProvider);
        co_return co_await api->members();
    },
    ProviderOptions{.name = "recurringMembersProvider"});

}  // namespace tallowen
