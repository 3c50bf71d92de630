/*
 * Defines comparable value records, a client class whose tasks deliver them, and the providers
 * that share both. Replies become records through the static fromJson readers on the report types;
 * parts such as BurndownPoint or FlowStatus declare no reader of their own. A report family takes
 * either a plain QString or one of the three key structs as its argument, and a key's equality and
 * qHash must agree for a lookup to find its entry. Optional members keep a missing figure apart
 * from a real 0.
 */
#pragma once
// The agile reports of a software project (sprint, flow, cycle time) and its custom reports. The service
// computes every figure; these records only carry them.
#include <QCoroTask>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

// JsonValue is taken by reference and HttpClient is held through a shared_ptr, so forward
// declarations are enough here; code that constructs either one needs the full type.
class HttpClient;
class JsonValue;

struct BurndownPoint {
    QString date;
    double ideal = 0;
    std::optional<double> remaining;  // none where the reply holds null
    double scopeAdded = 0;
    // The defaulted comparison covers each member, so a field added later counts at once. Doubles
    // compare exactly, and a NaN would make a point unequal even to its own copy.
    bool operator==(const BurndownPoint&) const = default;
};

struct VelocityEntry {
    // None and 0 differ here: a sprint with no committed figure is not one that committed to
    // nothing, while completed has no such state.
    std::optional<double> committed;
    double completed = 0;
    QString id;
    QString name;
    bool operator==(const VelocityEntry&) const = default;
};

struct SprintChoice {
    QString id;
    bool isActive = false;
    QString name;
    bool operator==(const SprintChoice&) const = default;
};

// The three dates stay as texts, so code that orders them or takes a difference must parse them
// first. isCompleted and completedAt are separate members, and nothing in the record ties one to
// the other.
struct SprintSummary {
    double committedPoints = 0;
    std::optional<QString> completedAt;
    int criticalBugs = 0;
    int doneIssues = 0;
    double donePoints = 0;
    std::optional<QString> end;
    std::optional<QString> goal;  // a non-empty text only
    QString id;
    bool isCommittedEstimated = false;
    bool isCompleted = false;
    int issues = 0;
    QString name;
    int openBugs = 0;
    double scopeAddedPoints = 0;
    std::optional<QString> start;
    double totalPoints = 0;
    bool operator==(const SprintSummary&) const = default;
};

struct SprintReport {
    QList<BurndownPoint> burndown;
    // Either median may be none without the other, so a comparison of the two periods has to test
    // both.
    std::optional<double> medianCycleDays;
    std::optional<double> previousMedianCycleDays;
    std::optional<SprintSummary> sprint;  // none: the project has no sprint to report on
    QList<SprintChoice> sprints;
    QList<VelocityEntry> velocity;
    static SprintReport fromJson(const JsonValue& json);
    bool operator==(const SprintReport&) const = default;
};

struct OldestActiveItem {
    double ageDays = 0;
    QString key;
    QString name;
    bool operator==(const OldestActiveItem&) const = default;
};

struct CycleTrendWeek {
    int count = 0;
    double median = 0;
    QString week;
    bool operator==(const CycleTrendWeek&) const = default;
};

// The counts default to 0 but the medians and p85 to none, because a period without finished work
// has a count and no middle value.
struct CycleTimeReport {
    int completed = 0;
    std::optional<double> median;
    std::optional<OldestActiveItem> oldest;
    std::optional<double> p85;
    std::optional<double> previousMedian;
    int reopened = 0;
    QList<CycleTrendWeek> trend;
    static CycleTimeReport fromJson(const JsonValue& json);
    bool operator==(const CycleTimeReport&) const = default;
};

struct FlowStatus {
    QString category;  // "todo" when the reply has none
    std::optional<QString> color;
    int count = 0;
    QString id;
    QString name;
    bool operator==(const FlowStatus&) const = default;
};

struct FlowReport {
    int blocked = 0;
    int previousThroughput = 0;
    std::optional<QString> sprintName;
    QList<FlowStatus> statuses;
    int throughput = 0;
    // Starts at 0, so a per-day rate worked out from throughput must rule out 0 before dividing.
    int throughputDays = 0;
    static FlowReport fromJson(const JsonValue& json);
    bool operator==(const FlowReport&) const = default;
};

// The enumerations of custom reports travel as their members' names; an unknown name reads as the first.
enum class CustomReportSource { items, sprints, releases, time };
// Since the first member is the fallback for an unknown name, its place matters: a new member put
// in front would change what unknown names read as.
enum class CustomReportMetric { count, points, cycle, blocked, time, committed };
enum class CustomReportGroup { assignee, status, epic, priority, type, sprint, release };
enum class CustomReportFilter { all, active, bugs, blocked };
enum class CustomReportVisual { bar, line, donut, table, kpi };
// "private" is a C++ keyword, so this member cannot be spelled like its wire name and its text has
// to be mapped by hand.
enum class CustomReportVisibility { project, privateReport };  // wire "project", "private"
enum class CustomReportUnit { count, points, days, hours };

