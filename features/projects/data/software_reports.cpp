/*
 * Fetches the reports of a software project and turns their JSON into typed values. Each report
 * provider at the end watches the API object and awaits one of its methods, which sends the
 * request, unwraps the envelope and has the body read into a report. The fromJson() readers take
 * their fields through the planning_json helpers and fail on a body that is not a map. Enums cross
 * the wire through one set of name tables: wireText() looks a name up by the enum's value, and
 * enumOf() finds the value by its name.
 */
#include "features/projects/data/software_reports.h"

#include <array>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// A map, or none for null and absent; any other kind fails the read.
bool mapOrNull(const JsonValue& value) {
    if (value.isNullOrAbsent()) return false;
    // failExpected() has to leave by throwing: the line below promises the caller an object whose
    // fields can be read.
    if (!value.isObject()) value.failExpected("a map or null");
    return true;
}

// Makes one T for each item, in the order of the reply. No row is skipped, so an exception from
// `read` ends the whole report and not just that row.
template <class T, class Read>
QList<T> readRows(const JsonValue& value, Read&& read) {
    QList<T> out;
    for (const JsonValue& item : planning_json::list(value)) out.push_back(read(item));
    return out;
}

// Relies on each name standing at the index equal to its enum value: "points" is at index 1 of
// kMetrics and becomes CustomReportMetric(1). The match is exact, including case. A text not in
// the table, a value of another kind or an absent one becomes E(0), so a name this table does not
// know does not stop the report from loading.
template <class E, std::size_t N>
E enumOf(const JsonValue& value, const std::array<const char*, N>& names) {
    if (value.isString()) {
        const QString text = value.toString();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == QLatin1String(names[i])) return E(i);
        }
    }
    return E(0);
}

// The position in each of these tables is the value of the matching enum, for sending as well as
// for reading. An enumerator that is added, removed or moved needs the same change here, or every
// later name shifts by one. The first entry is also what enumOf() falls back to, so moving it
// changes how unknown names are read.
constexpr std::array<const char*, 4> kSources{"items", "sprints", "releases", "time"};
constexpr std::array<const char*, 6> kMetrics{"count", "points", "cycle", "blocked", "time", "committed"};
constexpr std::array<const char*, 7> kGroups{"assignee", "status", "epic", "priority", "type", "sprint", "release"};
constexpr std::array<const char*, 4> kFilters{"all", "active", "bugs", "blocked"};
constexpr std::array<const char*, 5> kVisuals{"bar", "line", "donut", "table", "kpi"};
constexpr std::array<const char*, 2> kVisibilities{"project", "private"};
constexpr std::array<const char*, 4> kUnits{"count", "points", "days", "hours"};

// Shared by creating and previewing, so that a preview describes the report with the same four
// keys as the saved one. CustomReport::fromJson() reads these keys back; note that `group` is
// "group_by" on the wire.
void writeDefinition(JsonObjectWriter& body, const CustomReportDefinition& d) {
    body.set("source", wireText(d.source)).set("metric", wireText(d.metric));
    body.set("group_by", wireText(d.group)).set("filter", wireText(d.filter));
}

QString customReportPath(const QString& reportId) {
    return QStringLiteral("/api/v1/software-reports/custom/") + encodePathSegment(reportId);
}

HttpQuery projectQuery(const QString& projectId) {
    return HttpQuery{{QStringLiteral("project_id"), projectId}};
}

}  // namespace

// These overloads need a declared enumerator, because the array index is not range checked.
// CustomReportMetric(2), for example, gives "cycle".
QString wireText(CustomReportSource value) { return QLatin1String(kSources[std::size_t(value)]); }
QString wireText(CustomReportMetric value) { return QLatin1String(kMetrics[std::size_t(value)]); }
QString wireText(CustomReportGroup value) { return QLatin1String(kGroups[std::size_t(value)]); }
QString wireText(CustomReportFilter value) { return QLatin1String(kFilters[std::size_t(value)]); }
QString wireText(CustomReportVisual value) { return QLatin1String(kVisuals[std::size_t(value)]); }
QString wireText(CustomReportVisibility value) { return QLatin1String(kVisibilities[std::size_t(value)]); }
QString wireText(CustomReportUnit value) { return QLatin1String(kUnits[std::size_t(value)]); }

