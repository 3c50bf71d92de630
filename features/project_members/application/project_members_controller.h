#pragma once
// A project's member list with adding and inviting, and the pages of its member table.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/state.h"
#include "features/project_members/data/project_member.h"

namespace tallowen {

class ProjectMembersApi;

// The members of one project. After a change the list loads again without showing a load (the old list
// stays until the new one is in), then the task domain's member list of the project, which the assignee
// pickers show, is let go so it loads again. A failed change leaves the list as it was and reaches the
// caller; a change that succeeded is done even when its reload fails (the list then stays as it was).
class ProjectMembersController : public AsyncNotifier<QList<ProjectMember>> {
public:
    explicit ProjectMembersController(QString projectId) : projectId_(std::move(projectId)) {}

    QCoro::Task<QList<ProjectMember>> build() override;

    QCoro::Task<> add(QString teamMemberId);
    QCoro::Task<> invite(QString email);

    const QString& projectId() const { return projectId_; }

private:
    // Loads the list again and publishes it, then lets the pickers' member list go.
    QCoro::Task<> reloadAfterChange(Edit& edit, std::shared_ptr<ProjectMembersApi> api);

    QString projectId_;
};

// By project id; dropped when nothing watches it. Callers that remove a member invalidate this, the page
// family and the task domain's member list themselves.
extern const AsyncNotifierProviderFamily<ProjectMembersController, QString> projectMemberListProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(projectMemberListProvider);

// One page of the member table per query; dropped when nothing watches it.
extern const FutureProviderFamily<ProjectMemberPage, ProjectMemberPageQuery> projectMembersPageProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectMembersPageProvider);

// What a change of a project's members makes stale: the member table's pages, the project's member list and
// the task domain's member list of the project.
void invalidateProjectMembers(Container& container, const QString& projectId);

}  // namespace tallowen
