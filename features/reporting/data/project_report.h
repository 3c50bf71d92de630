#pragma once
// One project's report: its figures and distributions, its members with their task counts, its tasks in
// groups, and the keys of the values the project panel watches.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "features/reporting/data/member_report.h"

namespace tallowen {

class JsonValue;

// How the panel groups a project's tasks; on the wire the value's name.
enum class ProjectTaskGrouping { status, priority, phase };

QString fieldText(ProjectTaskGrouping grouping);

struct ProjectReportOverview {
    int all = 0;  // the project's tasks
    int allocatedHours = 0;
    QList<ReportSlice> byDue;
    QList<ReportSlice> byPriority;
    QList<ReportSlice> byStatus;
    int completed = 0;
    int incomplete = 0;
    int loggedHours = 0;
    int overdue = 0;
    bool operator==(const ProjectReportOverview&) const = default;

    // A "stats" or "by_status" that is neither a map nor missing, or a slice colour that is neither a text
    // nor null, fails the reading.
    static ProjectReportOverview fromJson(const JsonValue& json);
};

struct ProjectMemberStat {
    int completed = 0;
    int contribution = 0;  // a percentage
    QString id;
    int incomplete = 0;
    QString name;
    int overdue = 0;
    int progress = 0;  // a percentage
    int tasks = 0;
    QString teamMemberId;
    QString timeLogged;  // formatted by the service
    bool operator==(const ProjectMemberStat&) const = default;

    static ProjectMemberStat fromJson(const JsonValue& json);
};

struct ProjectTaskRow {
    std::optional<QString> completed;  // "yyyy-MM-dd"
    std::optional<QString> due;
    int estimatedMinutes = 0;
    QString id;
    bool isSubtask = false;
    int loggedSeconds = 0;
    QString name;
    int overdueDays = 0;
    std::optional<QString> overlogged;
    std::optional<QString> phase;
    std::optional<QString> priorityColor;
    std::optional<QString> priorityName;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;
    bool operator==(const ProjectTaskRow&) const = default;

    static ProjectTaskRow fromJson(const JsonValue& json);
};

struct ProjectTaskGroup {
    std::optional<QString> color;
    QString id;
    QString name;
    QList<ProjectTaskRow> tasks;
    bool operator==(const ProjectTaskGroup&) const = default;

    // A "color_code" that is neither a text nor null fails the reading.
    static ProjectTaskGroup fromJson(const JsonValue& json);
};

struct ProjectTasksKey {
    QString projectId;
    ProjectTaskGrouping grouping = ProjectTaskGrouping::status;
    bool operator==(const ProjectTasksKey&) const = default;
    friend size_t qHash(const ProjectTasksKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, int(key.grouping));
    }
};

struct ProjectMemberTasksKey {
    QString teamMemberId;
    QString projectId;
    bool operator==(const ProjectMemberTasksKey&) const = default;
    friend size_t qHash(const ProjectMemberTasksKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.teamMemberId, key.projectId);
    }
};

}  // namespace tallowen
