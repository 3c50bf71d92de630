/*
 * Reads the reports of a team lead: performance, a summary of logged time, the member list and
 * pages of time logs. Each TeamLeadApi method sends a GET, unwraps the envelope as a list or a map
 * and hands the data to a record's fromJson, where small lenient readers turn unusable numbers
 * into 0. The providers at the end take the client from teamLeadApiProvider and call one method
 * each, with a range or a key as the request's input.
 */
#include "features/reporting/data/team_lead_api.h"

#include <algorithm>
#include <limits>

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

const QString kTeamLead = QStringLiteral("/api/v1/team-lead-reports");

// The lenient whole number of a value: an integer, a real rounded half away from zero, else 0.
qint64 n(const JsonValue& value) {
    return LooseInt::read(value);
}
// Clamps before the cast, so a number too large for int stops at the limit instead of wrapping:
// 3000000000 gives 2147483647.
int count(const JsonValue& value) {
    return int(std::clamp<qint64>(n(value), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// The lenient real of a value, else 0.
double d(const JsonValue& value) {
    return LooseDouble::read(value).value_or(0);
}

}  // namespace

// The performance, summary and log requests all start from these two parameters, so a change of
// key reaches all three.
HttpQuery LedRange::params() const {
    return HttpQuery{{QStringLiteral("startDate"), first}, {QStringLiteral("endDate"), last}};
}

LedPerformanceRow LedPerformanceRow::fromJson(const JsonValue& json) {
    // The shape of the row is checked before its fields are read; the readers below are lenient
    // about single values only.
    record_json::requireMap(json);
    LedPerformanceRow row;
    row.id = report_reading::idText(json["managed_member_id"]);
    row.name = report_reading::nameText(json["managed_member_name"]);
    row.role = report_reading::nameText(json["managed_member_role_name"]);
    row.assigned = count(json["assigned_tasks"]);
    row.completed = count(json["completed_tasks"]);
    row.overdue = count(json["overdue_tasks"]);
    row.completion = d(json["completion_percentage"]);
    // Read with n and not count, so a long time is not clamped to the int range.
    row.seconds = n(json["total_time_minutes"]);  // the service's key, but it counts seconds
    row.activeProjects = count(json["active_projects"]);
    return row;
}

LedTimeRow LedTimeRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    LedTimeRow row;
    row.id = report_reading::idText(json["managed_member_id"]);
    row.name = report_reading::nameText(json["managed_member_name"]);
    // The same key as in LedPerformanceRow, again taken as seconds without conversion: 5400 stays
    // 5400 and is not multiplied by 60.
    row.seconds = n(json["total_time_minutes"]);
    row.logs = count(json["total_logs"]);
    row.projects = count(json["projects_worked_on"]);
    row.days = count(json["days_logged"]);
    // The day is kept as the text that was sent and is not parsed. Null, a number or a missing key
    // leaves the field at its default.
    if (json["last_log_date"].isString()) row.lastDay = json["last_log_date"].toString();
    return row;
}

LedTimeSummary LedTimeSummary::fromJson(const JsonValue& body) {
    LedTimeSummary summary;
    // Without a totals map the three figures keep their defaults, and the rows are still read.
    if (const std::optional<JsonValue> totals = report_reading::optionalMap(body["totals"])) {
        summary.loggedHours = d((*totals)["total_time_logs"]);
        summary.expectedHours = d((*totals)["total_estimated_hours"]);
        summary.utilization = d((*totals)["total_utilization"]);
    }
    // The rows lie beside the totals and not inside them. No total is computed from the rows, so
    // the figures are the service's own.
    for (const JsonValue& item : asJsonList(body["filteredRows"])) summary.rows.append(LedTimeRow::fromJson(item));
    return summary;
}

LedMember LedMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // The values are matched to LedMember's fields by position, so this order must follow the
    // declaration.
    return LedMember{report_reading::idText(json["managed_member_id"]),
                     report_reading::nameText(json["managed_member_name"]),
                     report_reading::nameText(json["managed_member_email"]),
                     report_reading::nameText(json["managed_member_role_name"])};
}

