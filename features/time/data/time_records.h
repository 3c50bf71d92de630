#pragma once
// Logged time and running timers: the records of the time API. Amounts of time are whole seconds.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TimeLogFields {
    QString id;
    QDateTime createdAt;  // the start of the logged span
    int timeSpent = 0;    // seconds
    std::optional<QString> description;
    std::optional<QString> userId;
    QString userName;
    std::optional<QString> avatarUrl;
    bool loggedByTimer = false;

    bool operator==(const TimeLogFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("createdAt", createdAt), visit("timeSpent", timeSpent);
        visit("description", description), visit("userId", userId), visit("userName", userName);
        visit("avatarUrl", avatarUrl), visit("loggedByTimer", loggedByTimer);
    }
};

// One entry of time logged on a task. Given by GET /api/v1/task-time-log/task/{taskId} under "logs".
class TimeLog : public Record<TimeLog, TimeLogFields> {
public:
    static constexpr const char* kTypeName = "TimeLog";
    using Record::Record;

    // "id" and "created_at" (ISO-8601) are required; "time_spent" is a lenient integer.
    static TimeLog fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    std::chrono::seconds duration() const { return std::chrono::seconds((*this)->timeSpent); }
    // createdAt plus the duration.
    QDateTime end() const;
};

struct RunningTimerFields {
    QString taskId;
    QDateTime startTime;
    QString taskName;
    std::optional<QString> projectId;
    QString projectName;
    std::optional<QString> parentTaskId;  // set for a sub-task
    std::optional<QString> parentTaskName;
    int totalTimeLogged = 0;  // seconds

    bool operator==(const RunningTimerFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("taskId", taskId), visit("startTime", startTime), visit("taskName", taskName);
        visit("projectId", projectId), visit("projectName", projectName), visit("parentTaskId", parentTaskId);
        visit("parentTaskName", parentTaskName), visit("totalTimeLogged", totalTimeLogged);
    }
};

// A timer running on the service for the signed-in user. Given by GET /api/v1/task-time-log/running-timers;
// screens build one themselves to start a timer (start time now, total logged 0).
class RunningTimer : public Record<RunningTimer, RunningTimerFields> {
public:
    static constexpr const char* kTypeName = "RunningTimer";
    using Record::Record;

    // "task_id" and "start_time" (ISO-8601) are required; "total_time_logged" is a lenient integer.
    static RunningTimer fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    // The time since the start at `at`; zero when the start lies after it (clocks out of step).
    std::chrono::milliseconds elapsed(const QDateTime& at) const;
    RunningTimer startedAt(const QDateTime& start) const;
};

struct RecentTimeLogFields {
    QString id;
    QString taskId;
    QString taskName;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> parentTaskName;
    bool billable = false;
    std::optional<QString> description;
    QDateTime createdAt;
    int timeSpent = 0;  // seconds
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;

    bool operator==(const RecentTimeLogFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("taskId", taskId), visit("taskName", taskName), visit("projectId", projectId);
        visit("projectName", projectName), visit("projectColor", projectColor);
        visit("parentTaskName", parentTaskName), visit("billable", billable),
            visit("description", description);
        visit("createdAt", createdAt), visit("timeSpent", timeSpent), visit("statusName", statusName);
        visit("statusColor", statusColor), visit("priorityName", priorityName);
        visit("priorityColor", priorityColor);
    }
};

// One of the user's latest logs across projects. Given by GET /api/v1/task-time-log/recent-logs.
class RecentTimeLog : public Record<RecentTimeLog, RecentTimeLogFields> {
public:
    static constexpr const char* kTypeName = "RecentTimeLog";
    using Record::Record;

    // "id", "task_id", "project_id" and "created_at" are required.
    static RecentTimeLog fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct MyTimeSummaryFields {
    int todayTotal = 0;
    int todayBillable = 0;
    int todayNonBillable = 0;
    int weekTotal = 0;
    int weekBillable = 0;
    int weekNonBillable = 0;

    bool operator==(const MyTimeSummaryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("todayTotal", todayTotal), visit("todayBillable", todayBillable);
        visit("todayNonBillable", todayNonBillable), visit("weekTotal", weekTotal);
        visit("weekBillable", weekBillable), visit("weekNonBillable", weekNonBillable);
    }
};

// The user's totals in seconds. Given by GET /api/v1/task-time-log/my-summary; every value is lenient.
class MyTimeSummary : public Record<MyTimeSummary, MyTimeSummaryFields> {
public:
    static constexpr const char* kTypeName = "MyTimeSummary";
    using Record::Record;

    static MyTimeSummary fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// A day of the user's weekly breakdown.
struct WeekDayTime {
    QDate day;
    int billable = 0;     // seconds
    int nonBillable = 0;  // seconds

    bool operator==(const WeekDayTime&) const = default;
};

// A task the user can log time on.
struct LoggableTask {
    QString id;
    QString name;
    int taskNo = 0;
    std::optional<QDate> dueDate;

    bool operator==(const LoggableTask&) const = default;
};

// A task's time logs with the seconds logged on its sub-tasks.
struct TaskTimeLogs {
    QList<TimeLog> logs;
    int subtaskSeconds = 0;

    bool operator==(const TaskTimeLogs&) const = default;
};

// The calendar date a text names: "yyyy-MM-dd", or the date part of an ISO-8601 date-time as written; none
// for anything else.
std::optional<QDate> calendarDateOf(const QString& text);

}  // namespace tallowen
