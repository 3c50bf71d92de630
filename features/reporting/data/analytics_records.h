/*
 * Plain value types that hold report data between parsing and use. Only the seven report records
 * have a fromJson; their row types are filled by file-local readers in the .cpp, so rows come into
 * being as part of a whole report. An optional marks a value whose absence is kept, while plain
 * numbers and texts fall back to 0 or empty, and ids to the text "null". Members are declared in
 * the order the designated initializers of the readers use, so moving one breaks the build there.
 */
#pragma once
// The records of the analytics reports besides velocity and cumulative flow: time in status, project
// health, planned against actual tasks and milestones, utilization, time and budget tracking. Each is read
// from the reply of its report's series request by the same lenient rules (analytics_reading.h).
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

// A forward declaration is enough because the header only takes references to it, which keeps the
// JSON headers out of the files that include this one.
class JsonValue;

// The reader yields notSet for a missing, non-text or unknown value as well as for an explicit
// "not_set".
enum class HealthTone { onTrack, atRisk, offTrack, notSet };
enum class UtilizationLevel { over, optimal, under };
// ok is an alert state that was sent; none means no known state was sent.
enum class BudgetAlert { high, watch, ok, none };

struct AnalyticsStatusTimeRow {
    double avgDays = 0;
    std::optional<QString> color;
    int count = 0;
    double maxDays = 0;
    double medianDays = 0;
    double minDays = 0;
    QString name;
    // A percentage as sent, with no range check: neither 0 to 100 nor a sum over the rows is
    // enforced.
    double pctCycle = 0;
    QString statusId;
    // Defaulted equality compares member by member, with doubles compared exactly, so the smallest
    // change in a figure makes two rows differ.
    bool operator==(const AnalyticsStatusTimeRow&) const = default;
};

struct AnalyticsStatusTimeSegment {
    std::optional<QString> color;
    double days = 0;
    bool isOutlier = false;
    QString name;
    QString statusId;
    bool operator==(const AnalyticsStatusTimeSegment&) const = default;
};

struct AnalyticsStatusTimeIssue {
    std::optional<QString> assignee;
    bool isOutlier = false;
    QString key;
    QString name;
    QString projectName;
    // Kept in the order of the reply; empty when the issue has none.
    QList<AnalyticsStatusTimeSegment> segments;
    QString taskId;
    double totalDays = 0;
    QString type;
    bool operator==(const AnalyticsStatusTimeIssue&) const = default;
};

struct AnalyticsStatusTime {
    // No value when the reply has no average; 0 is a real or unreadable figure.
    std::optional<double> avgCycleDays;
    int issueCount = 0;
    std::optional<QDateTime> lastUpdated;
    int outlierCount = 0;
    QList<AnalyticsStatusTimeRow> statuses;
    QList<AnalyticsStatusTimeIssue> tasks;
    // Taken from the pagination object, so it can be larger than the number of tasks held here.
    int total = 0;
    int visitCount = 0;
    bool operator==(const AnalyticsStatusTime&) const = default;

    static AnalyticsStatusTime fromJson(const JsonValue& body);
};

struct AnalyticsHealthRow {
    double budget = 0;
    double budgetUsedPct = 0;
    std::optional<QString> confidence;
    std::optional<QString> confidenceNote;
    // Local time; a plain day is stored as its local midnight.
    std::optional<QDateTime> due;
    std::optional<QString> healthColor;
    QString healthName;
    std::optional<QString> lead;
    int openTasks = 0;
    int overdueTasks = 0;
    double progressPct = 0;
    QString projectId;
    QString projectName;
    // The default equals the reader's fallback, so a default-built row and one read without a tone
    // agree.
    HealthTone tone = HealthTone::notSet;
    std::optional<QDateTime> updatedAt;
    bool operator==(const AnalyticsHealthRow&) const = default;
};

struct AnalyticsHealth {
    int atRisk = 0;
    std::optional<QDateTime> lastUpdated;
    int notSet = 0;
    int offTrack = 0;
    int onTrack = 0;
    int overdueTasks = 0;
    QList<AnalyticsHealthRow> rows;
    bool operator==(const AnalyticsHealth&) const = default;

    static AnalyticsHealth fromJson(const JsonValue& body);
};

struct AnalyticsPlannedTasksRow {
    int completed = 0;
    int overdue = 0;
    int planned = 0;
    QString projectId;
    QString projectName;
    std::optional<QDateTime> updatedAt;
    double varianceDays = 0;
    bool operator==(const AnalyticsPlannedTasksRow&) const = default;
};

