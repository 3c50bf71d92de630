#pragma once
// The records of the team planner: the planned tasks of a date range, the team's members with their
// projects, the projects of the timeline, daily capacity and the team's working week; the key of a
// planner view and the pure functions that lay tasks out on days.
#include <QDate>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "core/utils/ordered_set.h"

namespace tallowen {

class JsonValue;

// The weekday wire names, 1 = "monday" to 7 = "sunday".
QString weekdayWireName(int weekday);
// Monday to Friday: the working days when none are given.
QSet<int> defaultWorkingDays();

// A date range and optional filters; the sets compare and hash as sets, their order is the request's.
struct PlannerQuery {
    QString firstDay;  // "yyyy-MM-dd"
    QString lastDay;
    TextSet projectIds;
    TextSet memberIds;

    // "startDate", "endDate", then "projectId" and "memberId" when their sets are not empty.
    QList<std::pair<QString, QString>> params() const;

    bool operator==(const PlannerQuery&) const = default;
    friend size_t qHash(const PlannerQuery& q, size_t seed = 0) {
        return qHashMulti(seed, q.firstDay, q.lastDay, q.projectIds, q.memberIds);
    }
};

struct PlannerTask {
    QString id;
    QString name;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> parentTaskId;
    std::optional<QString> parentTaskName;
    std::optional<QString> start;  // "yyyy-MM-dd"
    std::optional<QString> end;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    bool isDone = false;
    TextSet assigneeIds;
    double totalMinutes = 0;

    static PlannerTask fromJson(const JsonValue& json);
    bool operator==(const PlannerTask&) const = default;
};

struct PlannerMemberProject {
    QString id;
    QString name;
    std::optional<QString> color;
    bool operator==(const PlannerMemberProject&) const = default;
};

struct PlannerMember {
    QString id;  // the team-member id
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    QList<PlannerMemberProject> projects;

    static PlannerMember fromJson(const JsonValue& json);
    bool operator==(const PlannerMember&) const = default;
};

struct TimelineProject {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> statusId;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityId;
    std::optional<QString> priorityName;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> clientId;
    std::optional<QString> clientName;
    int todo = 0;
    int doing = 0;
    int done = 0;
    int total = 0;

    static TimelineProject fromJson(const JsonValue& json);
    bool operator==(const TimelineProject&) const = default;
};

struct DayCapacity {
    double hours = 0;
    bool isHoliday = false;
    bool isTimeOff = false;
    bool operator==(const DayCapacity&) const = default;
};

// Capacity by "<team member id>_<day>", keys in the order they first appeared in the reply.
struct PlannerCapacity {
    QList<QString> keys;
    QHash<QString, DayCapacity> days;

    static QString keyOf(const QString& memberId, const QString& day) { return memberId + u'_' + day; }
    std::optional<DayCapacity> find(const QString& memberId, const QString& day) const;
    // Reads the reply's list of members with their "daily_capacity"; days without a date are left out.
    static PlannerCapacity fromJson(const std::vector<JsonValue>& members);
    bool operator==(const PlannerCapacity&) const = default;
};

struct PlannerSettings {
    double hoursPerDay = 8;
    QSet<int> workingDays = defaultWorkingDays();

    // Unknown day names are skipped; without any known one, Monday to Friday.
    static PlannerSettings fromJson(const JsonValue& json);
    // The weekday names in ascending order.
    QList<QString> workingDayNames() const;
    bool operator==(const PlannerSettings&) const = default;
};

// The hours a task takes on `day`: its minutes spread evenly over its working days; 0 on a day that is no
// working day or for a task without both dates. Does not check that the day lies within the task.
double plannerHoursOn(const PlannerTask& task, QDate day, const QSet<int>& workingDays);
// Whether the task occupies the member on that working day (its dates compared as texts).
bool plannerTaskOn(const PlannerTask& task, const QString& memberId, const QString& dayText, QDate day,
                   const QSet<int>& workingDays);
// The day text n calendar days later (n may be negative); the year is written with 4 digits. None for a
// text that is no calendar date, or a result outside the years 1 to 9999: nothing to send.
std::optional<QString> plannerShiftDay(const QString& dayText, int n);

}  // namespace tallowen
