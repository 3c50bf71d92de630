#pragma once
// The observable values over the portal's client organizations, client users and portal projects: pages per
// query, the project picker per (organization, search), one organization's workspace and recent activity,
// one portal project. Each is fetched when first watched and dropped when nothing watches it; screens
// invalidate them after writes (the API classes never do).
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/data/portal_projects_api.h"

namespace tallowen {

extern const FutureProviderFamily<QList<PickableProject>, PickableProjectsKey> portalPickableProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalPickableProjectsProvider);
extern const FutureProviderFamily<ClientOrganizationPage, ClientListQuery> portalOrganizationsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalOrganizationsProvider);
extern const FutureProviderFamily<ClientUserPage, ClientListQuery> portalClientUsersProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalClientUsersProvider);
// By organization id.
extern const FutureProviderFamily<ClientWorkspace, QString> portalClientWorkspaceProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalClientWorkspaceProvider);
extern const FutureProviderFamily<QList<ClientActivityEntry>, QString> portalClientActivityProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalClientActivityProvider);

extern const FutureProviderFamily<PortalProjectPage, PortalProjectQuery> portalProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectsProvider);
// By project id.
extern const FutureProviderFamily<PortalProject, QString> portalProjectProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalProjectProvider);

}  // namespace tallowen
