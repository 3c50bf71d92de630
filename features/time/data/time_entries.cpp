/*
 * Reads the time-entries replies into records, group by group and row by row. Each `fromJson`
 * checks that it was given a map, fills a plain fields struct and moves it into the finished
 * record; a group reads its rows and a row its members the same way. The small helpers decide what
 * a missing or wrongly typed value becomes: none, an empty text, false or 0.
 */
#include "features/time/data/time_entries.h"

#include <algorithm>
#include <limits>

#include "core/json/record_json.h"

namespace tallowen {

using record_json::textFormOf;

namespace {

// A text, or none for anything else.
std::optional<QString> textOrNone(const JsonValue& value) {
    // Numbers are not converted: 12 gives none here, while `entryTextOrEmpty` would give its text
    // form.
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// The text form; "" for null or missing.
QString entryTextOrEmpty(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : textFormOf(value);
}

// Only a JSON true counts; 1 and "true" read as false.
bool isTrue(const JsonValue& value) {
    return value.isBool() && value.toBool();
}

}  // namespace

// Goes through the text form, so 90 and "90" both give 90. Text that is not a whole number, such
// as "12.5", gives 0.
int timeEntriesInt(const JsonValue& value) {
    if (value.isNullOrAbsent()) return 0;
    bool ok = false;
    const qint64 number = textFormOf(value).toLongLong(&ok);
    if (!ok) return 0;
    // Clamped while still 64 bits wide, as the cast alone could change the value: 3000000000
    // becomes 2147483647.
    return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TimeEntryMember TimeEntryMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimeEntryMemberFields f;
    f.avatarUrl = textOrNone(json["avatar_url"]);
    const JsonValue name = json["name"];
    // "user_name" is used only when "name" is null or missing; an empty "name" counts as present.
    f.name = !name.isNullOrAbsent() ? textFormOf(name) : entryTextOrEmpty(json["user_name"]);
    return TimeEntryMember(std::move(f));
}

TimeEntryRow TimeEntryRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimeEntryRowFields f;
    f.id = textFormOf(json["id"]);
    f.taskId = textFormOf(json["task_id"]);
    f.taskName = entryTextOrEmpty(json["task_name"]);
    f.projectId = entryTextOrEmpty(json["project_id"]);
    f.projectName = entryTextOrEmpty(json["project_name"]);
    f.projectColor = textOrNone(json["project_color"]);
    f.userId = textOrNone(json["user_id"]);
    f.userName = textOrNone(json["user_name"]);
    f.avatarUrl = textOrNone(json["avatar_url"]);
    const JsonValue members = json["members"];
    if (members.isArray()) {
        for (const JsonValue member : members.items()) {
            // Elements that are not objects are skipped before `fromJson`, whose map check they
            // would not meet. A "members" that is no array leaves the list empty.
            if (member.isObject()) f.members.push_back(TimeEntryMember::fromJson(member));
        }
    }
    f.billable = isTrue(json["billable"]);
    f.description = textOrNone(json["description"]);
    f.seconds = timeEntriesInt(json["time_spent"]);
    // Keeps what stands before the first 'T', the date part of an ISO timestamp; a text without
    // 'T' stays whole.
    if (const std::optional<QString> due = textOrNone(json["due_date"])) f.dueDate = due->section(u'T', 0, 0);
    f.createdAt = textOrNone(json["created_at"]);
    f.statusName = textOrNone(json["status_name"]);
    f.statusColor = textOrNone(json["status_color"]);
    f.priorityName = textOrNone(json["priority_name"]);
    f.priorityColor = textOrNone(json["priority_color"]);
    f.isDone = isTrue(json["is_done"]);
    return TimeEntryRow(std::move(f));
}

TimeEntryGroup TimeEntryGroup::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimeEntryGroupFields f;
    f.key = textFormOf(json["group_key"]);
    f.label = textOrNone(json["group_label"]);
    f.avatarUrl = textOrNone(json["group_avatar_url"]);
    f.color = textOrNone(json["group_color"]);
    // The totals and the count are the service's own figures, not computed from the rows below, so
    // a skipped row does not change them.
    f.subtotal = timeEntriesInt(json["subtotal"]);
    f.entryCount = timeEntriesInt(json["entry_count"]);
    f.billableTime = timeEntriesInt(json["billable_time"]);
    f.nonBillableTime = timeEntriesInt(json["non_billable_time"]);
    const JsonValue entries = json["entries"];
    if (entries.isArray()) {
        for (const JsonValue entry : entries.items()) {
            if (entry.isObject()) f.entries.push_back(TimeEntryRow::fromJson(entry));
        }
    }
    return TimeEntryGroup(std::move(f));
}

}  // namespace tallowen
