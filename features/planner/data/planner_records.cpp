/*
 * Builds the planner's records from JSON and does the day arithmetic on them. Records keep their
 * dates as text, which is parsed when days are counted or shifted and compared directly when a
 * task is tested against a day. Weekdays are Qt's numbers, 1 for Monday to 7 for Sunday, and are
 * turned into names just for the service. The hours and shifting functions here also serve the
 * workload table, so a change to them shows there too.
 */
#include "features/planner/data/planner_records.h"

#include <algorithm>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// Weekday n stands at index n - 1, so the order matters. The names are lower case because settings
// are lowered before they are compared with them.
constexpr const char* kWeekdays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

QString joined(const TextSet& ids) {
    return QStringList(QList<QString>(ids.begin(), ids.end())).join(u',');
}

// A "yyyy-MM-dd" text as a calendar date (years below 1000 included).
QDate dayOf(const QString& text) {
    const QStringList parts = text.split(u'-');
    // A text with a time after the day fails as well, since its third part is not a number.
    // Padding is not required: "2024-3-5" is read.
    if (parts.size() != 3) return {};
    bool y = false;
    bool m = false;
    bool d = false;
    const QDate date(parts[0].toInt(&y), parts[1].toInt(&m), parts[2].toInt(&d));
    return y && m && d ? date : QDate();
}

}  // namespace

QString weekdayWireName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? QLatin1String(kWeekdays[weekday - 1]) : QString();
}

QSet<int> defaultWorkingDays() {
    return {1, 2, 3, 4, 5};
}

QList<std::pair<QString, QString>> PlannerQuery::params() const {
    QList<std::pair<QString, QString>> out{{QStringLiteral("startDate"), firstDay},
                                           {QStringLiteral("endDate"), lastDay}};
    // An empty filter is left out instead of being sent as an empty value. Several ids share one
    // parameter, as in "p1,p2".
    if (!projectIds.isEmpty()) out.push_back({QStringLiteral("projectId"), joined(projectIds)});
    if (!memberIds.isEmpty()) out.push_back({QStringLiteral("memberId"), joined(memberIds)});
    return out;
}

PlannerTask PlannerTask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    PlannerTask task;
    task.id = planning_json::idText(json["id"]);
    task.name = planning_json::nameText(json["name"]);
    task.projectId = planning_json::idText(json["project_id"]);
    task.projectName = planning_json::nameText(json["project_name"]);
    task.projectColor = planning_json::optionalText(json["project_color"]);
    task.parentTaskId = planning_json::optionalText(json["parent_task_id"]);
    task.parentTaskName = planning_json::optionalText(json["parent_task_name"]);
    task.start = planning_json::dayPrefix(json["start_date"]);
    task.end = planning_json::dayPrefix(json["end_date"]);
    task.statusName = planning_json::optionalText(json["status_name"]);
    task.statusColor = planning_json::optionalText(json["status_color"]);
    // Either flag is enough to make the task done.
    task.isDone = planning_json::flag(json["done"]) || planning_json::flag(json["is_done_status"]);
    // Collected as a set, so an assignee listed twice is booked once.
    for (const JsonValue& assignee : planning_json::list(json["assignees"]))
        task.assigneeIds.insert(planning_json::idText(assignee["id"]));
    task.totalMinutes = planning_json::number(json["total_minutes"]);
    return task;
}

PlannerMember PlannerMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    PlannerMember member;
    const JsonValue teamMemberId = json["team_member_id"];
    // The team member id goes first because PlannerCapacity keys its days by it; with another id,
    // find would miss the member's capacity.
    member.id = planning_json::idText(teamMemberId.isNullOrAbsent() ? json["id"] : teamMemberId);
    const JsonValue name = json["name"];
    // The email stands in for a null or absent name, not for an empty one.
    member.name =
        name.isNullOrAbsent() ? planning_json::nameText(json["email"]) : planning_json::idText(name);
    member.email = planning_json::nameText(json["email"]);
    member.avatarUrl = planning_json::optionalText(json["avatar_url"]);
    for (const JsonValue& project : planning_json::list(json["projects"])) {
        member.projects.push_back(
            PlannerMemberProject{.id = planning_json::idText(project["id"]),
                                 .name = planning_json::nameText(project["name"]),
                                 .color = planning_json::optionalText(project["color_code"])});
    }
    return member;
}

TimelineProject TimelineProject::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new field has to be added at the matching place.
    return TimelineProject{.id = planning_json::idText(json["id"]),
                           .name = planning_json::nameText(json["name"]),
                           .color = planning_json::optionalText(json["color_code"]),
                           .start = planning_json::dayPrefix(json["start_date"]),
                           .end = planning_json::dayPrefix(json["end_date"]),
                           .statusId = planning_json::optionalText(json["status_id"]),
                           .statusName = planning_json::optionalText(json["status_name"]),
                           .statusColor = planning_json::optionalText(json["status_color"]),
                           .priorityId = planning_json::optionalText(json["priority_id"]),
                           .priorityName = planning_json::optionalText(json["priority_name"]),
                           .categoryId = planning_json::optionalText(json["category_id"]),
                           .categoryName = planning_json::optionalText(json["category_name"]),
                           .clientId = planning_json::optionalText(json["client_id"]),
                           .clientName = planning_json::optionalText(json["client_name"]),
                           .todo = planning_json::count(json["todo_count"]),
                           .doing = planning_json::count(json["doing_count"]),
                           .done = planning_json::count(json["done_count"]),
                           .total = planning_json::count(json["total_tasks"])};
}