struct AnalyticsPlannedTasks {
    double avgVarianceDays = 0;
    int completed = 0;
    double completedPct = 0;
    std::optional<QDateTime> lastUpdated;
    int overdue = 0;
    int planned = 0;
    QList<AnalyticsPlannedTasksRow> rows;
    bool operator==(const AnalyticsPlannedTasks&) const = default;

    static AnalyticsPlannedTasks fromJson(const JsonValue& body);
};

struct AnalyticsMilestoneRow {
    std::optional<QDateTime> actual;
    QString id;
    QString name;
    std::optional<QDateTime> planned;
    QString projectId;
    QString projectName;
    // Free text from the reply; code that compares it must expect values it does not know.
    QString status;
    double varianceDays = 0;
    bool operator==(const AnalyticsMilestoneRow&) const = default;
};

struct AnalyticsMilestones {
    double avgSlipDays = 0;
    std::optional<QDateTime> lastUpdated;
    int late = 0;
    // The count from the summary, not the size of the rows list.
    int milestones = 0;
    int onTime = 0;
    QList<AnalyticsMilestoneRow> rows;
    bool operator==(const AnalyticsMilestones&) const = default;

    static AnalyticsMilestones fromJson(const JsonValue& body);
};

struct AnalyticsUtilizationRow {
    std::optional<QString> avatarUrl;
    double billableHours = 0;
    double capacityHours = 0;
    std::optional<QString> color;
    // Also the result for an unknown status, so it is no proof that the member was reported as
    // under.
    UtilizationLevel level = UtilizationLevel::under;
    double loggedHours = 0;
    QString memberId;
    QString name;
    double pct = 0;
    std::optional<QString> role;
    bool operator==(const AnalyticsUtilizationRow&) const = default;
};

struct AnalyticsUtilization {
    double avgPct = 0;
    double capacityHours = 0;
    std::optional<QDateTime> lastUpdated;
    double loggedHours = 0;
    int over = 0;
    QList<AnalyticsUtilizationRow> rows;
    int teamSize = 0;
    int under = 0;
    bool operator==(const AnalyticsUtilization&) const = default;

    static AnalyticsUtilization fromJson(const JsonValue& body);
};

// One member on one project; hours as decimal numbers.
struct AnalyticsTimeRow {
    std::optional<QString> avatarUrl;
    double billable = 0;
    std::optional<QString> color;
    double estimated = 0;
    double logged = 0;
    QString memberId;
    QString memberName;
    // Read separately; nothing makes it equal logged minus billable.
    double nonBillable = 0;
    std::optional<QString> projectColor;
    QString projectId;
    QString projectName;
    bool operator==(const AnalyticsTimeRow&) const = default;
};

struct AnalyticsTimeProject {
    double estimated = 0;
    double logged = 0;
    QString projectId;
    QString projectName;
    std::optional<QDateTime> updatedAt;
    bool operator==(const AnalyticsTimeProject&) const = default;
};

struct AnalyticsTimeReport {
    double billable = 0;
    double billablePct = 0;
    double estimated = 0;
    std::optional<QDateTime> lastUpdated;
    double logged = 0;
    double overEstimate = 0;
    // Per-project figures beside the per-member rows; the two lists are not linked or checked
    // against each other.
    QList<AnalyticsTimeProject> projects;
    QList<AnalyticsTimeRow> rows;
    bool operator==(const AnalyticsTimeReport&) const = default;

    static AnalyticsTimeReport fromJson(const JsonValue& body);
};

struct AnalyticsBudgetRow {
    // Check hasBudget to tell a project without a budget from one whose budget is 0, since both
    // can hold 0 in the budget field.
    BudgetAlert alert = BudgetAlert::none;
    double budget = 0;
    double burnPct = 0;
    std::optional<QString> client;
    std::optional<QString> color;
    QString currency;  // as sent (not upper-cased); "USD" when absent
    bool hasBudget = false;
    QString projectId;
    QString projectName;
    double remaining = 0;
    double spent = 0;
    std::optional<QDateTime> updatedAt;
    bool operator==(const AnalyticsBudgetRow&) const = default;
};

struct AnalyticsBudget {
    std::optional<QDateTime> lastUpdated;
    int overBudget = 0;
    // A plain double that may be negative; it is not clamped at 0.
    double remaining = 0;
    QList<AnalyticsBudgetRow> rows;
    double spent = 0;
    double totalBudget = 0;
    double utilizationPct = 0;
    bool operator==(const AnalyticsBudget&) const = default;

    static AnalyticsBudget fromJson(const JsonValue& body);
};

}  // namespace tallowen
