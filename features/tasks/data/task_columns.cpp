/*
 * Holds the fixed facts about the built-in columns in one table and answers the column lookups
 * from it: by enum value as an index, by key text with a scan, and as collections by walking the
 * rows. It also reads a project's column settings, dropping values of an unexpected type instead
 * of failing.
 */
#include "features/tasks/data/task_columns.h"

#include <array>

#include "core/json/record_json.h"

namespace tallowen {

namespace {

// `shown` and `kept` are independent: KEY is hidden by default yet kept on the service.
struct ColumnInfo {
    TaskColumn column;
    const char* key;
    bool shown;
    bool kept;
};

// Rows must stand in the declaration order of TaskColumn, because infoOf uses the enum value as
// the index: TaskColumn::status is 3 and row 3 is STATUS. A row out of place would give columns
// another's key and flags without any error.
constexpr std::array<ColumnInfo, 19> kColumns = {{
    {TaskColumn::key, "KEY", false, true},
    {TaskColumn::description, "DESCRIPTION", false, true},
    {TaskColumn::progress, "PROGRESS", true, true},
    {TaskColumn::status, "STATUS", true, true},
    {TaskColumn::assignees, "ASSIGNEES", true, true},
    {TaskColumn::labels, "LABELS", true, true},
    {TaskColumn::phase, "PHASE", true, true},
    {TaskColumn::priority, "PRIORITY", true, true},
    {TaskColumn::timeTracking, "TIME_TRACKING", true, true},
    {TaskColumn::estimation, "ESTIMATION", false, true},
    {TaskColumn::startDate, "START_DATE", false, true},
    {TaskColumn::dueDate, "DUE_DATE", true, true},
    {TaskColumn::dueTime, "DUE_TIME", false, true},
    {TaskColumn::completedDate, "COMPLETED_DATE", false, true},
    {TaskColumn::createdDate, "CREATED_DATE", false, true},
    {TaskColumn::lastUpdated, "LAST_UPDATED", false, true},
    {TaskColumn::reporter, "REPORTER", false, true},
    {TaskColumn::attachments, "ATTACHMENTS", false, false},
    {TaskColumn::comments, "COMMENTS", false, false},
}};

// The column must be a declared value, as the index is not checked.
const ColumnInfo& infoOf(TaskColumn column) {
    return kColumns[std::size_t(column)];
}

std::optional<QString> optionalColumnText(const JsonValue& value) {
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

}  // namespace

const QList<TaskColumn>& allTaskColumns() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const QList<TaskColumn> columns = [] {
        QList<TaskColumn> out;
        for (const ColumnInfo& info : kColumns) out.push_back(info.column);
        return out;
    }();
    return columns;
}

QString taskColumnKey(TaskColumn column) {
    return QLatin1String(infoOf(column).key);
}

bool shownByDefault(TaskColumn column) {
    return infoOf(column).shown;
}

bool keptOnService(TaskColumn column) {
    return infoOf(column).kept;
}

std::optional<TaskColumn> taskColumnFromWire(const QString& text) {
    for (const ColumnInfo& info : kColumns) {
        // Case counts: "STATUS" gives status, "status" gives none.
        if (text == QLatin1String(info.key)) return info.column;
    }
    return std::nullopt;
}

OrderedSet<TaskColumn> defaultTaskColumns() {
    OrderedSet<TaskColumn> shown;
    for (const ColumnInfo& info : kColumns) {
        if (info.shown) shown.insert(info.column);
    }
    return shown;
}

TaskColumnSetting TaskColumnSetting::fromJson(const JsonValue& json) {
    if (!json.isObject()) return TaskColumnSetting();
    const JsonValue pinned = json["pinned"];
    // isBool is tested before toBool, so 1 or "true" reads as not pinned.
    return TaskColumnSetting({.key = optionalColumnText(json["key"]),
                              .pinned = pinned.isBool() && pinned.toBool(),
                              .phaseLabel = optionalColumnText(json["phase_label"]),
                              .name = optionalColumnText(json["name"])});
}

}  // namespace tallowen
