#pragma once
// One hit of the global search: a task, project, client or person of the active team.
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

enum class SearchKind { task, project, client, member };
QString fieldText(SearchKind kind);

struct SearchResultFields {
    SearchKind kind = SearchKind::task;
    QString id;
    QString name;
    std::optional<QString> key;          // tasks: project key, "-", task number
    std::optional<QString> projectId;    // tasks
    std::optional<QString> projectName;  // tasks
    std::optional<QString> color;        // projects
    std::optional<int> projectsCount;    // clients
    std::optional<QString> role;         // members: the role name

    bool operator==(const SearchResultFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("kind", kind), visit("id", id), visit("name", name), visit("key", key);
        visit("projectId", projectId), visit("projectName", projectName), visit("color", color);
        visit("projectsCount", projectsCount), visit("role", role);
    }
};

// Fields that do not apply to the kind are none.
class SearchResult : public Record<SearchResult, SearchResultFields> {
public:
    static constexpr const char* kTypeName = "SearchResult";
    using Record::Record;
};

}  // namespace tallowen
