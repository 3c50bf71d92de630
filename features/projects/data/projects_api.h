#pragma once
// The projects' REST client: the paged, grouped and short project lists, one project (as a record or as
// the raw reply object), create, update, delete, the archive and favourite toggles, and the lookup lists.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/json/json_map.h"
#include "core/state/providers.h"
#include "core/utils/record.h"
#include "features/projects/data/project.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/project_list_query.h"

namespace tallowen {

class HttpClient;

struct ProjectPageFields {
    QList<Project> items;
    int total = 0;  // projects matching the query on all pages

    bool operator==(const ProjectPageFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("items", items), visit("total", total);
    }
};

// One page of the project list.
class ProjectPage : public Record<ProjectPage, ProjectPageFields> {
public:
    static constexpr const char* kTypeName = "ProjectPage";
    using Record::Record;
};

struct ProjectGroupPageFields {
    QList<ProjectGroup> groups;
    int totalGroups = 0;
    int totalProjects = 0;

    bool operator==(const ProjectGroupPageFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("groups", groups), visit("totalGroups", totalGroups), visit("totalProjects", totalProjects);
    }
};

// One page of groups of the grouped project list.
class ProjectGroupPage : public Record<ProjectGroupPage, ProjectGroupPageFields> {
public:
    static constexpr const char* kTypeName = "ProjectGroupPage";
    using Record::Record;
};

// Stateless: every operation is one request through the shared HTTP client, which it keeps alive until
// the reply is in. A failed request raises the client's AppException, a refused envelope RequestException,
// a reply that does not read JsonError; nothing is retried or cached here (the response cache sits below).
// Ids go into paths percent-encoded.
class ProjectsApi {
public:
    explicit ProjectsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<ProjectGroupPage> grouped(ProjectListQuery query) const;
    QCoro::Task<ProjectPage> page(ProjectListQuery query) const;
    // The first 20 projects by name among all, whose name matches `search` (trimmed; blank: any).
    QCoro::Task<ProjectPage> list(QString search) const;

    // NotFoundException when the reply object has no "id".
    QCoro::Task<ProjectDetail> detail(QString projectId) const;
    // The same request as detail(), the reply object kept unread for the settings form.
    QCoro::Task<JsonMap> raw(QString projectId) const;

    // The new project's id; a reply without one fails (JsonError), since nothing could open it.
    QCoro::Task<QString> create(QString name, QString colorCode, QString statusId, bool isSoftware = false) const;
    // Sends `body` as it is, in its key order.
    QCoro::Task<> update(QString projectId, JsonMap body) const;
    // `namesCurrent`: the request names the project as the current one ("current_project_id"), as the
    // project's own pages do; the administration centre deletes without it.
    QCoro::Task<> deleteProject(QString projectId, bool namesCurrent = true) const;
    // The service flips the state. Sent past the response cache: a toggle is never answered from it.
    QCoro::Task<> toggleArchive(QString projectId) const;
    QCoro::Task<> toggleFavorite(QString projectId) const;

    QCoro::Task<QList<ProjectLookup>> priorities() const;
    QCoro::Task<QList<ProjectStatus>> statuses() const;
    QCoro::Task<QList<ProjectLookup>> categories() const;
    // Entries without an id are left out.
    QCoro::Task<QList<ProjectHealthOption>> healths() const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The one ProjectsApi, over the shared HTTP client; rebuilt when the client is.
extern const Provider<std::shared_ptr<ProjectsApi>> projectsApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectsApiProvider);

}  // namespace tallowen
