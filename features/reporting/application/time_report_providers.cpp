/*
 * Turns the shared time filters into one request body and sends it to the time reports.
 * timeReportBodyProvider waits for the teams, categories and projects in effect and gives either a
 * body or nullopt when nothing can match. Each report awaits that value, passes nullopt on without
 * a request, and otherwise sends the body with the archived flag beside it. The member report
 * first adds its own filters through memberTimesBody.
 */
#include "features/reporting/application/time_report_providers.h"

#include "core/json/json_writer.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_reports_api.h"

namespace tallowen {

namespace {

// Keeps the set's order; an empty set gives an empty array, not null.
OrderedJson textArray(const TextSet& texts) {
    OrderedJson array = OrderedJson::array();
    for (const QString& text : texts) array.push_back(jsonOf(text));
    return array;
}

}  // namespace

const FutureProvider<std::optional<TimeReportBody>> timeReportBodyProvider(
    [](Ref ref) -> QCoro::Task<std::optional<TimeReportBody>> {
        // The whole record is watched, so a change to any filter makes a new body, not only a
        // change of ids.
        const TimeReportFilters filters = ref.watch(timeReportFiltersProvider);
        Clock* clock = ref.watch(clockProvider);
        const TextSet teams = co_await ref.watchFuture(timeReportTeamIdsProvider);
        const TextSet categories = co_await ref.watchFuture(timeReportCategoryIdsProvider);
        // Awaited even when projects are chosen, so the body waits for this list in either case.
        const QList<TimeReportOption> options = co_await ref.watchFuture(timeReportProjectsProvider);
        QList<QString> projects;
        // A choice is used as it stands, even an empty one; without a choice, options p1 and p2
        // both go into the body.
        if (filters->projectIds) {
            projects = filters->projectIds->toList();
        } else {
            for (const TimeReportOption& option : options) projects.append(option->id);
        }
        // With team t1, project p1 and no category, the result is a body when noCategory is on and
        // nullopt when it is off. No teams or no projects gives nullopt whatever the flag says.
        if (teams.isEmpty() || projects.isEmpty() || (categories.isEmpty() && !filters->noCategory))
            co_return std::nullopt;
        // The time is read once, after all ids have arrived, and stays in the body until the body
        // is made again; reports sharing the body share that moment.
        co_return TimeReportsApi::body(filters, categories.toList(), projects, teams.toList(), clock->now());
    },
    ProviderOptions{true, "timeReportBodyProvider"});

const NotifierProvider<EstimateInManDays> estimateInManDaysProvider(ProviderOptions{false, "estimateInManDaysProvider"});

const FutureProvider<std::optional<QList<EstimateActualRow>>> estimateVsActualProvider(
    [](Ref ref) -> QCoro::Task<std::optional<QList<EstimateActualRow>>> {
        const auto api = ref.watch(timeReportsApiProvider);
        // The unit is a request argument and not part of the body, so switching it asks for this
        // report again while the body stays as it is.
        const bool manDays = ref.watch(estimateInManDaysProvider);
        const bool archived = ref.watch(timeReportFiltersProvider)->archived;
        const std::optional<TimeReportBody> body = co_await ref.watchFuture(timeReportBodyProvider);
        // Nullopt means that nothing was asked; an empty list is an answer without rows. Screens
        // can tell the two apart.
        if (!body) co_return std::nullopt;
        co_return co_await api->estimateVsActual(*body, archived, manDays);
    },
    ProviderOptions{true, "estimateVsActualProvider"});

const FutureProvider<std::optional<Timesheet>> timesheetProvider(
    [](Ref ref) -> QCoro::Task<std::optional<Timesheet>> {
        const auto api = ref.watch(timeReportsApiProvider);
        const bool archived = ref.watch(timeReportFiltersProvider)->archived;
        // The same body as the other time reports use, so they all describe the same selection.
        const std::optional<TimeReportBody> body = co_await ref.watchFuture(timeReportBodyProvider);
        if (!body) co_return std::nullopt;
        co_return co_await api->timesheet(*body, archived);
    },
    ProviderOptions{true, "timesheetProvider"});

const FutureProvider<std::optional<QList<ProjectTimeRow>>> projectTimesProvider(
    [](Ref ref) -> QCoro::Task<std::optional<QList<ProjectTimeRow>>> {
        const auto api = ref.watch(timeReportsApiProvider);
        const bool archived = ref.watch(timeReportFiltersProvider)->archived;
        const std::optional<TimeReportBody> body = co_await ref.watchFuture(timeReportBodyProvider);
        if (!body) co_return std::nullopt;
        co_return co_await api->projectTimes(*body, archived);
    },
    ProviderOptions{true, "projectTimesProvider"});

// Copies the record and replaces only the fields that `change` carries. The tests ask whether a
// field is present, not what it holds: onlyWithLogs given as false turns the option off, while
// leaving it out keeps the current value.
MemberTimeFilters MemberTimeFilters::copyWith(const Change& change) const {
    MemberTimeFilters next = *this;
    if (change.memberIds) next.memberIds = *change.memberIds;
    if (change.departmentIds) next.departmentIds = *change.departmentIds;
    if (change.practiceIds) next.practiceIds = *change.practiceIds;
    if (change.states) next.states = *change.states;
    if (change.onlyWithLogs) next.onlyWithLogs = *change.onlyWithLogs;
    if (change.hideUtilization) next.hideUtilization = *change.hideUtilization;
    return next;
}

const NotifierProvider<MemberTimeFiltersNotifier> memberTimeFiltersProvider(
    ProviderOptions{false, "memberTimeFiltersProvider"});

const FutureProvider<QList<NamedItem>> timeReportMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(reportingApiProvider);
        // Asks for a single page of 1000 rows with no other filter set here, so the list does not
        // follow the chosen teams. The member report takes its default member ids from it.
        const MembersReportQuery query = MembersReportQuery().copyWith({.page = 1, .size = 1000});
        const MembersReportResult result = co_await api->members(query);
        QList<NamedItem> members;
        for (const MembersReportRow& row : result->rows) members.append(NamedItem({.id = row->id, .name = row->name}));
        co_return members;
    },
    ProviderOptions{true, "timeReportMembersProvider"});

