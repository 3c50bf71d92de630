#pragma once
// A task's recurring schedule: how often the task repeats and what each occurrence does. The task record
// carries only the schedule's id (TaskDetail::scheduleId).
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// How often; the wire text is the service's "schedule_type".
enum class RepeatType { daily, weekly, monthly, yearly, everyXDays, everyXWeeks, everyXMonths };
QString wireText(RepeatType type);
// Exact match (capitals included); anything else is daily.
RepeatType repeatTypeFromWire(const std::optional<QString>& text);
QString fieldText(RepeatType type);

// What an occurrence does; the wire text is the service's "recurring_mode".
enum class RecurringMode { createTask, changeStatus };
QString wireText(RecurringMode mode);
// Exact match; anything else is createTask.
RecurringMode recurringModeFromWire(const std::optional<QString>& text);
QString fieldText(RecurringMode mode);

struct RecurringScheduleFields {
    RepeatType type = RepeatType::daily;
    RecurringMode mode = RecurringMode::createTask;
    std::optional<QString> targetStatusId;  // the status an occurrence sets, in changeStatus mode
    QList<int> daysOfWeek;                  // weekly: 0 = Sunday to 6 = Saturday
    std::optional<int> dateOfMonth;         // monthly on a date
    std::optional<int> weekOfMonth;         // monthly on a weekday: 1 to 4, 5 for the last week
    std::optional<int> dayOfWeek;           // that weekday, 0 = Sunday
    int intervalDays = 1;
    int intervalWeeks = 1;
    int intervalMonths = 1;

    bool operator==(const RecurringScheduleFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("type", type), visit("mode", mode), visit("targetStatusId", targetStatusId);
        visit("daysOfWeek", daysOfWeek), visit("dateOfMonth", dateOfMonth), visit("weekOfMonth", weekOfMonth);
        visit("dayOfWeek", dayOfWeek), visit("intervalDays", intervalDays), visit("intervalWeeks", intervalWeeks);
        visit("intervalMonths", intervalMonths);
    }
};

// Given by GET /api/v1/task-recurring/{scheduleId}; saved by PUT to the same path with toBody. The default
// record (daily, a new task each time, intervals of 1) is what an empty reply reads as.
class RecurringSchedule : public Record<RecurringSchedule, RecurringScheduleFields> {
public:
    static constexpr const char* kTypeName = "RecurringSchedule";
    using Record::Record;

    // A monthly schedule repeats on a weekday of a week when it has no date but a week.
    bool onWeekday() const { return !(*this)->dateOfMonth && (*this)->weekOfMonth.has_value(); }

    // An absent value or one that is not a map reads as the default schedule. Fails (JsonError) when
    // "target_status_id" is neither a text nor null, or "days_of_week" neither a list nor null; texts that
    // name no value and numbers that do not read fall back to their defaults.
    static RecurringSchedule fromJson(const JsonValue& json);
    // The body of a save: "id" (the task's), the type, the mode, the target status (null unless the mode
    // changes the status), then only the keys of the type.
    JsonObjectWriter toBody(const QString& taskId) const;
};

}  // namespace tallowen
