// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/portal/application/client_chats.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_discussions.h"
#include "features/portal/application/portal_overview.h"
#include "features/portal/application/portal_quotes.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/data/client_chats_api.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/data/portal_audit_api.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/data/portal_discussions_api.h"
#include "features/portal/data/portal_invoices_api.h"
#include "features/portal/data/portal_overview_api.h"
#include "features/portal/data/portal_preview_api.h"
#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_quotes_api.h"
#include "features/portal/data/portal_settings_api.h"
#include "features/portal/data/portal_workspace_api.h"

namespace tallowen {

// Carries on the list of model_provider_code_2.cpp and compiles two groups of code. The first is
// asynchronous: an ASYNC and a FUTURE line for a delivered type, with a FAMILY line where a
// provider family is named. The second joins a STATE and a PLAIN line for a shared pointer to an
// API class, and names no family. The groups are mixed further down, so the macro's name, not the
// position, tells which kind a line is.
TALLOWEN_FAMILY_CODE(portalProjectOverviewProvider);
TALLOWEN_ASYNC_CODE(QList<PortalMilestone>);
TALLOWEN_FUTURE_CODE(QList<PortalMilestone>);
TALLOWEN_FAMILY_CODE(portalProjectMilestonesProvider);
TALLOWEN_ASYNC_CODE(PortalTaskPage);
TALLOWEN_FUTURE_CODE(PortalTaskPage);
TALLOWEN_FAMILY_CODE(portalProjectTasksProvider);
TALLOWEN_ASYNC_CODE(QList<PortalFile>);
TALLOWEN_FUTURE_CODE(QList<PortalFile>);
TALLOWEN_FAMILY_CODE(portalProjectFilesProvider);
// A list of versions is a different type from the list of files above, so it has a pair of its
// own.
TALLOWEN_ASYNC_CODE(QList<PortalFileVersion>);
TALLOWEN_FUTURE_CODE(QList<PortalFileVersion>);
TALLOWEN_FAMILY_CODE(portalFileVersionsProvider);
// The argument is the whole std::shared_ptr type, not the class it points to: code made for the
// one does not serve the other. A provider of another API object needs both lines, with exactly
// the type it holds.
TALLOWEN_STATE_CODE(std::shared_ptr<PortalApprovalsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalApprovalsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalProjectsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalProjectsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalQuotesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalQuotesApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalChangeRequestsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalChangeRequestsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalDiscussionsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalDiscussionsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<ClientChatsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ClientChatsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalSettingsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalSettingsApi>);
// Asynchronous pairs again, in the middle of the API pairs; these three types have no family line
// beside them.
TALLOWEN_ASYNC_CODE(JsonMap);
TALLOWEN_FUTURE_CODE(JsonMap);
TALLOWEN_ASYNC_CODE(PortalSettingsBundle);
TALLOWEN_FUTURE_CODE(PortalSettingsBundle);
TALLOWEN_ASYNC_CODE(QList<PortalRoleDefinition>);
TALLOWEN_FUTURE_CODE(QList<PortalRoleDefinition>);
// From here to the end each type is a shared pointer, so each takes STATE and PLAIN, and none
// takes ASYNC or FUTURE.
TALLOWEN_STATE_CODE(std::shared_ptr<PortalOverviewApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalOverviewApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalProjectWorkspaceApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalProjectWorkspaceApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalClientsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalClientsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalAuditApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalAuditApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalPreviewApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalPreviewApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<PortalInvoicesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PortalInvoicesApi>);

}  // namespace tallowen
