#include "features/todo/data/todo.h"

#include "core/json/record_json.h"

namespace tallowen {

Todo Todo::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TodoFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.description = json["description"].toOptionalString();
    f.done = json["done"].toBoolOr(false);
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.updatedAt = json["updated_at"].toOptionalDateTime();
    return Todo(std::move(f));
}

JsonObjectWriter Todo::toJson() const {
    const TodoFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("description", f.description).set("done", f.done);
    json.setOptional("created_at", f.createdAt).setOptional("updated_at", f.updatedAt);
    return json;
}

std::pair<QDateTime, QDateTime> todoRangeAround(TodoPeriod period, const QDateTime& date) {
    const QDate day = date.toLocalTime().date();
    // Each bound is built from a calendar date, not by adding 24 hours, so it stays on local
    // midnight when the clocks change within the span.
    const auto midnight = [](QDate d) { return QDateTime(d, QTime(0, 0), Qt::LocalTime); };
    switch (period) {
        case TodoPeriod::today:
            return {midnight(day), midnight(day.addDays(1))};
        case TodoPeriod::week: {
            // Qt counts Monday as 1 and Sunday as 7, so the remainder turns Sunday into 0. A
            // Wednesday (3) goes back three days to its Sunday, and a Sunday is its own start.
            const QDate start = day.addDays(-(day.dayOfWeek() % 7));
            return {midnight(start), midnight(start.addDays(7))};
        }
        case TodoPeriod::month: {
            const QDate start(day.year(), day.month(), 1);
            return {midnight(start), midnight(start.addMonths(1))};
        }
        case TodoPeriod::year: {
            const QDate start(day.year(), 1, 1);
            return {midnight(start), midnight(start.addYears(1))};
        }
    }
    // Reached only for a value outside the four enumerators, which then counts as today.
    return {midnight(day), midnight(day.addDays(1))};
}

}  // namespace tallowen
