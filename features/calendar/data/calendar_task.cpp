/*
 * Reads one JSON row into a CalendarTask and writes it back under the same keys. Reading fills a
 * plain field struct and wraps it in the record at the very end, so a value of the wrong type part
 * way leaves no half-read task.
 */
#include "features/calendar/data/calendar_task.h"

#include "core/json/record_json.h"

namespace tallowen {

CalendarTask CalendarTask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CalendarTaskFields f;
    f.id = json["id"].toString();
    // A missing name becomes an empty text, whereas the id above has no fallback.
    f.name = json["name"].toStringOr(QString());
    f.projectId = record_json::sharedText(json["project_id"]);
    f.projectName = record_json::sharedOptionalText(json["project_name"]);
    f.projectColor = record_json::sharedOptionalText(json["project_color"]);
    f.clientId = record_json::sharedOptionalText(json["client_id"]);
    f.clientName = record_json::sharedOptionalText(json["client_name"]);
    f.statusId = record_json::sharedOptionalText(json["status_id"]);
    f.statusName = record_json::sharedOptionalText(json["status_name"]);
    f.statusColor = record_json::sharedOptionalText(json["status_color"]);
    f.priorityName = record_json::sharedOptionalText(json["priority_name"]);
    f.priorityColor = record_json::sharedOptionalText(json["priority_color"]);
    f.endDate = json["end_date"].toOptionalDateTime();
    // The three flags are read independently and may contradict each other. `calendarStatusOf`
    // settles that by order: a row both doing and completed counts as done, one with no flag set
    // as to do.
    f.isTodo = json["is_todo"].toBoolOr(false);
    f.isDoing = json["is_doing"].toBoolOr(false);
    f.isCompleted = json["is_completed"].toBoolOr(false);
    const JsonValue assignees = json["assignees"];
    // Null or absent goes on to `readList`; a text or a map stops here, with a message that names
    // both accepted forms.
    if (!assignees.isNullOrAbsent() && !assignees.isArray()) assignees.failExpected("a list or null");
    f.assignees = record_json::readList<TaskMember>(assignees);
    return CalendarTask(std::move(f));
}

// A new field has to be added here, in `fromJson` and in `forEachField`; equality follows by
// itself.
JsonObjectWriter CalendarTask::toJson() const {
    const CalendarTaskFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("project_id", f.projectId);
    json.setOptional("project_name", f.projectName).setOptional("project_color", f.projectColor);
    json.setOptional("client_id", f.clientId).setOptional("client_name", f.clientName);
    json.setOptional("status_id", f.statusId).setOptional("status_name", f.statusName);
    json.setOptional("status_color", f.statusColor).setOptional("priority_name", f.priorityName);
    json.setOptional("priority_color", f.priorityColor).setOptional("end_date", f.endDate);
    json.set("is_todo", f.isTodo).set("is_doing", f.isDoing).set("is_completed", f.isCompleted);
    json.set("assignees", f.assignees);
    return json;
}

}  // namespace tallowen
