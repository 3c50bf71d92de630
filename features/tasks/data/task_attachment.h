#pragma once
// Files attached to tasks.
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TaskAttachmentFields {
    QString id;
    QString name;
    std::optional<QString> type;  // MIME type
    std::optional<QString> size;  // a text; a number there fails the reading
    std::optional<QDateTime> createdAt;
    std::optional<QString> taskKey;
    std::optional<QString> taskName;
    std::optional<QString> uploaderName;

    bool operator==(const TaskAttachmentFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("type", type), visit("size", size);
        visit("createdAt", createdAt), visit("taskKey", taskKey), visit("taskName", taskName);
        visit("uploaderName", uploaderName);
    }
};

// A file attached to a task. Given by GET /api/v1/attachments/tasks/{taskId} and, for a whole project, by
// GET /api/v1/attachments/project/{projectId}.
class TaskAttachment : public Record<TaskAttachment, TaskAttachmentFields> {
public:
    static constexpr const char* kTypeName = "TaskAttachment";
    using Record::Record;

    // "id" is a required text, "name" reads missing or null as empty, the rest are optional texts and an
    // optional ISO-8601 instant; a value of another JSON type fails the reading.
    static TaskAttachment fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
