#pragma once
// The history of one task, as the activity tab of the task panel lists it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

// What kind of change an entry records: its "log_type" when that names one exactly, else update.
enum class ActivityKind { create, update, delete_, assign, unassign };

// The field an entry changed, with the text the service uses for it; other stands for every text not
// listed.
enum class ActivityField {
    name,
    status,
    assignee,
    startDate,
    endDate,
    priority,
    estimation,
    label,
    description,
    attachment,
    comment,
    archive,
    phase,
    progress,
    weight,
    other,
};

// The service's text of a field: "start_date" for startDate; the empty text for other.
QString toWire(ActivityField field);
QString fieldText(ActivityKind kind);
QString fieldText(ActivityField field);

struct ActivityPersonFields {
    std::optional<QString> name;
    std::optional<QString> avatarUrl;
    std::optional<QString> colorCode;

    bool operator==(const ActivityPersonFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("avatarUrl", avatarUrl), visit("colorCode", colorCode);
    }
};

// A person or a label named in an activity entry ("done_by", "assigned_user", "label_data").
class ActivityPerson : public Record<ActivityPerson, ActivityPersonFields> {
public:
    static constexpr const char* kTypeName = "ActivityPerson";
    using Record::Record;

    static ActivityPerson fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ActivityEntryFields {
    std::optional<QDateTime> createdAt;
    QString attributeType;            // which field changed
    QString logType;                  // what kind of change
    std::optional<QString> previous;  // the old value as text; none for an empty text
    std::optional<QString> current;   // the new value as text; none for an empty text
    std::optional<ActivityPerson> doneBy;
    std::optional<ActivityPerson> assignedUser;
    std::optional<ActivityPerson> label;

    bool operator==(const ActivityEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("createdAt", createdAt), visit("attributeType", attributeType), visit("logType", logType);
        visit("previous", previous), visit("current", current), visit("doneBy", doneBy);
        visit("assignedUser", assignedUser), visit("label", label);
    }
};

// One change in a task's history (an element of TaskActivity's "logs").
class ActivityEntry : public Record<ActivityEntry, ActivityEntryFields> {
public:
    static constexpr const char* kTypeName = "ActivityEntry";
    using Record::Record;

    ActivityKind kind() const;
    // The attribute type with outer white space removed and blanks read as "_", matched exactly.
    ActivityField field() const;

    static ActivityEntry fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskActivityFields {
    std::optional<QString> name;  // the task's creator
    std::optional<QString> avatarUrl;
    std::optional<QDateTime> createdAt;
    QList<ActivityEntry> logs;  // in the service's order

    bool operator==(const TaskActivityFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("avatarUrl", avatarUrl), visit("createdAt", createdAt),
            visit("logs", logs);
    }
};

// The whole history of one task. Given by GET /api/v1/activity-logs/{taskId} (the body map).
class TaskActivity : public Record<TaskActivity, TaskActivityFields> {
public:
    static constexpr const char* kTypeName = "TaskActivity";
    using Record::Record;

    static TaskActivity fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
