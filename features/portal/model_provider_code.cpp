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

// Emits the out-of-line code for the portal's asynchronous providers, as a flat list of macro
// lines in which nothing calls anything else. The ASYNC and FUTURE lines are given a value type
// and the FAMILY line a provider object, so the usual group is a pair for the type followed by its
// family. Each value type has one pair here. A second provider with the same value type therefore
// adds only its own FAMILY line, since repeating the pair would define the same code twice.
TALLOWEN_ASYNC_CODE(QList<PickableProject>);
TALLOWEN_FUTURE_CODE(QList<PickableProject>);
TALLOWEN_FAMILY_CODE(portalPickableProjectsProvider);
TALLOWEN_ASYNC_CODE(ClientOrganizationPage);
TALLOWEN_FUTURE_CODE(ClientOrganizationPage);
TALLOWEN_FAMILY_CODE(portalOrganizationsProvider);
TALLOWEN_ASYNC_CODE(ClientUserPage);
TALLOWEN_FUTURE_CODE(ClientUserPage);
TALLOWEN_FAMILY_CODE(portalClientUsersProvider);
TALLOWEN_ASYNC_CODE(ClientWorkspace);
TALLOWEN_FUTURE_CODE(ClientWorkspace);
TALLOWEN_FAMILY_CODE(portalClientWorkspaceProvider);
// The list type is what counts here, not its element: QList<ClientActivityEntry> and
// ClientActivityEntry are different template arguments, and code made for one doesn't serve the
// other. The preprocessor splits macro arguments at commas, so a type such as QHash<QString, int>
// would arrive as two arguments unless it is given an alias first.
TALLOWEN_ASYNC_CODE(QList<ClientActivityEntry>);
TALLOWEN_FUTURE_CODE(QList<ClientActivityEntry>);
TALLOWEN_FAMILY_CODE(portalClientActivityProvider);
TALLOWEN_ASYNC_CODE(PortalProjectPage);
TALLOWEN_FUTURE_CODE(PortalProjectPage);
TALLOWEN_FAMILY_CODE(portalProjectsProvider);
// A single project needs its own pair beside PortalProjectPage, because the two are unrelated
// types to the templates.
TALLOWEN_ASYNC_CODE(PortalProject);
TALLOWEN_FUTURE_CODE(PortalProject);
TALLOWEN_FAMILY_CODE(portalProjectProvider);
TALLOWEN_ASYNC_CODE(QuotePage);
TALLOWEN_FUTURE_CODE(QuotePage);
TALLOWEN_FAMILY_CODE(portalQuotesProvider);
TALLOWEN_ASYNC_CODE(QuoteDetail);
TALLOWEN_FUTURE_CODE(QuoteDetail);
TALLOWEN_FAMILY_CODE(portalQuoteProvider);
TALLOWEN_ASYNC_CODE(InvoicePage);
TALLOWEN_FUTURE_CODE(InvoicePage);
TALLOWEN_FAMILY_CODE(portalInvoicesProvider);
TALLOWEN_ASYNC_CODE(InvoiceDetail);
TALLOWEN_FUTURE_CODE(InvoiceDetail);
TALLOWEN_FAMILY_CODE(portalInvoiceProvider);
// This type has the pair but no FAMILY line.
TALLOWEN_ASYNC_CODE(OverviewLayout);
TALLOWEN_FUTURE_CODE(OverviewLayout);
TALLOWEN_ASYNC_CODE(OverviewData);
TALLOWEN_FUTURE_CODE(OverviewData);
TALLOWEN_FAMILY_CODE(portalOverviewProvider);
TALLOWEN_ASYNC_CODE(ChangeRequestPage);
TALLOWEN_FUTURE_CODE(ChangeRequestPage);
TALLOWEN_FAMILY_CODE(portalChangeRequestsProvider);
TALLOWEN_ASYNC_CODE(PortalChangeRequest);
TALLOWEN_FUTURE_CODE(PortalChangeRequest);
TALLOWEN_FAMILY_CODE(portalChangeRequestProvider);
// Here too the pair stands alone, with the list as its value type.
TALLOWEN_ASYNC_CODE(QList<PortalRef>);
TALLOWEN_FUTURE_CODE(QList<PortalRef>);

}  // namespace tallowen
