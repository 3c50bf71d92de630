#pragma once
// The documents that mention a task (the task panel's "Mentioned in"): GET
// "/api/v1/project-documents/task-backlinks/<task id>". Any failure reads as no document, so the panel
// simply shows nothing.
#include <QList>
#include <QString>

#include "core/state/state.h"

namespace tallowen {

class JsonValue;

struct TaskBacklink {
    QString id;
    QString projectId;
    QString title;
    bool operator==(const TaskBacklink&) const = default;
};

// One reply item: "id", "project_id" and "title" (ids as text whatever their JSON kind, a missing title
// as the empty text). An item without an id or project is left out.
std::optional<TaskBacklink> readTaskBacklink(const JsonValue& item);

// By task id; disposed when nothing watches it.
extern const FutureProviderFamily<QList<TaskBacklink>, QString> taskBacklinksProvider;

}  // namespace tallowen
