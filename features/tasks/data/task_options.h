#pragma once
// The small records a task carries and its pickers offer: members, labels, statuses, priorities, phases,
// and task references.
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TaskMemberFields {
    QString teamMemberId;
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<QString> userId;
    std::optional<QString> email;

    bool operator==(const TaskMemberFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("teamMemberId", teamMemberId), visit("name", name), visit("avatarUrl", avatarUrl);
        visit("userId", userId), visit("email", email);
    }
};

// A person shown on a task: an assignee or subscriber, or an entry of a member picker. Given by the list
// rows' "assignee_names", GET /api/v1/tasks/subscribers/{taskId}, GET /api/v1/team-members/all and the
// sub-task list; assignee entries key the id "team_member_id", member lists key it "id".
class TaskMember : public Record<TaskMember, TaskMemberFields> {
public:
    static constexpr const char* kTypeName = "TaskMember";
    using Record::Record;

    static TaskMember fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskLabelFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;

    bool operator==(const TaskLabelFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
    }
};

// A label on a task. Given by GET /api/v1/labels and the rows' "all_labels" (colour under "color_code",
// or under "color" in older replies).
class TaskLabel : public Record<TaskLabel, TaskLabelFields> {
public:
    static constexpr const char* kTypeName = "TaskLabel";
    using Record::Record;

    static TaskLabel fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct StatusOptionFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;
    std::optional<QString> categoryName;
    std::optional<QString> categoryId;

    bool operator==(const StatusOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
        visit("categoryName", categoryName), visit("categoryId", categoryId);
    }
};

// One status of a project. Given by GET /api/v1/statuses?project={projectId}.
class StatusOption : public Record<StatusOption, StatusOptionFields> {
public:
    static constexpr const char* kTypeName = "StatusOption";
    using Record::Record;

    // The status belongs to the category "done", in any letter case.
    bool isDone() const;

    static StatusOption fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct PriorityOptionFields {
    QString id;
    QString name;
    int value = 0;  // 0 low, 1 medium, 2 high, 3 or more critical
    std::optional<QString> colorCode;

    bool operator==(const PriorityOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("value", value), visit("colorCode", colorCode);
    }
};

// One task priority of the team. Given by GET /api/v1/task-priorities.
class PriorityOption : public Record<PriorityOption, PriorityOptionFields> {
public:
    static constexpr const char* kTypeName = "PriorityOption";
    using Record::Record;

    static PriorityOption fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct PhaseOptionFields {
    QString id;
    QString name;  // what a TaskItem's phase holds
    std::optional<QString> colorCode;

    bool operator==(const PhaseOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
    }
};

// One phase of a project. Given by GET /api/v1/task-phases?id={projectId}.
class PhaseOption : public Record<PhaseOption, PhaseOptionFields> {
public:
    static constexpr const char* kTypeName = "PhaseOption";
    using Record::Record;

    static PhaseOption fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskRefFields {
    QString id;
    QString name;
    std::optional<QString> taskKey;

    bool operator==(const TaskRefFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("taskKey", taskKey);
    }
};

// A task chosen in a picker (dependencies, moves, conversions). Built from the entries of
// GET /api/v1/tasks/search, which name them "value" and "label"; it has no reader of its own.
class TaskRef : public Record<TaskRef, TaskRefFields> {
public:
    static constexpr const char* kTypeName = "TaskRef";
    using Record::Record;

    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
