#pragma once
// A person on a task as the roadmap and the recurring task list name them.
#include <QString>
#include <optional>

namespace tallowen {

struct AssigneeRef {
    std::optional<QString> avatarUrl;
    QString id;  // team-member id
    QString name;
    bool operator==(const AssigneeRef&) const = default;
};

}  // namespace tallowen