// Extends the shared body with the member filters, or gives nullopt when one of them leaves
// nothing to report. The members are passed in already loaded, so the function itself waits for
// nothing.
std::optional<QByteArray> memberTimesBody(const TimeReportBody& body, const MemberTimeFilters& filters,
                                          const QList<NamedItem>& members) {
    TextSet memberIds;
    if (filters.memberIds) {
        memberIds = *filters.memberIds;
    } else {
        for (const NamedItem& member : members) memberIds.insert(member->id);
    }
    if (memberIds.isEmpty() || filters.states.isEmpty()) return std::nullopt;
    // Unset and empty differ: an unset department filter restricts nothing, while an empty one
    // excludes everybody, so no request is worth sending.
    if ((filters.departmentIds && filters.departmentIds->isEmpty()) ||
        (filters.practiceIds && filters.practiceIds->isEmpty()))
        return std::nullopt;
    return body.json([&](JsonObjectWriter& more) {
        // An unset department or practice filter leaves its field out of the body. The members are
        // written out in full even when none were chosen.
        if (filters.departmentIds) more.set("department_ids", textArray(*filters.departmentIds));
        if (filters.practiceIds) more.set("practice_ids", textArray(*filters.practiceIds));
        more.set("members", textArray(memberIds))
            .set("utilization", textArray(filters.states))
            .set("showOnlyMembersWithTimeLogs", filters.onlyWithLogs);
    });
}

const FutureProvider<std::optional<MemberTimeReport>> memberTimesProvider(
    [](Ref ref) -> QCoro::Task<std::optional<MemberTimeReport>> {
        const auto api = ref.watch(timeReportsApiProvider);
        const bool archived = ref.watch(timeReportFiltersProvider)->archived;
        const MemberTimeFilters filters = ref.watch(memberTimeFiltersProvider);
        const std::optional<TimeReportBody> body = co_await ref.watchFuture(timeReportBodyProvider);
        const QList<NamedItem> members = co_await ref.watchFuture(timeReportMembersProvider);
        if (!body) co_return std::nullopt;
        // A second gate after the body check: the shared filters may give a body while the member
        // filters, with no state selected for example, still rule out a request.
        const std::optional<QByteArray> json = memberTimesBody(*body, filters, members);
        if (!json) co_return std::nullopt;
        co_return co_await api->memberTimes(*json, archived);
    },
    ProviderOptions{true, "memberTimesProvider"});

}  // namespace tallowen