SprintReport SprintReport::fromJson(const JsonValue& json) {
    // Fails here when the body is not an object, before any field is looked up.
    record_json::requireMap(json);
    SprintReport report;
    report.burndown = readRows<BurndownPoint>(json["burndown"], [](const JsonValue& p) {
        // `remaining` can stay unset while the other numbers cannot, which keeps a day without a
        // value distinct from a day with 0 left.
        return BurndownPoint{.date = planning_json::idText(p["date"]),
                             .ideal = planning_json::number(p["ideal"]),
                             .remaining = planning_json::optionalNumber(p["remaining"]),
                             .scopeAdded = planning_json::number(p["scope_added"])};
    });
    report.medianCycleDays = planning_json::optionalNumber(json["median_cycle_days"]);
    report.previousMedianCycleDays = planning_json::optionalNumber(json["previous_median_cycle_days"]);
    const JsonValue s = json["sprint"];
    // A null or absent sprint leaves report.sprint as it was built, and the burndown, sprint
    // choices and velocity are still read.
    if (mapOrNull(s)) {
        // Designated initialisers must follow the order in which the struct declares its fields,
        // so a field moved there has to move here too. The sprint counts as completed only for the
        // exact text "completed"; an absent status or one of another kind gives false.
        report.sprint = SprintSummary{
            .committedPoints = planning_json::number(s["committed_points"]),
            .completedAt = planning_json::dayPrefix(s["completed_at"]),
            .criticalBugs = planning_json::whole(s["open_critical_bug_count"]),
            .doneIssues = planning_json::whole(s["done_issue_count"]),
            .donePoints = planning_json::number(s["done_points"]),
            .end = planning_json::dayPrefix(s["end_date"]),
            .goal = planning_json::nonEmptyText(s["sprint_goal"]),
            .id = planning_json::idText(s["id"]),
            .isCommittedEstimated = planning_json::flag(s["is_committed_estimated"]),
            .isCompleted =
                s["sprint_status"].isString() && s["sprint_status"].toString() == QLatin1String("completed"),
            .issues = planning_json::whole(s["issue_count"]),
            .name = planning_json::nameText(s["name"]),
            .openBugs = planning_json::whole(s["open_bug_count"]),
            .scopeAddedPoints = planning_json::number(s["scope_added_points"]),
            .start = planning_json::dayPrefix(s["start_date"]),
            .totalPoints = planning_json::number(s["total_points"]),
        };
    }
    report.sprints = readRows<SprintChoice>(json["sprints"], [](const JsonValue& c) {
        // Held once because it is looked at twice. A status that is not a text means the sprint is
        // not active, and the sprint still appears among the choices.
        const JsonValue status = c["sprint_status"];
        return SprintChoice{.id = planning_json::idText(c["id"]),
                            .isActive = status.isString() && status.toString() == QLatin1String("active"),
                            .name = planning_json::nameText(c["name"])};
    });
    report.velocity = readRows<VelocityEntry>(json["velocity"], [](const JsonValue& v) {
        // The committed points are optional and the completed ones are not, so a sprint without a
        // recorded commitment can be told from one that committed 0.
        return VelocityEntry{.committed = planning_json::optionalNumber(v["committed_points"]),
                             .completed = planning_json::number(v["completed_points"]),
                             .id = planning_json::idText(v["sprint_id"]),
                             .name = planning_json::nameText(v["name"])};
    });
    return report;
}

CycleTimeReport CycleTimeReport::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CycleTimeReport report;
    report.completed = planning_json::whole(json["completed_count"]);
    // Medians and the 85th percentile are read as optional, since there may be no finished item to
    // derive them from; the counts beside them are plain whole numbers.
    report.median = planning_json::optionalNumber(json["median_cycle_days"]);
    const JsonValue oldest = json["oldest_active_item"];
    // With no oldest item in the reply the field is left alone, and the rest of the report is
    // still read.
    if (mapOrNull(oldest)) {
        report.oldest = OldestActiveItem{.ageDays = planning_json::number(oldest["age_days"]),
                                         .key = planning_json::nameText(oldest["task_key"]),
                                         .name = planning_json::nameText(oldest["name"])};
    }
    report.p85 = planning_json::optionalNumber(json["p85_cycle_days"]);
    report.previousMedian = planning_json::optionalNumber(json["previous_median_cycle_days"]);
    report.reopened = planning_json::whole(json["reopened_count"]);
    report.trend = readRows<CycleTrendWeek>(json["trend"], [](const JsonValue& w) {
        // The week stays the text the service sent; nothing here parses it as a date or fills in
        // weeks missing from the trend.
        return CycleTrendWeek{.count = planning_json::whole(w["issue_count"]),
                              .median = planning_json::number(w["median_days"]),
                              .week = planning_json::idText(w["week_start"])};
    });
    return report;
}

