#pragma once
// The observable values over one portal project's workspace: who sees it, its client-facing overview, its
// task pages, milestones and files, and a file's versions. Each is fetched when first watched and dropped
// when nothing watches it; screens invalidate them after writes.
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/portal/data/portal_workspace_api.h"

namespace tallowen {

// By project id.
extern const FutureProviderFamily<ProjectAccess, QString> portalProjectAccessProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectAccessProvider);
extern const FutureProviderFamily<ClientProjectOverview, QString> portalProjectOverviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectOverviewProvider);
extern const FutureProviderFamily<QList<PortalMilestone>, QString> portalProjectMilestonesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectMilestonesProvider);

extern const FutureProviderFamily<PortalTaskPage, PortalTaskQuery> portalProjectTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectTasksProvider);
extern const FutureProviderFamily<QList<PortalFile>, PortalFilesKey> portalProjectFilesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectFilesProvider);
// By file id.
extern const FutureProviderFamily<QList<PortalFileVersion>, QString> portalFileVersionsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalFileVersionsProvider);

}  // namespace tallowen