std::optional<DayCapacity> PlannerCapacity::find(const QString& memberId, const QString& day) const {
    const auto it = days.constFind(keyOf(memberId, day));
    // No record is different from a record of 0 hours: the workload table falls back to the
    // working week for the first and takes the second as it is.
    if (it == days.cend()) return std::nullopt;
    return *it;
}

PlannerCapacity PlannerCapacity::fromJson(const std::vector<JsonValue>& members) {
    PlannerCapacity capacity;
    for (const JsonValue& member : members) {
        const QString memberId = planning_json::idText(member["team_member_id"]);
        for (const JsonValue& day : planning_json::list(member["daily_capacity"])) {
            const std::optional<QString> date = planning_json::dayPrefix(day["date"]);
            // Without a date there is no key to store the day under.
            if (!date) continue;
            const QString key = keyOf(memberId, *date);
            // Must come before the insert, which would make the key present. `keys` thus lists
            // each key once, in order of arrival, while a repeated day replaces the earlier
            // record: 8 hours and then 4 for one date leave one key with 4 hours.
            if (!capacity.days.contains(key)) capacity.keys.push_back(key);
            capacity.days.insert(key, DayCapacity{.hours = planning_json::number(day["working_hours"]),
                                                  .isHoliday = planning_json::flag(day["is_holiday"]),
                                                  .isTimeOff = planning_json::flag(day["is_time_off"])});
        }
    }
    return capacity;
}

PlannerSettings PlannerSettings::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    PlannerSettings settings;
    // Starts from nothing so that days the service does not name are not kept from the defaults.
    settings.workingDays.clear();
    const JsonValue days = json["workingDays"];
    if (!days.isNullOrAbsent()) {
        for (const JsonValue day : days.items()) {  // throws for a value that is not a list
            const QString name = record_json::textFormOf(day).toLower();
            for (int n = 1; n <= 7; ++n) {
                // Names that match no weekday are ignored.
                if (name == QLatin1String(kWeekdays[n - 1])) settings.workingDays.insert(n);
            }
        }
    }
    // Covers a missing or empty list as well as one with no known name, so settings read here have
    // at least one working day.
    if (settings.workingDays.isEmpty()) settings.workingDays = defaultWorkingDays();
    settings.hoursPerDay = planning_json::number(json["workingHours"], 8);
    return settings;
}

QList<QString> PlannerSettings::workingDayNames() const {
    QList<int> days(workingDays.begin(), workingDays.end());
    // A QSet has no fixed order; sorting turns {7, 1, 2} into monday, tuesday, sunday.
    std::sort(days.begin(), days.end());
    QList<QString> names;
    for (const int day : days) {
        if (day >= 1 && day <= 7) names << weekdayWireName(day);
    }
    return names;
}

// Gives one working day's equal share of the task's hours. It does not test whether `day` lies
// between start and end, so the caller has to.
double plannerHoursOn(const PlannerTask& task, QDate day, const QSet<int>& workingDays) {
    if (!task.start || !task.end) return 0;
    if (!workingDays.contains(day.dayOfWeek())) return 0;
    const QDate start = dayOf(*task.start);
    const QDate end = dayOf(*task.end);
    // The working days from start to end: whole weeks hold each working weekday once, and the days left
    // over (fewer than seven) are counted one by one, so a task of many years costs no more than one of days.
    qint64 days = 0;
    if (start.isValid() && end.isValid() && start <= end) {
        // Both ends count, so a task that starts and ends on one day spans 1.
        const qint64 span = start.daysTo(end) + 1;
        int perWeek = 0;
        for (int weekday = 1; weekday <= 7; ++weekday) {
            if (workingDays.contains(weekday)) ++perWeek;
        }
        // With Monday to Friday as working days, a span of 13 days from a Wednesday has one whole
        // week, giving 5. The six days left over, Wednesday to Monday, add 4, so 540 minutes over
        // 9 days come to 1 hour a day.
        days = span / 7 * perWeek;
        const int firstWeekday = start.dayOfWeek();
        for (qint64 i = 0; i < span % 7; ++i) {
            // Whole weeks do not change the weekday, so the days left over can be counted from the
            // start's weekday. The modulo wraps past Sunday: from Saturday (6), i = 2 gives 1,
            // Monday.
            if (workingDays.contains(int((firstWeekday - 1 + i) % 7) + 1)) ++days;
        }
    }
    // No counted days, as with reversed or unreadable dates, would divide by zero; the day then
    // takes the task's full hours.
    return task.totalMinutes / 60 / double(days == 0 ? 1 : days);
}

bool plannerTaskOn(const PlannerTask& task, const QString& memberId, const QString& dayText, QDate day,
                   const QSet<int>& workingDays) {
    if (!workingDays.contains(day.dayOfWeek())) return false;
    if (!task.assigneeIds.contains(memberId)) return false;
    if (!task.start || !task.end) return false;
    // Texts of the form "yyyy-MM-dd" sort in date order, so no parsing is needed. Both ends are
    // included, and `dayText` must name the same day as `day`.
    return *task.start <= dayText && dayText <= *task.end;
}

std::optional<QString> plannerShiftDay(const QString& dayText, int n) {
    const QDate day = dayOf(dayText);
    if (!day.isValid()) return std::nullopt;
    const QDate date = day.addDays(n);
    // The result must fit a four-digit year. A refusal here makes workloadDropDates give no dates.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return std::nullopt;
    // Zero padding keeps the fixed width that text comparison relies on. "2024-02-28" moved by 2
    // becomes "2024-03-01", as that February has 29 days.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace tallowen