FlowReport FlowReport::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    FlowReport report;
    report.blocked = planning_json::whole(json["blocked_count"]);
    report.previousThroughput = planning_json::whole(json["previous_throughput_count"]);
    const JsonValue sprint = json["sprint"];
    // Only the name is taken from the nested sprint. It stays unset both when there is no sprint
    // and when the sprint has no name, so the two cases look the same to the caller.
    if (mapOrNull(sprint)) report.sprintName = planning_json::optionalText(sprint["name"]);
    report.statuses = readRows<FlowStatus>(json["statuses"], [](const JsonValue& s) {
        const JsonValue category = s["category"];
        return FlowStatus{
            .category = category.isNullOrAbsent() ? QStringLiteral("todo") : planning_json::idText(category),
            .color = planning_json::optionalText(s["color_code"]),
            .count = planning_json::whole(s["issue_count"]),
            .id = planning_json::idText(s["id"]),
            .name = planning_json::nameText(s["name"])};
    });
    report.throughput = planning_json::whole(json["throughput_count"]);
    report.throughputDays = planning_json::whole(json["throughput_days"]);
    return report;
}

CustomReport CustomReport::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CustomReport report;
    report.createdBy = planning_json::optionalText(json["created_by"]);
    // Each part falls back on its own: a saved report with an unknown metric and the group "epic"
    // loads as "count" by epic. Such a report shows something other than what was stored, but the
    // list around it still loads.
    report.definition = CustomReportDefinition{.filter = enumOf<CustomReportFilter>(json["filter"], kFilters),
                                               .group = enumOf<CustomReportGroup>(json["group_by"], kGroups),
                                               .metric = enumOf<CustomReportMetric>(json["metric"], kMetrics),
                                               .source = enumOf<CustomReportSource>(json["source"], kSources)};
    report.id = planning_json::idText(json["id"]);
    report.name = planning_json::nameText(json["name"]);
    report.visibility = enumOf<CustomReportVisibility>(json["visibility"], kVisibilities);
    report.visual = enumOf<CustomReportVisual>(json["visualization"], kVisuals);
    return report;
}

CustomReportData CustomReportData::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CustomReportData data;
    // Colour, key and label may each be missing from a row, so whoever displays it needs a
    // substitute; the value is a plain number.
    data.rows = readRows<CustomReportRow>(json["rows"], [](const JsonValue& r) {
        return CustomReportRow{.color = planning_json::optionalText(r["color"]),
                               .key = planning_json::optionalText(r["key"]),
                               .label = planning_json::optionalText(r["label"]),
                               .value = planning_json::number(r["value"])};
    });
    // An unset total is kept apart from a total of 0, and it is not computed from the rows.
    data.total = planning_json::optionalNumber(json["total"]);
    data.unit = enumOf<CustomReportUnit>(json["unit"], kUnits);
    return data;
}

