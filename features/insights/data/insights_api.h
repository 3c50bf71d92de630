#pragma once
// The insights of a project: figures the service computes, read-only. Every call takes the project and
// whether archived tasks count.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace tallowen {

class HttpClient;
class JsonObjectWriter;
class JsonValue;

// The key of every insights family.
struct InsightsScope {
    bool archived = false;
    QString projectId;
    bool operator==(const InsightsScope&) const = default;
    friend size_t qHash(const InsightsScope& s, size_t seed = 0) { return qHashMulti(seed, s.archived, s.projectId); }
};

// The key of a member's task list.
struct MemberTasksKey {
    QString memberId;
    InsightsScope scope;
    bool operator==(const MemberTasksKey&) const = default;
    friend size_t qHash(const MemberTasksKey& k, size_t seed = 0) { return qHashMulti(seed, k.memberId, k.scope); }
};

// GET /api/v1/project-insights/<projectId>
struct ProjectOverview {
    int totalTasksCount = 0;
    int completedTasksCount = 0;
    int pendingTasksCount = 0;
    int todoTasksCount = 0;
    int overdueCount = 0;
    int lastWeekCount = 0;
    int timeSpentSum = 0;
    std::optional<QString> totalLoggedHoursString;
    std::optional<QString> totalEstimatedHoursString;

    // Integers absent or null read 0, else leniently; the two texts must be text or absent/null.
    static ProjectOverview fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
    QString toString() const;
    bool operator==(const ProjectOverview&) const = default;
    friend size_t qHash(const ProjectOverview& o, size_t seed = 0) {
        return qHashMulti(seed, QStringLiteral("ProjectOverview"), o.totalTasksCount, o.completedTasksCount,
                          o.pendingTasksCount, o.todoTasksCount, o.overdueCount, o.lastWeekCount, o.timeSpentSum,
                          o.totalLoggedHoursString.value_or(QString()), o.totalEstimatedHoursString.value_or(QString()));
    }
};

// One bar of the status or the priority breakdown.
struct BreakdownItem {
    std::optional<QString> color;
    int count = 0;
    QString name;
    bool operator==(const BreakdownItem&) const = default;
};

// One task row of any insights task list.
struct InsightTask {
    std::optional<QString> allocation;  // "total_minutes" as sent, no unit
    std::optional<QDateTime> completedAt;
    std::optional<int> daysOverdue;
    std::optional<QDateTime> endDate;
    QString id;
    QString name;
    std::optional<QString> overloggedTime;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;
    std::optional<QDateTime> updatedAt;
    bool operator==(const InsightTask&) const = default;
};

// GET /api/v1/project-insights/members/stats/<projectId>
struct InsightMemberStats {
    int members = 0;
    int overdueMembers = 0;
    int unassigned = 0;
    bool operator==(const InsightMemberStats&) const = default;
};

// One member of GET /api/v1/projects/overview-members/<projectId>.
struct MemberLoad {
    int contribution = 0;
    int done = 0;
    QString id;
    QString name;
    int overdue = 0;
    int pending = 0;
    int tasks = 0;
    bool operator==(const MemberLoad&) const = default;
};

// GET /api/v1/project-insights/deadline/<projectId>: tasks past the project's end date.
struct DeadlineSummary {
    QString loggedHours;
    QList<InsightTask> tasks;
    int tasksCount = 0;
    bool operator==(const DeadlineSummary&) const = default;
};

class InsightsApi {
public:
    explicit InsightsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<ProjectOverview> overview(QString projectId, bool archived) const;
    QCoro::Task<QList<BreakdownItem>> byStatus(QString projectId, bool archived) const;
    QCoro::Task<QList<BreakdownItem>> byPriority(QString projectId, bool archived) const;
    QCoro::Task<QList<InsightTask>> lastUpdatedTasks(QString projectId, bool archived) const;
    QCoro::Task<DeadlineSummary> deadline(QString projectId, bool archived) const;
    QCoro::Task<InsightMemberStats> memberStats(QString projectId, bool archived) const;
    QCoro::Task<QList<MemberLoad>> tasksByMembers(QString projectId, bool archived) const;
    QCoro::Task<QList<InsightTask>> memberTasks(QString projectId, QString memberId, bool archived) const;
    QCoro::Task<QList<InsightTask>> completedLate(QString projectId, bool archived) const;
    QCoro::Task<QList<InsightTask>> completedEarly(QString projectId, bool archived) const;
    QCoro::Task<QList<InsightTask>> overloggedTasks(QString projectId, bool archived) const;
    QCoro::Task<QList<InsightTask>> overdueTasks(QString projectId, bool archived) const;

    // One task object of any insights task list.
    static InsightTask readTask(const JsonValue& json);
    // A breakdown element: the count from "y" (status) or the first element of "data" (priority).
    static BreakdownItem readBreakdownItem(const JsonValue& json, bool priority);
    static MemberLoad readMemberLoad(const JsonValue& json);
    static InsightMemberStats readMemberStats(const JsonValue& body);
    static DeadlineSummary readDeadline(const JsonValue& body);

private:
    QCoro::Task<QList<InsightTask>> taskList(const char* word, QString projectId, bool archived) const;

    std::shared_ptr<HttpClient> client_;
};

}  // namespace tallowen
