#pragma once
// The built-in columns of a project's task table, and the column settings the service keeps for a project.
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

// The optional built-in columns, in table order. Never reorder: `reset` walks them in this order.
enum class TaskColumn {
    key,
    description,
    progress,
    status,
    assignees,
    labels,
    phase,
    priority,
    timeTracking,
    estimation,
    startDate,
    dueDate,
    dueTime,
    completedDate,
    createdDate,
    lastUpdated,
    reporter,
    attachments,
    comments,
};

// Every column in declaration order.
const QList<TaskColumn>& allTaskColumns();
// Its wire key on the service and its column id in the table ("KEY", "TIME_TRACKING", ...).
QString taskColumnKey(TaskColumn column);
bool shownByDefault(TaskColumn column);
// Whether the service keeps the column's visibility (all but attachments and comments, kept on this machine).
bool keptOnService(TaskColumn column);
// The first column whose key is exactly the text.
std::optional<TaskColumn> taskColumnFromWire(const QString& text);
// The columns shown by default, in declaration order.
OrderedSet<TaskColumn> defaultTaskColumns();

inline size_t qHash(TaskColumn column, size_t seed = 0) {
    return ::qHash(static_cast<int>(column), seed);
}
inline QString fieldText(TaskColumn column) {
    return taskColumnKey(column);
}
inline QString fieldText(const OrderedSet<TaskColumn>& columns) {
    QStringList keys;
    for (const TaskColumn column : columns) keys.push_back(taskColumnKey(column));
    return u'{' + keys.join(QStringLiteral(", ")) + u'}';
}

// The column id of the task-name column, which is always shown, and the prefix of custom columns' ids.
inline const QString kNameColumnId = QStringLiteral("name");
inline const QString kCustomColumnIdPrefix = QStringLiteral("custom:");

struct TaskColumnSettingFields {
    std::optional<QString> key;         // a text "key", else none
    bool pinned = false;                // "pinned" is the boolean true
    std::optional<QString> phaseLabel;  // a text "phase_label"
    std::optional<QString> name;        // a text "name"

    bool operator==(const TaskColumnSettingFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("key", key), visit("pinned", pinned), visit("phaseLabel", phaseLabel), visit("name", name);
    }
};

// One entry of GET /api/v1/tasks/list/columns/{projectId}. Read leniently: a value of another type counts
// as absent (and "pinned" as false), so one odd entry never hides the table.
class TaskColumnSetting : public Record<TaskColumnSetting, TaskColumnSettingFields> {
public:
    static constexpr const char* kTypeName = "TaskColumnSetting";
    using Record::Record;

    static TaskColumnSetting fromJson(const JsonValue& json);
};

}  // namespace tallowen
