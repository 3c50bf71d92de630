#pragma once
// The observable values over the portal's change requests, approval requests and audit log: pages per
// query, one request per id, the staff list, a project's linkable tasks and approval options, and the
// change requests that can still be billed. Each is fetched when first watched and dropped when nothing
// watches it; screens invalidate them after writes.
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/data/portal_audit_api.h"
#include "features/portal/data/portal_change_requests_api.h"

namespace tallowen {

extern const FutureProviderFamily<ChangeRequestPage, ChangeRequestQuery> portalChangeRequestsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalChangeRequestsProvider);
// By change-request id.
extern const FutureProviderFamily<PortalChangeRequest, QString> portalChangeRequestProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalChangeRequestProvider);
extern const FutureProvider<QList<PortalRef>> portalStaffProvider;
TALLOWEN_EXTERN_FUTURE(portalStaffProvider);
// By project id.
extern const FutureProviderFamily<QList<LinkableTask>, QString> portalLinkableTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalLinkableTasksProvider);
// By client organization id, or none for all; over the shared HTTP client itself.
extern const FutureProviderFamily<QList<BillableChangeRequest>, std::optional<QString>>
    portalBillableChangeRequestsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalBillableChangeRequestsProvider);

extern const FutureProviderFamily<ApprovalPage, ApprovalQuery> portalApprovalsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalApprovalsProvider);
// By approval request id.
extern const FutureProviderFamily<PortalApproval, QString> portalApprovalProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalApprovalProvider);
// By project id.
extern const FutureProviderFamily<ApprovalOptions, QString> portalApprovalOptionsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalApprovalOptionsProvider);

extern const FutureProviderFamily<AuditPage, AuditQuery> portalAuditProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalAuditProvider);

}  // namespace tallowen
