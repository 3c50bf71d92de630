#include "features/tasks/data/task_item.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "core/json/record_json.h"

namespace tallowen {

using namespace record_json;

namespace {

// The members of "assignee_names": entries that are not maps, and the closing entry marked "end", are
// left out.
QList<TaskMember> readAssignees(const JsonValue& value) {
    return readSharedList<TaskMember>(value, "assignees", [](const JsonValue& item) -> std::optional<TaskMember> {
        if (!item.isObject()) return std::nullopt;
        const JsonValue end = item["end"];
        if (end.isBool() && end.toBool()) return std::nullopt;
        return TaskMember::fromJson(item);
    });
}

// A phase name, or none for an empty text or a value that is not a text.
std::optional<QString> readPhase(const JsonValue& value) {
    if (!value.isString() || value.toStringView().empty()) return std::nullopt;
    return sharedText(value);
}

}  // namespace

int TaskItem::depth() const {
    if (!(*this)->parentTaskId) return 0;
    return (*this)->parentIsSubtask ? 2 : 1;
}

int TaskItem::hiddenAssignees() const {
    const qsizetype hidden = (*this)->assigneeIds.size() - (*this)->assignees.size();
    return int(std::clamp<qsizetype>(hidden, 0, 999));
}

namespace {

// The keys of a row. A reply has ten thousand rows of some thirty-five keys each: the reader walks each row
// once and dispatches on the key, instead of looking every key up.
enum class RowKey : unsigned char {
    unknown, id, name, taskKey, statusId, statusColor, priorityId, priorityColor, parentTaskId, parentIsSubtask,
    dueDate, startDate, completedAt, progress, assignees, assigneeNames, allLabels, subTasksCount,
    commentsCount, attachmentsCount, hasDependencies, readOnly, description, phase, dueTime, timeTracking,
    createdAt, updatedAt, reporter, storyPoints, isBlocked, issueType, latestComment, latestCommentAuthor,
    latestCommentAt, customValues,
};
constexpr std::size_t kRowKeyCount = std::size_t(RowKey::customValues) + 1;

struct KeyName {
    std::string_view name;
    RowKey key;
};

constexpr KeyName kRowKeys[] = {
    {"id", RowKey::id},
    {"name", RowKey::name},
    {"task_key", RowKey::taskKey},
    {"originalStatusId", RowKey::statusId},
    {"statusColor", RowKey::statusColor},
    {"originalPriorityId", RowKey::priorityId},
    {"priorityColor", RowKey::priorityColor},
    {"parent_task_id", RowKey::parentTaskId},
    {"parent_is_subtask", RowKey::parentIsSubtask},
    {"dueDate", RowKey::dueDate},
    {"startDate", RowKey::startDate},
    {"completed_at", RowKey::completedAt},
    {"progress", RowKey::progress},
    {"assignees", RowKey::assignees},
    {"assignee_names", RowKey::assigneeNames},
    {"all_labels", RowKey::allLabels},
    {"sub_tasks_count", RowKey::subTasksCount},
    {"comments_count", RowKey::commentsCount},
    {"attachments_count", RowKey::attachmentsCount},
    {"has_dependencies", RowKey::hasDependencies},
    {"assignee_scope_readonly", RowKey::readOnly},
    {"description", RowKey::description},
    {"phase", RowKey::phase},
    {"due_time", RowKey::dueTime},
    {"timeTracking", RowKey::timeTracking},
    {"createdAt", RowKey::createdAt},
    {"updatedAt", RowKey::updatedAt},
    {"reporter", RowKey::reporter},
    {"story_points", RowKey::storyPoints},
    {"is_blocked", RowKey::isBlocked},
    {"issue_type", RowKey::issueType},
    {"latest_comment", RowKey::latestComment},
    {"latest_comment_author", RowKey::latestCommentAuthor},
    {"latest_comment_at", RowKey::latestCommentAt},
    {"custom_column_values", RowKey::customValues},
};

// The key's entry: keys in the service's order are found at the next place after the previous one.
RowKey rowKeyOf(std::string_view name, std::size_t& next) {
    constexpr std::size_t count = std::size(kRowKeys);
    for (std::size_t tried = 0; tried < count; ++tried) {
        const std::size_t i = (next + tried) % count;
        if (kRowKeys[i].name == name) {
            next = i + 1;
            return kRowKeys[i].key;
        }
    }
    return RowKey::unknown;
}

// The repeated texts of the row read before, by key. Neighbouring rows mostly name the same status,
// priority, colours, phase and people: one comparison with the neighbour's bytes costs less than a lookup in
// the reply's pool, and gives the very same text.
class NeighbourTexts {
public:
    std::optional<QString> optionalText(RowKey key, const JsonValue& value) {
        if (!value.isString()) return sharedOptionalText(value);
        const std::string_view bytes = value.toStringView();
        Last& last = last_[std::size_t(key)];
        if (last.text && last.bytes == bytes) return last.text;
        last.bytes = bytes;
        last.text = sharedText(value);
        return last.text;
    }

private:
    struct Last {
        std::string_view bytes;  // a view into the document being read
        std::optional<QString> text;
    };
    std::array<Last, kRowKeyCount> last_;
};

TaskItem readRow(const JsonValue& json, NeighbourTexts& neighbour) {
    requireMap(json);
    TaskItemFields f;
    bool hasId = false;
    bool hasName = false;
    std::size_t next = 0;
    for (const auto& [name, value] : json.fields()) {
        switch (rowKeyOf(name, next)) {
            case RowKey::unknown: break;
            case RowKey::id: f.id = value.toString(), hasId = true; break;
            case RowKey::name: f.name = value.toString(), hasName = true; break;
            case RowKey::taskKey: f.taskKey = value.toOptionalString(); break;
            case RowKey::statusId: f.statusId = neighbour.optionalText(RowKey::statusId, value); break;
            case RowKey::statusColor: f.statusColor = neighbour.optionalText(RowKey::statusColor, value); break;
            case RowKey::priorityId: f.priorityId = neighbour.optionalText(RowKey::priorityId, value); break;
            case RowKey::priorityColor: f.priorityColor = neighbour.optionalText(RowKey::priorityColor, value); break;
            case RowKey::parentTaskId: f.parentTaskId = neighbour.optionalText(RowKey::parentTaskId, value); break;
            case RowKey::parentIsSubtask: f.parentIsSubtask = value.toBoolOr(false); break;
            case RowKey::dueDate: f.endDate = value.toOptionalDateTime(); break;
            case RowKey::startDate: f.startDate = value.toOptionalDateTime(); break;
            case RowKey::completedAt: f.completedAt = value.toOptionalDateTime(); break;
            case RowKey::progress: f.progress = looseInt(value); break;
            case RowKey::assignees: f.assigneeIds = readTexts(value); break;
            case RowKey::assigneeNames: f.assignees = readAssignees(value); break;
            case RowKey::allLabels:
                f.labels = readSharedList<TaskLabel>(
                    value, "labels", [](const JsonValue& item) { return std::optional(TaskLabel::fromJson(item)); });
                break;
            case RowKey::subTasksCount: f.subTasksCount = looseInt(value); break;
            case RowKey::commentsCount: f.commentsCount = looseInt(value); break;
            case RowKey::attachmentsCount: f.attachmentsCount = looseInt(value); break;
            case RowKey::hasDependencies: f.hasDependencies = value.toBoolOr(false); break;
            case RowKey::readOnly: f.isReadOnly = value.toBoolOr(false); break;
            case RowKey::description: f.description = value.toStringOr(QString()); break;
            case RowKey::phase: f.phase = readPhase(value); break;
            case RowKey::dueTime: f.dueTime = neighbour.optionalText(RowKey::dueTime, value); break;
            case RowKey::timeTracking:
                f.estimatedHours = f.loggedHours = 0;
                if (!value.isNullOrAbsent()) {
                    requireMap(value);
                    f.estimatedHours = value["estimated"].toDoubleOr(0);
                    f.loggedHours = value["logged"].toDoubleOr(0);
                }
                break;
            case RowKey::createdAt: f.createdAt = value.toOptionalDateTime(); break;
            case RowKey::updatedAt: f.updatedAt = value.toOptionalDateTime(); break;
            case RowKey::reporter: f.reporter = neighbour.optionalText(RowKey::reporter, value); break;
            case RowKey::storyPoints: f.storyPoints = looseDouble(value); break;
            case RowKey::isBlocked: f.isBlocked = value.toBoolOr(false); break;
            case RowKey::issueType: f.issueType = neighbour.optionalText(RowKey::issueType, value); break;
            case RowKey::latestComment: f.latestComment = value.toOptionalString(); break;
            case RowKey::latestCommentAuthor: f.latestCommentAuthor = neighbour.optionalText(RowKey::latestCommentAuthor, value); break;
            case RowKey::latestCommentAt: f.latestCommentAt = value.toOptionalDateTime(); break;
            case RowKey::customValues: f.customValues = readJsonMap(value); break;
        }
    }
    // A missing id or name fails the way a lookup does: "tasks[3].id: missing, expected a string".
    if (!hasId) (void)json["id"].toString();
    if (!hasName) (void)json["name"].toString();
    return TaskItem(std::move(f));
}

}  // namespace

TaskItem TaskItem::fromJson(const JsonValue& json) {
    NeighbourTexts neighbour;
    return readRow(json, neighbour);
}

JsonObjectWriter TaskItem::toJson() const {
    const TaskItemFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("task_key", f.taskKey);
    json.setOptional("originalStatusId", f.statusId).setOptional("statusColor", f.statusColor);
    json.setOptional("originalPriorityId", f.priorityId).setOptional("priorityColor", f.priorityColor);
    json.setOptional("parent_task_id", f.parentTaskId).set("parent_is_subtask", f.parentIsSubtask);
    json.setOptional("dueDate", f.endDate).setOptional("startDate", f.startDate);
    json.setOptional("completed_at", f.completedAt).set("progress", f.progress);
    json.set("assignees", f.assigneeIds).set("assignee_names", f.assignees).set("all_labels", f.labels);
    json.set("sub_tasks_count", f.subTasksCount).set("comments_count", f.commentsCount);
    json.set("attachments_count", f.attachmentsCount).set("has_dependencies", f.hasDependencies);
    json.set("assignee_scope_readonly", f.isReadOnly).set("description", f.description);
    json.setOptional("phase", f.phase).setOptional("due_time", f.dueTime);
    // The hours go back where the reader finds them.
    JsonObjectWriter tracking;
    tracking.set("estimated", f.estimatedHours).set("logged", f.loggedHours);
    json.setObject("timeTracking", std::move(tracking));
    json.setOptional("createdAt", f.createdAt).setOptional("updatedAt", f.updatedAt);
    json.setOptional("reporter", f.reporter).setOptional("story_points", f.storyPoints);
    json.set("is_blocked", f.isBlocked).setOptional("issue_type", f.issueType);
    json.setOptional("latest_comment", f.latestComment)
        .setOptional("latest_comment_author", f.latestCommentAuthor);
    json.setOptional("latest_comment_at", f.latestCommentAt).set("custom_column_values", f.customValues);
    return json;
}

TaskGroup TaskGroup::fromJson(const JsonValue& json) {
    // Rows repeat the same few ids, colours, people and labels: share them (within the whole reply when
    // the caller opened a scope around it).
    const SharedTextScope shared;
    requireMap(json);
    TaskGroupFields f;
    f.id = json["id"].toString();
    f.title = json["title"].toString();
    f.color = json["color"].toOptionalString();
    f.categoryId = json["category_id"].toOptionalString();
    const JsonArrayRange rows = json["tasks"].itemsOrEmpty();
    NeighbourTexts neighbour;
    f.tasks.reserve(qsizetype(rows.size()));
    for (const JsonValue row : rows) f.tasks.push_back(readRow(row, neighbour));
    return TaskGroup(std::move(f));
}

JsonObjectWriter TaskGroup::toJson() const {
    const TaskGroupFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("title", f.title).setOptional("color", f.color);
    json.setOptional("category_id", f.categoryId).set("tasks", f.tasks);
    return json;
}

}  // namespace tallowen
