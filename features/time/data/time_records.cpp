/*
 * Reads the records of the time API from JSON, writes them back, and derives the values that hang
 * on their timestamps. Each fromJson() checks the shape of the value, fills a plain fields struct
 * key by key and moves it into the record; the matching toJson() writes the same fields under the
 * same keys, so the two have to change together. The methods on timers take the moment from their
 * caller and read no clock. Nothing is kept between calls.
 */
#include "features/time/data/time_records.h"

#include "core/json/iso_date.h"
#include "core/json/record_json.h"

namespace tallowen {

QDateTime TimeLog::end() const {
    // Derived anew at each call, so it cannot drift from the two fields behind it. A log created
    // at 23:50 with timeSpent 1200 ends at 00:10 on the following day.
    return (*this)->createdAt.addSecs((*this)->timeSpent);
}

TimeLog TimeLog::fromJson(const JsonValue& json) {
    // The shape is checked before the first key is looked up, since the lookups below count on a
    // map.
    record_json::requireMap(json);
    TimeLogFields f;
    f.id = json["id"].toString();
    f.createdAt = json["created_at"].toDateTime();
    f.timeSpent = record_json::looseInt(json["time_spent"]);
    f.description = json["description"].toOptionalString();
    f.userId = json["user_id"].toOptionalString();
    // A plain string with a fallback: an absent name becomes an empty one, and toJson() then
    // writes it as such. The optional fields around it stay unset instead, and so keep "not given"
    // apart from "empty".
    f.userName = json["user_name"].toStringOr(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.loggedByTimer = json["logged_by_timer"].toBoolOr(false);
    return TimeLog(std::move(f));
}

JsonObjectWriter TimeLog::toJson() const {
    // The first star gives the record, the second its fields struct.
    const TimeLogFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("created_at", f.createdAt).set("time_spent", f.timeSpent);
    json.setOptional("description", f.description)
        .setOptional("user_id", f.userId)
        .set("user_name", f.userName);
    json.setOptional("avatar_url", f.avatarUrl).set("logged_by_timer", f.loggedByTimer);
    return json;
}

RunningTimer RunningTimer::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    RunningTimerFields f;
    f.taskId = json["task_id"].toString();
    f.startTime = json["start_time"].toDateTime();
    f.taskName = json["task_name"].toStringOr(QString());
    f.projectId = json["project_id"].toOptionalString();
    f.projectName = json["project_name"].toStringOr(QString());
    f.parentTaskId = json["parent_task_id"].toOptionalString();
    f.parentTaskName = json["parent_task_name"].toOptionalString();
    f.totalTimeLogged = record_json::looseInt(json["total_time_logged"]);
    return RunningTimer(std::move(f));
}

JsonObjectWriter RunningTimer::toJson() const {
    const RunningTimerFields& f = **this;
    JsonObjectWriter json;
    json.set("task_id", f.taskId).set("start_time", f.startTime).set("task_name", f.taskName);
    json.setOptional("project_id", f.projectId).set("project_name", f.projectName);
    json.setOptional("parent_task_id", f.parentTaskId).setOptional("parent_task_name", f.parentTaskName);
    json.set("total_time_logged", f.totalTimeLogged);
    return json;
}

std::chrono::milliseconds RunningTimer::elapsed(const QDateTime& at) const {
    // The difference is signed. A start of 10:00:00.000 seen at 10:00:02.500 gives 2500 ms; seen
    // at 09:59:59.000 it gives -1000, which becomes 0. Qt also returns 0 when either time is
    // invalid.
    const qint64 ms = (*this)->startTime.msecsTo(at);
    return std::chrono::milliseconds(ms > 0 ? ms : 0);
}

RunningTimer RunningTimer::startedAt(const QDateTime& start) const {
    // Works on a copy: this timer keeps its start, and the result keeps the task, the project and
    // the total logged.
    return copyWith([&](RunningTimerFields& f) { f.startTime = start; });
}

RecentTimeLog RecentTimeLog::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    RecentTimeLogFields f;
    f.id = json["id"].toString();
    f.taskId = json["task_id"].toString();
    f.taskName = json["task_name"].toStringOr(QString());
    // Read as a required string here, while RunningTimer takes the same key as optional.
    f.projectId = json["project_id"].toString();
    f.projectName = json["project_name"].toStringOr(QString());
    f.projectColor = json["project_color"].toOptionalString();
    f.parentTaskName = json["parent_task_name"].toOptionalString();
    f.billable = json["billable"].toBoolOr(false);
    f.description = json["description"].toOptionalString();
    f.createdAt = json["created_at"].toDateTime();
    f.timeSpent = record_json::looseInt(json["time_spent"]);
    f.statusName = json["status_name"].toOptionalString();
    f.statusColor = json["status_color"].toOptionalString();
    f.priorityName = json["priority_name"].toOptionalString();
    f.priorityColor = json["priority_color"].toOptionalString();
    return RecentTimeLog(std::move(f));
}

JsonObjectWriter RecentTimeLog::toJson() const {
    const RecentTimeLogFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("task_id", f.taskId).set("task_name", f.taskName).set("project_id", f.projectId);
    json.set("project_name", f.projectName).setOptional("project_color", f.projectColor);
    json.setOptional("parent_task_name", f.parentTaskName).set("billable", f.billable);
    json.setOptional("description", f.description)
        .set("created_at", f.createdAt)
        .set("time_spent", f.timeSpent);
    json.setOptional("status_name", f.statusName).setOptional("status_color", f.statusColor);
    json.setOptional("priority_name", f.priorityName).setOptional("priority_color", f.priorityColor);
    return json;
}

MyTimeSummary MyTimeSummary::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    MyTimeSummaryFields f;
    // Each figure is read by itself. The totals are not summed from their billable and
    // non-billable parts, so nothing here makes them add up.
    f.todayTotal = record_json::looseInt(json["today_total"]);
    f.todayBillable = record_json::looseInt(json["today_billable"]);
    f.todayNonBillable = record_json::looseInt(json["today_non_billable"]);
    f.weekTotal = record_json::looseInt(json["week_total"]);
    f.weekBillable = record_json::looseInt(json["week_billable"]);
    f.weekNonBillable = record_json::looseInt(json["week_non_billable"]);
    return MyTimeSummary(std::move(f));
}

JsonObjectWriter MyTimeSummary::toJson() const {
    const MyTimeSummaryFields& f = **this;
    JsonObjectWriter json;
    json.set("today_total", f.todayTotal).set("today_billable", f.todayBillable);
    json.set("today_non_billable", f.todayNonBillable).set("week_total", f.weekTotal);
    json.set("week_billable", f.weekBillable).set("week_non_billable", f.weekNonBillable);
    return json;
}

std::optional<QDate> calendarDateOf(const QString& text) {
    // The view given to the parser borrows these bytes, so they are held in a local that outlives
    // the call.
    const QByteArray utf8 = text.toUtf8();
    const std::optional<IsoDateTimeParts> parts =
        parseIsoParts(std::string_view(utf8.constData(), utf8.size()));
    if (!parts) return std::nullopt;
    // The time and the offset play no part: "2024-03-05T23:30:00Z" gives 5 March even where the
    // local day is already the 6th.
    return parts->date;
}

}  // namespace tallowen
