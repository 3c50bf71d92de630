#include "features/tasks/data/recurring_schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/json/record_json.h"

namespace tallowen {

namespace {

struct RepeatWire {
    RepeatType type;
    const char* text;
};
constexpr RepeatWire kRepeatTypes[] = {
    {RepeatType::daily, "daily"},
    {RepeatType::weekly, "weekly"},
    {RepeatType::monthly, "monthly"},
    {RepeatType::yearly, "yearly"},
    {RepeatType::everyXDays, "every_x_days"},
    {RepeatType::everyXWeeks, "every_x_weeks"},
    {RepeatType::everyXMonths, "every_x_months"},
};

std::optional<QString> optionalRuleText(const JsonValue& value) {
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

int truncated(double value) {
    if (std::isnan(value)) return 0;
    const double clamped =
        std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return static_cast<int>(clamped);
}

// A number truncated, a text parsed as an integer; anything else (or a text that does not parse) is none.
std::optional<int> looseInteger(const JsonValue& value) {
    if (value.isNumber()) return truncated(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        if (ok) return parsed;
    }
    return std::nullopt;
}

}  // namespace

QString wireText(RepeatType type) {
    return QLatin1String(kRepeatTypes[static_cast<int>(type)].text);
}

RepeatType repeatTypeFromWire(const std::optional<QString>& text) {
    if (text) {
        for (const RepeatWire& entry : kRepeatTypes) {
            if (*text == QLatin1String(entry.text)) return entry.type;
        }
    }
    return RepeatType::daily;
}

QString fieldText(RepeatType type) {
    return wireText(type);
}

QString wireText(RecurringMode mode) {
    return mode == RecurringMode::changeStatus ? QStringLiteral("change_status") : QStringLiteral("create_task");
}

RecurringMode recurringModeFromWire(const std::optional<QString>& text) {
    return text == QLatin1String("change_status") ? RecurringMode::changeStatus : RecurringMode::createTask;
}

QString fieldText(RecurringMode mode) {
    return wireText(mode);
}

RecurringSchedule RecurringSchedule::fromJson(const JsonValue& json) {
    if (!json.isObject()) return RecurringSchedule();
    const JsonValue days = json["days_of_week"];
    QList<int> daysOfWeek;
    if (!days.isNullOrAbsent()) {
        for (const JsonValue day : days.items()) {  // items() fails on anything but a list
            if (day.isNumber()) daysOfWeek.push_back(truncated(day.toDouble()));
        }
    }
    return RecurringSchedule({
        .type = repeatTypeFromWire(optionalRuleText(json["schedule_type"])),
        .mode = recurringModeFromWire(optionalRuleText(json["recurring_mode"])),
        .targetStatusId = json["target_status_id"].toOptionalString(),
        .daysOfWeek = std::move(daysOfWeek),
        .dateOfMonth = looseInteger(json["date_of_month"]),
        .weekOfMonth = looseInteger(json["week_of_month"]),
        .dayOfWeek = looseInteger(json["day_of_month"]),  // the service keeps the weekday under this key
        .intervalDays = looseInteger(json["interval_days"]).value_or(1),
        .intervalWeeks = looseInteger(json["interval_weeks"]).value_or(1),
        .intervalMonths = looseInteger(json["interval_months"]).value_or(1),
    });
}

JsonObjectWriter RecurringSchedule::toBody(const QString& taskId) const {
    const RecurringScheduleFields& f = **this;
    JsonObjectWriter body;
    body.set("id", taskId).set("schedule_type", wireText(f.type)).set("recurring_mode", wireText(f.mode));
    body.setOptional("target_status_id",
                     f.mode == RecurringMode::changeStatus ? f.targetStatusId : std::optional<QString>());
    switch (f.type) {
        case RepeatType::weekly: {
            OrderedJson days = OrderedJson::array();
            for (const int day : f.daysOfWeek) days.push_back(day);
            body.set("days_of_week", std::move(days));
            break;
        }
        case RepeatType::monthly:
            if (onWeekday()) {
                body.set("week_of_month", *f.weekOfMonth).set("day_of_month", f.dayOfWeek.value_or(0));
            } else {
                body.set("date_of_month", f.dateOfMonth.value_or(1));
            }
            break;
        case RepeatType::everyXDays: body.set("interval_days", f.intervalDays); break;
        case RepeatType::everyXWeeks: body.set("interval_weeks", f.intervalWeeks); break;
        case RepeatType::everyXMonths: body.set("interval_months", f.intervalMonths); break;
        case RepeatType::daily:
        case RepeatType::yearly: break;
    }
    return body;
}

}  // namespace tallowen