// The overloads are told apart by the enumeration's type; an enum class does not convert to int or
// to another enumeration, so a wrong argument fails to compile.
QString wireText(CustomReportSource value);
QString wireText(CustomReportMetric value);
QString wireText(CustomReportGroup value);
QString wireText(CustomReportFilter value);
QString wireText(CustomReportVisual value);
QString wireText(CustomReportVisibility value);
QString wireText(CustomReportUnit value);

// Each default is the first member of its enumeration, the same value that an unknown name reads
// as.
struct CustomReportDefinition {
    CustomReportFilter filter = CustomReportFilter::all;
    CustomReportGroup group = CustomReportGroup::assignee;
    CustomReportMetric metric = CustomReportMetric::count;
    CustomReportSource source = CustomReportSource::items;
    bool operator==(const CustomReportDefinition&) const = default;
    // Hashes the same four members that the comparison covers. A new member may be left out at the
    // price of more collisions, but hashing something the comparison ignores would let equal
    // definitions miss each other.
    friend size_t qHash(const CustomReportDefinition& d, size_t seed = 0) {
        return qHashMulti(seed, int(d.filter), int(d.group), int(d.metric), int(d.source));
    }
};

struct CustomReport {
    std::optional<QString> createdBy;
    CustomReportDefinition definition;
    QString id;
    QString name;
    CustomReportVisibility visibility = CustomReportVisibility::project;
    CustomReportVisual visual = CustomReportVisual::bar;
    static CustomReport fromJson(const JsonValue& json);
    bool operator==(const CustomReport&) const = default;
};

struct CustomReportRow {
    std::optional<QString> color;
    std::optional<QString> key;
    std::optional<QString> label;
    double value = 0;
    bool operator==(const CustomReportRow&) const = default;
};

// The rows carry no unit of their own, so unit applies to their values as well as to total; total
// may be none even when there are rows.
struct CustomReportData {
    QList<CustomReportRow> rows;
    std::optional<double> total;
    CustomReportUnit unit = CustomReportUnit::count;
    static CustomReportData fromJson(const JsonValue& json);
    bool operator==(const CustomReportData&) const = default;
};

// Arguments are taken by value because a task can still be running after the calling expression
// has ended, when a reference to a temporary would dangle.
class SoftwareReportsApi {
public:
    explicit SoftwareReportsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Without a sprint id the service picks the sprint; any id given is sent, an empty one included.
    QCoro::Task<SprintReport> sprint(QString projectId, std::optional<QString> sprintId) const;
    QCoro::Task<CycleTimeReport> cycle(QString projectId) const;
    QCoro::Task<FlowReport> flow(QString projectId) const;
    QCoro::Task<QList<CustomReport>> customReports(QString projectId) const;
    QCoro::Task<CustomReport> createCustomReport(QString projectId, CustomReportDefinition definition, QString name,
                                                 CustomReportVisibility visibility, CustomReportVisual visual) const;
    // Takes the definition itself instead of a report id, so one that has not been stored can be
    // computed too.
    QCoro::Task<CustomReportData> previewCustomReport(QString projectId, CustomReportDefinition definition) const;
    QCoro::Task<CustomReportData> customReportData(QString projectId, QString reportId) const;
    // A refusal of the service ("done": false) fails like any other write.
    QCoro::Task<> deleteCustomReport(QString projectId, QString reportId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

struct SprintReportKey {
    QString projectId;
    std::optional<QString> sprintId;
    bool operator==(const SprintReportKey&) const = default;
    // Hashes whether a sprint id is present besides its text, so none and an empty id hash
    // different input: (project, false, "") against (project, true, ""). The comparison keeps them
    // apart as well, matching the two different requests they lead to.
    friend size_t qHash(const SprintReportKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.projectId, k.sprintId.has_value(), k.sprintId.value_or(QString()));
    }
};

// Equal definitions in one project share an entry; changing just one of the four enumerations
// addresses another entry.
struct CustomReportPreviewKey {
    QString projectId;
    CustomReportDefinition definition;
    bool operator==(const CustomReportPreviewKey&) const = default;
    friend size_t qHash(const CustomReportPreviewKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.projectId, k.definition);
    }
};

struct CustomReportDataKey {
    QString projectId;
    QString reportId;
    bool operator==(const CustomReportDataKey&) const = default;
    friend size_t qHash(const CustomReportDataKey& k, size_t seed = 0) {
        return qHashMulti(seed, k.projectId, k.reportId);
    }
};

extern const Provider<std::shared_ptr<SoftwareReportsApi>> softwareReportsApiProvider;
TALLOWEN_EXTERN_PROVIDER(softwareReportsApiProvider);
extern const FutureProviderFamily<SprintReport, SprintReportKey> sprintReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(sprintReportProvider);
extern const FutureProviderFamily<CycleTimeReport, QString> cycleReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(cycleReportProvider);
extern const FutureProviderFamily<FlowReport, QString> flowReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(flowReportProvider);
extern const FutureProviderFamily<QList<CustomReport>, QString> customReportsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(customReportsProvider);
extern const FutureProviderFamily<CustomReportData, CustomReportPreviewKey> customReportPreviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(customReportPreviewProvider);
extern const FutureProviderFamily<CustomReportData, CustomReportDataKey> customReportDataProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(customReportDataProvider);

}  // namespace tallowen
