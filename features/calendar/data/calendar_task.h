#pragma once
// A task of the calendar: one row of the date-range read of the Home service.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct CalendarTaskFields {
    QString id;
    QString name;
    QString projectId;
    std::optional<QString> projectName;
    std::optional<QString> projectColor;  // a hex colour
    std::optional<QString> clientId;
    std::optional<QString> clientName;
    std::optional<QString> statusId;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    std::optional<QDateTime> endDate;  // none: the task shows on no day
    bool isTodo = false;
    bool isDoing = false;
    bool isCompleted = false;
    QList<TaskMember> assignees;

    bool operator==(const CalendarTaskFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("projectId", projectId), visit("projectName", projectName);
        visit("projectColor", projectColor), visit("clientId", clientId), visit("clientName", clientName);
        visit("statusId", statusId), visit("statusName", statusName), visit("statusColor", statusColor);
        visit("priorityName", priorityName), visit("priorityColor", priorityColor), visit("endDate", endDate);
        visit("isTodo", isTodo), visit("isDoing", isDoing), visit("isCompleted", isCompleted);
        visit("assignees", assignees);
    }
};

// Given by GET /api/v1/home/tasks-by-date-range.
class CalendarTask : public Record<CalendarTask, CalendarTaskFields> {
public:
    static constexpr const char* kTypeName = "CalendarTask";
    using Record::Record;

    // "id" and "project_id" must be texts; every other key may be absent or null, else of its type
    // ("end_date" an ISO-8601 text, "assignees" a list of maps); anything else fails the reading.
    static CalendarTask fromJson(const JsonValue& json);
    // The same seventeen keys in the same order.
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
