/*
 * Reads one attached file's JSON map into a TaskAttachment and writes it back under the same keys.
 * Reading fills a local fields struct and moves it into the record as the last step, so a value
 * that fails the reading leaves no half-filled record behind.
 */
#include "features/tasks/data/task_attachment.h"

#include "core/json/record_json.h"

namespace tallowen {

TaskAttachment TaskAttachment::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskAttachmentFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.type = json["type"].toOptionalString();
    // Stricter than CommentAttachment::fromJson, which keeps the text form of a number.
    f.size = json["size"].toOptionalString();
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.taskKey = json["task_key"].toOptionalString();
    f.taskName = json["task_name"].toOptionalString();
    f.uploaderName = json["uploader_name"].toOptionalString();
    return TaskAttachment(std::move(f));
}

JsonObjectWriter TaskAttachment::toJson() const {
    const TaskAttachmentFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("type", f.type).setOptional("size", f.size);
    json.setOptional("created_at", f.createdAt).setOptional("task_key", f.taskKey);
    json.setOptional("task_name", f.taskName).setOptional("uploader_name", f.uploaderName);
    return json;
}

}  // namespace tallowen
