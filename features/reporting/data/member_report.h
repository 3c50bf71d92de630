#pragma once
// The member panel's data: one member over one report period, with the records of its calls.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/projects_report.h"

namespace tallowen {

class JsonValue;

// The tasks tab's filter; it never goes to the service.
enum class MemberTaskFilter { all, completed, ongoing, overdue };

// One member in one period: keys the panel's values. The period is a members query on page 1 of 10,
// ascending, without search, so the page, sort and search of the page that opened the panel never re-key
// the panel's data.
struct MemberReportKey {
    MembersReportQuery period;
    std::optional<QString> teamId;
    QString teamMemberId;

    // The key of `memberId` for the archived switch and period of `query`.
    static MemberReportKey of(const QString& memberId, const std::optional<QString>& teamId,
                              const MembersReportQuery& query);

    bool operator==(const MemberReportKey&) const = default;
    friend size_t qHash(const MemberReportKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.period, key.teamId.value_or(QString()), key.teamId.has_value(), key.teamMemberId);
    }
};

struct ReportSliceFields {
    std::optional<QString> color;  // a hex colour
    int count = 0;
    QString name;  // a wire name ("todo", "high") or free text

    bool operator==(const ReportSliceFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("color", color), visit("count", count), visit("name", name);
    }
};

// One slice of a distribution doughnut.
class ReportSlice : public Record<ReportSlice, ReportSliceFields> {
public:
    static constexpr const char* kTypeName = "ReportSlice";
    using Record::Record;

    static ReportSlice fromJson(const JsonValue& json);
    // The slices of a value that must be a map or null: its "chart" read as a list of maps.
    static QList<ReportSlice> slicesOf(const JsonValue& value);
};

struct MemberOverviewFields {
    int assigned = 0;
    QList<ReportSlice> byPriority;
    QList<ReportSlice> byProject;
    QList<ReportSlice> byStatus;
    int completed = 0;
    QString logged;  // formatted by the service
    int ongoing = 0;
    int overdue = 0;
    int projects = 0;
    int statusTotal = 0;  // shown in the middle of all three doughnuts
    int totalTasks = 0;

    bool operator==(const MemberOverviewFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("assigned", assigned), visit("byPriority", byPriority), visit("byProject", byProject);
        visit("byStatus", byStatus), visit("completed", completed), visit("logged", logged);
        visit("ongoing", ongoing), visit("overdue", overdue), visit("projects", projects);
        visit("statusTotal", statusTotal), visit("totalTasks", totalTasks);
    }
};

// A member's figures in a period. Given by GET /api/v1/reporting/overview/member/info.
class MemberOverview : public Record<MemberOverview, MemberOverviewFields> {
public:
    static constexpr const char* kTypeName = "MemberOverview";
    using Record::Record;

    static MemberOverview fromJson(const JsonValue& json);
};

struct MemberTaskRowFields {
    std::optional<QString> completed;  // "yyyy-MM-dd"
    int daysOverdue = 0;
    std::optional<QString> due;
    std::optional<QString> estimated;  // formatted by the service
    QString id;
    std::optional<QString> logged;
    QString name;
    std::optional<QString> overlogged;
    std::optional<QString> priorityColor;
    std::optional<QString> priorityName;
    QString projectId;
    std::optional<QString> projectName;
    std::optional<QString> statusColor;
    std::optional<QString> statusName;

    bool operator==(const MemberTaskRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("completed", completed), visit("daysOverdue", daysOverdue), visit("due", due);
        visit("estimated", estimated), visit("id", id), visit("logged", logged), visit("name", name);
        visit("overlogged", overlogged), visit("priorityColor", priorityColor), visit("priorityName", priorityName);
        visit("projectId", projectId), visit("projectName", projectName), visit("statusColor", statusColor);
        visit("statusName", statusName);
    }
};

