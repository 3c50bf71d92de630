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

// Compiles the code behind a run of the portal's asynchronous providers, entirely through macro
// lines. An ASYNC line and a FUTURE line go together and take the type a provider delivers; a
// FAMILY line takes the name of a provider instead. The pairs therefore go by type and the family
// lines by provider, and the two need not match one to one. The list carries on in
// model_provider_code_3.cpp, so look through both before adding a type, since its code is to be
// compiled once.
TALLOWEN_ASYNC_CODE(QList<LinkableTask>);
TALLOWEN_FUTURE_CODE(QList<LinkableTask>);
TALLOWEN_FAMILY_CODE(portalLinkableTasksProvider);
TALLOWEN_ASYNC_CODE(QList<BillableChangeRequest>);
TALLOWEN_FUTURE_CODE(QList<BillableChangeRequest>);
TALLOWEN_FAMILY_CODE(portalBillableChangeRequestsProvider);
TALLOWEN_ASYNC_CODE(ApprovalPage);
TALLOWEN_FUTURE_CODE(ApprovalPage);
TALLOWEN_FAMILY_CODE(portalApprovalsProvider);
TALLOWEN_ASYNC_CODE(PortalApproval);
TALLOWEN_FUTURE_CODE(PortalApproval);
TALLOWEN_FAMILY_CODE(portalApprovalProvider);
TALLOWEN_ASYNC_CODE(ApprovalOptions);
TALLOWEN_FUTURE_CODE(ApprovalOptions);
TALLOWEN_FAMILY_CODE(portalApprovalOptionsProvider);
TALLOWEN_ASYNC_CODE(AuditPage);
TALLOWEN_FUTURE_CODE(AuditPage);
TALLOWEN_FAMILY_CODE(portalAuditProvider);
TALLOWEN_ASYNC_CODE(ThreadPage);
TALLOWEN_FUTURE_CODE(ThreadPage);
TALLOWEN_FAMILY_CODE(portalThreadsProvider);
TALLOWEN_ASYNC_CODE(PortalThread);
TALLOWEN_FUTURE_CODE(PortalThread);
TALLOWEN_FAMILY_CODE(portalThreadProvider);
TALLOWEN_ASYNC_CODE(ThreadOptions);
TALLOWEN_FUTURE_CODE(ThreadOptions);
TALLOWEN_FAMILY_CODE(portalThreadOptionsProvider);
// No family line follows this pair: a type can need its code here without a provider family being
// named after it.
TALLOWEN_ASYNC_CODE(QList<PreviewUser>);
TALLOWEN_FUTURE_CODE(QList<PreviewUser>);
TALLOWEN_ASYNC_CODE(ClientPreview);
TALLOWEN_FUTURE_CODE(ClientPreview);
TALLOWEN_FAMILY_CODE(portalPreviewProvider);
TALLOWEN_ASYNC_CODE(PreviewProjectDetail);
TALLOWEN_FUTURE_CODE(PreviewProjectDetail);
TALLOWEN_FAMILY_CODE(portalPreviewProjectProvider);
TALLOWEN_ASYNC_CODE(QList<ClientChat>);
TALLOWEN_FUTURE_CODE(QList<ClientChat>);
// To the compiler a list of messages has nothing to do with the list of chats above, so that pair
// does not cover this one.
TALLOWEN_ASYNC_CODE(QList<ClientChatMessage>);
TALLOWEN_FUTURE_CODE(QList<ClientChatMessage>);
TALLOWEN_FAMILY_CODE(clientChatMessagesProvider);
// A family directly after another, with no pair between them. Pairs belong to types, so a family
// whose type already has its lines does not bring them again.
TALLOWEN_FAMILY_CODE(chatClientProjectsProvider);
TALLOWEN_ASYNC_CODE(ProjectAccess);
TALLOWEN_FUTURE_CODE(ProjectAccess);
TALLOWEN_FAMILY_CODE(portalProjectAccessProvider);
// The sequence goes on with the family line that opens model_provider_code_3.cpp; keep both when
// lines move between the two.
TALLOWEN_ASYNC_CODE(ClientProjectOverview);
TALLOWEN_FUTURE_CODE(ClientProjectOverview);

}  // namespace tallowen
