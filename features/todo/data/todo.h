#pragma once
// A personal to-do of the signed-in member, and the periods of the to-do page.
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TodoFields {
    QString id;
    QString name;
    std::optional<QString> description;
    bool done = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    bool operator==(const TodoFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("description", description), visit("done", done);
        visit("createdAt", createdAt), visit("updatedAt", updatedAt);
    }
};

// Given by GET /api/v1/todo-list and GET /api/v1/home/personal-tasks.
class Todo : public Record<Todo, TodoFields> {
public:
    static constexpr const char* kTypeName = "Todo";
    using Record::Record;

    // "id" and "name" must be texts; "done" null or missing reads false; the dates are ISO-8601 texts or null.
    static Todo fromJson(const JsonValue& json);
    // The six keys in the same order; dates as ISO-8601 texts (UTC instants end in "Z") or null.
    JsonObjectWriter toJson() const;
};

// The periods of the to-do page, in the order of its switch.
enum class TodoPeriod { today, week, month, year };

// The local midnights that bound `period` around the local day of `date`, the end excluded. The week runs
// from Sunday.
std::pair<QDateTime, QDateTime> todoRangeAround(TodoPeriod period, const QDateTime& date);

}  // namespace tallowen