LedLog LedLog::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    LedLog log;
    log.id = report_reading::idText(json["time_log_id"]);
    log.seconds = n(json["time_spent"]);
    log.description = report_reading::nonEmptyText(json["description"]);
    log.byTimer = report_reading::flag(json["logged_by_timer"]);
    const JsonValue at = json["logged_at"];
    if (!at.isNullOrAbsent()) {
        // A text that cannot be read as a date leaves the time at its default, and the log is
        // still kept. A readable one is turned into local time: 23:30 UTC becomes 01:30 of the
        // next day at UTC+2.
        if (const std::optional<QDateTime> when = LooseDate::readText(record_json::textFormOf(at)))
            log.at = when->toLocalTime();
    }
    log.taskId = report_reading::idText(json["task_id"]);
    log.taskName = report_reading::optionalText(json["task_name"]);
    log.projectId = report_reading::idText(json["project_id"]);
    log.projectName = report_reading::optionalText(json["project_name"]);
    return log;
}

LedLogPage LedLogPage::fromJson(const JsonValue& body) {
    LedLogPage page;
    // The rows are one page only, so the total must come from the pagination map and not from
    // their number.
    if (const std::optional<JsonValue> pagination = report_reading::optionalMap(body["pagination"]))
        page.total = count((*pagination)["total"]);
    for (const JsonValue& item : asJsonList(body["logs"])) page.rows.append(LedLog::fromJson(item));
    return page;
}

QCoro::Task<QList<LedPerformanceRow>> TeamLeadApi::performance(LedRange range) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTeamLead + QStringLiteral("/team-performance"),
                                                range.params());
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return LedPerformanceRow::fromJson(item); });
}

QCoro::Task<LedTimeSummary> TeamLeadApi::timeSummary(LedRange range) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kTeamLead + QStringLiteral("/team-time-logs-summary"), range.params());
    co_return LedTimeSummary::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<LedMember>> TeamLeadApi::members() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kTeamLead + QStringLiteral("/my-team-members"));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return LedMember::fromJson(item); });
}

QCoro::Task<LedLogPage> TeamLeadApi::logs(QString memberId, LedRange range, int page) const {
    HttpQuery query = range.params();
    // The page number is passed on as given, with no offset or lower limit applied here.
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("limit"), QString::number(kLogsPageSize)});
    const QString path = kTeamLead + QStringLiteral("/member-time-logs/") + encodePathSegment(memberId);
    const HttpResponse reply = co_await apiCall(client_, "GET", path, query);
    co_return LedLogPage::fromJson(ApiEnvelope::bodyMap(reply));
}

const Provider<std::shared_ptr<TeamLeadApi>> teamLeadApiProvider(
    [](Ref ref) { return std::make_shared<TeamLeadApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "teamLeadApiProvider"});

const FutureProvider<QList<LedMember>> ledMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<LedMember>> {
        // The coroutine keeps its own shared_ptr, so the client object stays alive until the
        // awaited request ends.
        const auto api = ref.watch(teamLeadApiProvider);
        co_return co_await api->members();
    },
    ProviderOptions{true, "ledMembersProvider"});

// The range is a by-value parameter, so the coroutine's frame holds a copy; a reference could be
// gone when the task resumes.
const FutureProviderFamily<LedTimeSummary, LedRange> ledTimeProvider(
    [](Ref ref, LedRange range) -> QCoro::Task<LedTimeSummary> {
        const auto api = ref.watch(teamLeadApiProvider);
        co_return co_await api->timeSummary(range);
    },
    ProviderOptions{true, "ledTimeProvider"});

const FutureProviderFamily<QList<LedPerformanceRow>, LedRange> ledPerformanceProvider(
    [](Ref ref, LedRange range) -> QCoro::Task<QList<LedPerformanceRow>> {
        const auto api = ref.watch(teamLeadApiProvider);
        co_return co_await api->performance(range);
    },
    ProviderOptions{true, "ledPerformanceProvider"});

const FutureProviderFamily<LedLogPage, LedLogsKey> ledLogsProvider(
    [](Ref ref, LedLogsKey key) -> QCoro::Task<LedLogPage> {
        const auto api = ref.watch(teamLeadApiProvider);
        // Member, range and page together form the key, so another page of the same member is a
        // different key.
        co_return co_await api->logs(key.memberId, key.range, key.page);
    },
    ProviderOptions{true, "ledLogsProvider"});

}  // namespace tallowen
