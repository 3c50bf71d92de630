#pragma once
// The projects report: its query, its grouping, its rows (also the member panel's project list) and its
// groups.
#include <QList>
#include <QString>
#include <optional>

#include "core/network/http_types.h"
#include "core/utils/ordered_set.h"
#include "core/utils/record.h"
#include "features/reporting/data/report_team.h"

namespace tallowen {

class JsonValue;

// The id of the choices "no category", "no priority" and "no client" in the page's filters.
inline constexpr char16_t kProjectsNoneId[] = u"__none__";

struct ProjectsReportQueryFields {
    int page = 1;
    int size = 10;
    QString sortField = QStringLiteral("name");
    QString search;
    bool isAscending = true;
    bool archived = false;
    // Kept in the order of choice (the order sent); compared as sets.
    TextSet statusIds;
    TextSet healthIds;
    TextSet categoryIds;  // may hold "__none__"
    TextSet priorityIds;  // may hold "__none__"
    TextSet clientIds;    // may hold "__none__"
    TextSet teamIds;
    TextSet managerIds;

    bool operator==(const ProjectsReportQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("page", page), visit("size", size), visit("sortField", sortField), visit("search", search);
        visit("isAscending", isAscending), visit("archived", archived), visit("statusIds", statusIds);
        visit("healthIds", healthIds), visit("categoryIds", categoryIds), visit("priorityIds", priorityIds);
        visit("clientIds", clientIds), visit("teamIds", teamIds), visit("managerIds", managerIds);
    }
};

// The changes of ProjectsReportQuery::copyWith; what is not given stays.
struct ProjectsReportChange {
    std::optional<int> page;
    std::optional<int> size;
    std::optional<QString> sortField;
    std::optional<bool> isAscending;
    std::optional<QString> search;
    std::optional<TextSet> statusIds;
    std::optional<TextSet> healthIds;
    std::optional<TextSet> categoryIds;
    std::optional<TextSet> priorityIds;
    std::optional<TextSet> clientIds;
    std::optional<TextSet> teamIds;
    std::optional<TextSet> managerIds;
    std::optional<bool> archived;
};

// `ProjectsReportQuery()` is the page's starting query: page 1 of 10 by name ascending, no filter.
class ProjectsReportQuery : public Record<ProjectsReportQuery, ProjectsReportQueryFields> {
public:
    static constexpr const char* kTypeName = "ProjectsReportQuery";
    using Record::Record;
    using Record::copyWith;

    // A given page is taken; else a new search, id set or archived switch returns to page 1; else the page
    // stays (size and sort changes pass their page).
    ProjectsReportQuery copyWith(const ProjectsReportChange& change) const;
    // The seven id sets emptied, on page 1; search, size, sort and archived kept.
    ProjectsReportQuery clearFilters() const;
    // The ids chosen over the seven sets.
    int filterCount() const;
    // "index", "size", "field", "order", "search" (when set), each chosen set joined with "," ("__none__"
    // written as the parameter's own none id), "archived".
    HttpQuery params() const;
};

// The grouping of the grouped projects report; its wire form is the value's name.
enum class ProjectsGroupBy { category, status, health, team, client, manager };

QString fieldText(ProjectsGroupBy groupBy);

struct ProjectsReportRowFields {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> client;
    std::optional<QString> team;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    std::optional<QString> categoryName;
    std::optional<QString> categoryColor;
    std::optional<QString> healthName;
    std::optional<QString> healthColor;
    std::optional<QString> start;  // "yyyy-MM-dd"
    std::optional<QString> end;
    std::optional<int> daysLeft;
    bool isOverdue = false;
    bool isToday = false;
    std::optional<QString> estimated;  // display texts of the service
    std::optional<QString> actual;
    int todo = 0;
    int doing = 0;
    int done = 0;
    std::optional<QString> lastActivity;
    std::optional<QString> update;  // the latest project update, may hold HTML
    std::optional<ReportPerson> manager;

    bool operator==(const ProjectsReportRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("client", client), visit("team", team);
        visit("statusName", statusName), visit("statusColor", statusColor), visit("priorityName", priorityName);
        visit("priorityColor", priorityColor), visit("categoryName", categoryName);
        visit("categoryColor", categoryColor), visit("healthName", healthName), visit("healthColor", healthColor);
        visit("start", start), visit("end", end), visit("daysLeft", daysLeft), visit("isOverdue", isOverdue);
        visit("isToday", isToday), visit("estimated", estimated), visit("actual", actual), visit("todo", todo);
        visit("doing", doing), visit("done", done), visit("lastActivity", lastActivity), visit("update", update);
        visit("manager", manager);
    }
};

// One project as the reports give it.
class ProjectsReportRow : public Record<ProjectsReportRow, ProjectsReportRowFields> {
public:
    static constexpr const char* kTypeName = "ProjectsReportRow";
    using Record::Record;

    // A wrong type in an optional text, or a "tasks_stat", "last_activity" or "project_manager" that is
    // neither a map nor null, fails the reading.
    static ProjectsReportRow fromJson(const JsonValue& json);
    // The rows of a value read with the envelope's list rule; elements that are not maps are skipped.
    static QList<ProjectsReportRow> listOf(const JsonValue& value);
};

struct ProjectsReportResultFields {
    QList<ProjectsReportRow> rows;
    int total = 0;

    bool operator==(const ProjectsReportResultFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("total", total);
    }
};

class ProjectsReportResult : public Record<ProjectsReportResult, ProjectsReportResultFields> {
public:
    static constexpr const char* kTypeName = "ProjectsReportResult";
    using Record::Record;
};

struct ProjectsReportGroupFields {
    QString id;
    QString name;
    std::optional<QString> color;
    int projects = 0;
    int tasks = 0;
    int done = 0;
    int doing = 0;
    int todo = 0;
    QList<ProjectsReportRow> rows;

    bool operator==(const ProjectsReportGroupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("projects", projects);
        visit("tasks", tasks), visit("done", done), visit("doing", doing), visit("todo", todo), visit("rows", rows);
    }
};

// One group of the grouped projects report.
class ProjectsReportGroup : public Record<ProjectsReportGroup, ProjectsReportGroupFields> {
public:
    static constexpr const char* kTypeName = "ProjectsReportGroup";
    using Record::Record;

    static ProjectsReportGroup fromJson(const JsonValue& json);
};

// A key of the grouped report: the query and the grouping.
struct ProjectGroupsKey {
    ProjectsReportQuery query;
    ProjectsGroupBy groupBy = ProjectsGroupBy::category;

    bool operator==(const ProjectGroupsKey&) const = default;
    friend size_t qHash(const ProjectGroupsKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.query, int(key.groupBy));
    }
};

}  // namespace tallowen