QCoro::Task<SprintReport> SoftwareReportsApi::sprint(QString projectId, std::optional<QString> sprintId) const {
    HttpQuery query = projectQuery(projectId);
    // Without a sprint id the parameter is left out and the choice of sprint is the service's. The
    // reply names the sprint it describes, so the caller can find out which one it got.
    if (sprintId) query.push_back({QStringLiteral("sprint_id"), *sprintId});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/software-reports/sprint"), std::move(query));
    co_return SprintReport::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<CycleTimeReport> SoftwareReportsApi::cycle(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/software-reports/cycle-time"),
                                                projectQuery(projectId));
    co_return CycleTimeReport::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<FlowReport> SoftwareReportsApi::flow(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/software-reports/flow"), projectQuery(projectId));
    co_return FlowReport::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<CustomReport>> SoftwareReportsApi::customReports(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/software-reports/custom"), projectQuery(projectId));
    co_return readEach<CustomReport>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<CustomReport> SoftwareReportsApi::createCustomReport(QString projectId, CustomReportDefinition definition,
                                                                 QString name, CustomReportVisibility visibility,
                                                                 CustomReportVisual visual) const {
    JsonObjectWriter body;
    writeDefinition(body, definition);
    // The name is sent as it is; any trimming is up to the caller.
    body.set("name", name).set("visualization", wireText(visual)).set("visibility", wireText(visibility));
    body.set("project_id", projectId);
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/software-reports/custom"),
                                                HttpQuery(), body.toBytes());
    // Kept in a variable because it is used twice. createdId() is called only for its check, which
    // fails on a reply without an id, and its result is dropped. fromJson() then reads the report
    // from the reply, so the caller receives what the service stored and not an echo of its own
    // arguments.
    const JsonValue created = ApiEnvelope::bodyMap(reply);
    (void)planning_json::createdId(created["id"]);
    co_return CustomReport::fromJson(created);
}

QCoro::Task<CustomReportData> SoftwareReportsApi::previewCustomReport(QString projectId,
                                                                      CustomReportDefinition definition) const {
    // Sends the definition and the project only: name, visual and visibility play no part in the
    // figures and belong to createCustomReport().
    JsonObjectWriter body;
    writeDefinition(body, definition);
    body.set("project_id", projectId);
    const HttpResponse reply = co_await apiCall(
        client_, "POST", QStringLiteral("/api/v1/software-reports/custom/preview"), HttpQuery(), body.toBytes());
    co_return CustomReportData::fromJson(ApiEnvelope::bodyMap(reply));
}

// Reads the same reply shape as previewCustomReport(), so a saved report and an unsaved draft can
// be displayed by the same code. Here the service finds the definition by the report's id.
QCoro::Task<CustomReportData> SoftwareReportsApi::customReportData(QString projectId, QString reportId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", customReportPath(reportId) + QStringLiteral("/data"), projectQuery(projectId));
    co_return CustomReportData::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> SoftwareReportsApi::deleteCustomReport(QString projectId, QString reportId) const {
    // Unlike creating, which puts the project in the body, deleting names it in the query.
    return apiWrite(client_, "DELETE", customReportPath(reportId), projectQuery(projectId));
}

const Provider<std::shared_ptr<SoftwareReportsApi>> softwareReportsApiProvider(
    [](Ref ref) { return std::make_shared<SoftwareReportsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "softwareReportsApiProvider"});

// Keyed by project and optional sprint, so two sprints of one project are separate entries, as is
// the entry without a sprint.
const FutureProviderFamily<SprintReport, SprintReportKey> sprintReportProvider(
    [](Ref ref, SprintReportKey key) -> QCoro::Task<SprintReport> {
        // Watched before the first suspension and held as a shared pointer in the coroutine, so
        // the API object outlives the request even if its provider is rebuilt meanwhile. The key
        // is a by-value parameter for the same reason: it lives in the coroutine's frame until the
        // reply is in.
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->sprint(key.projectId, key.sprintId);
    },
    ProviderOptions{.name = "sprintReportProvider"});

const FutureProviderFamily<CycleTimeReport, QString> cycleReportProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<CycleTimeReport> {
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->cycle(projectId);
    },
    ProviderOptions{.name = "cycleReportProvider"});

const FutureProviderFamily<FlowReport, QString> flowReportProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<FlowReport> {
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->flow(projectId);
    },
    ProviderOptions{.name = "flowReportProvider"});

// Creating or deleting a report through SoftwareReportsApi does not touch this list; the caller
// has to have it read again for the change to appear.
const FutureProviderFamily<QList<CustomReport>, QString> customReportsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<CustomReport>> {
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->customReports(projectId);
    },
    ProviderOptions{.name = "customReportsProvider"});

// The whole definition is part of the key, so changing a single choice, such as the filter from
// "all" to "bugs", asks for a new preview instead of reusing the previous one.
const FutureProviderFamily<CustomReportData, CustomReportPreviewKey> customReportPreviewProvider(
    [](Ref ref, CustomReportPreviewKey key) -> QCoro::Task<CustomReportData> {
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->previewCustomReport(key.projectId, key.definition);
    },
    ProviderOptions{.name = "customReportPreviewProvider"});

// Keyed by ids alone, unlike the preview: the definition is not part of the key, so a change to it
// under the same id does not lead to a new entry.
const FutureProviderFamily<CustomReportData, CustomReportDataKey> customReportDataProvider(
    [](Ref ref, CustomReportDataKey key) -> QCoro::Task<CustomReportData> {
        const auto api = ref.watch(softwareReportsApiProvider);
        co_return co_await api->customReportData(key.projectId, key.reportId);
    },
    ProviderOptions{.name = "customReportDataProvider"});

}  // namespace tallowen