// One row of a member's task table.
class MemberTaskRow : public Record<MemberTaskRow, MemberTaskRowFields> {
public:
    static constexpr const char* kTypeName = "MemberTaskRow";
    using Record::Record;

    static MemberTaskRow fromJson(const JsonValue& json);
};

// The entries of one day, in reply order.
template <class Entry>
struct ReportDay {
    QString day;  // normally "yyyy-MM-dd"
    QList<Entry> items;

    bool operator==(const ReportDay&) const = default;
};

struct ActivityValueFields {
    std::optional<QString> color;
    std::optional<QString> name;

    bool operator==(const ActivityValueFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("color", color), visit("name", name);
    }
};

class ActivityValue : public Record<ActivityValue, ActivityValueFields> {
public:
    static constexpr const char* kTypeName = "ActivityValue";
    using Record::Record;
};

struct MemberActivityEntryFields {
    QString attribute;  // "status", "priority", "phase", "start_date", "end_date", "name", "description", ...
    ActivityValue from;
    QString projectId;
    std::optional<QString> projectName;
    QString taskId;
    std::optional<QString> taskKey;
    std::optional<QString> taskName;
    ActivityValue to;

    bool operator==(const MemberActivityEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("attribute", attribute), visit("from", from), visit("projectId", projectId);
        visit("projectName", projectName), visit("taskId", taskId), visit("taskKey", taskKey);
        visit("taskName", taskName), visit("to", to);
    }
};

// One change the member made to a task.
class MemberActivityEntry : public Record<MemberActivityEntry, MemberActivityEntryFields> {
public:
    static constexpr const char* kTypeName = "MemberActivityEntry";
    using Record::Record;

    // The old and new values come from "previous_<attribute>"/"next_<attribute>" maps for a status,
    // priority or phase, else (and when those are no maps) from the texts "previous" and "current".
    static MemberActivityEntry fromJson(const JsonValue& json);
};

struct MemberTimeLogEntryFields {
    QString projectId;
    std::optional<QString> projectName;
    QString taskId;
    std::optional<QString> taskKey;
    std::optional<QString> taskName;
    QString time;  // formatted by the service

    bool operator==(const MemberTimeLogEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("projectId", projectId), visit("projectName", projectName), visit("taskId", taskId);
        visit("taskKey", taskKey), visit("taskName", taskName), visit("time", time);
    }
};

// One time the member logged on a task.
class MemberTimeLogEntry : public Record<MemberTimeLogEntry, MemberTimeLogEntryFields> {
public:
    static constexpr const char* kTypeName = "MemberTimeLogEntry";
    using Record::Record;

    static MemberTimeLogEntry fromJson(const JsonValue& json);
};

using MemberActivityDay = ReportDay<MemberActivityEntry>;
using MemberTimeLogDay = ReportDay<MemberTimeLogEntry>;

// The service's day groups ({"log_day", "logs"}): days without logs dropped, each day as its
// "yyyy-MM-dd" part (or the text as it stands when shorter), newest first.
QList<MemberActivityDay> memberActivityDays(const std::vector<JsonValue>& groups);
QList<MemberTimeLogDay> memberTimeLogDays(const std::vector<JsonValue>& groups);

// The keys of the tasks and time-log values: a member in a period with the project chosen, and with the
// two billable flags.
struct MemberPeriodTasksKey {
    MemberReportKey member;
    std::optional<QString> projectId;

    bool operator==(const MemberPeriodTasksKey&) const = default;
    friend size_t qHash(const MemberPeriodTasksKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.member, key.projectId.value_or(QString()), key.projectId.has_value());
    }
};

struct MemberTimeLogsKey {
    MemberReportKey member;
    bool billable = true;
    bool nonBillable = true;

    bool operator==(const MemberTimeLogsKey&) const = default;
    friend size_t qHash(const MemberTimeLogsKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.member, key.billable, key.nonBillable);
    }
};

}  // namespace tallowen
