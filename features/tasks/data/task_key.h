#pragma once
// The key of the values that belong to one task of one project (its comments, attachments, time logs).
#include <QHashFunctions>
#include <QString>

namespace tallowen {

struct TaskKey {
    QString projectId;
    QString taskId;

    bool operator==(const TaskKey&) const = default;
    friend size_t qHash(const TaskKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, key.taskId);
    }
};

}  // namespace tallowen
