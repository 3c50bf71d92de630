/*
 * Connects the screens for change requests, approvals and the audit log to their API objects. Each
 * fetch watches its API object, awaits a single call and gives back the result unchanged, so
 * replacing the API object runs it again and an exception from the call leaves the fetch as it is.
 * The fetches do not watch one another: invalidating a list leaves a single request already
 * fetched as it was, and the other way round.
 */
#include "features/portal/application/portal_requests.h"

#include "core/network/network_providers.h"

namespace tallowen {

const FutureProviderFamily<ChangeRequestPage, ChangeRequestQuery> portalChangeRequestsProvider(
    [](Ref ref, ChangeRequestQuery query) -> QCoro::Task<ChangeRequestPage> {
        const auto api = ref.watch(portalChangeRequestsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalChangeRequestsProvider"});

const FutureProviderFamily<PortalChangeRequest, QString> portalChangeRequestProvider(
    [](Ref ref, QString id) -> QCoro::Task<PortalChangeRequest> {
        const auto api = ref.watch(portalChangeRequestsApiProvider);
        co_return co_await api->get(id);
    },
    ProviderOptions{.name = "portalChangeRequestProvider"});

// No argument, so all watchers share one staff list whichever request they show.
const FutureProvider<QList<PortalRef>> portalStaffProvider(
    [](Ref ref) -> QCoro::Task<QList<PortalRef>> {
        const auto api = ref.watch(portalChangeRequestsApiProvider);
        co_return co_await api->staff();
    },
    ProviderOptions{.name = "portalStaffProvider"});

const FutureProviderFamily<QList<LinkableTask>, QString> portalLinkableTasksProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<LinkableTask>> {
        const auto api = ref.watch(portalChangeRequestsApiProvider);
        co_return co_await api->linkableTasks(projectId);
    },
    ProviderOptions{.name = "portalLinkableTasksProvider"});

// "No organization" is a key of its own: the list for all clients and the list for one client are
// fetched and invalidated separately.
const FutureProviderFamily<QList<BillableChangeRequest>, std::optional<QString>> portalBillableChangeRequestsProvider(
    [](Ref ref, std::optional<QString> organizationId) -> QCoro::Task<QList<BillableChangeRequest>> {
        // Not const like the API objects of the other fetches, because a const pointer could not
        // be moved into the call below and would be copied instead.
        auto client = ref.watch(dioProvider);
        co_return co_await billableChangeRequests(std::move(client), organizationId);
    },
    ProviderOptions{.name = "portalBillableChangeRequestsProvider"});

const FutureProviderFamily<ApprovalPage, ApprovalQuery> portalApprovalsProvider(
    [](Ref ref, ApprovalQuery query) -> QCoro::Task<ApprovalPage> {
        const auto api = ref.watch(portalApprovalsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalApprovalsProvider"});

const FutureProviderFamily<PortalApproval, QString> portalApprovalProvider(
    [](Ref ref, QString id) -> QCoro::Task<PortalApproval> {
        const auto api = ref.watch(portalApprovalsApiProvider);
        co_return co_await api->get(id);
    },
    ProviderOptions{.name = "portalApprovalProvider"});

// Keyed by project, not by approval, so it can be watched before an approval exists.
const FutureProviderFamily<ApprovalOptions, QString> portalApprovalOptionsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ApprovalOptions> {
        const auto api = ref.watch(portalApprovalsApiProvider);
        co_return co_await api->options(projectId);
    },
    ProviderOptions{.name = "portalApprovalOptionsProvider"});

const FutureProviderFamily<AuditPage, AuditQuery> portalAuditProvider(
    [](Ref ref, AuditQuery query) -> QCoro::Task<AuditPage> {
        const auto api = ref.watch(portalAuditApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalAuditProvider"});

}  // namespace tallowen
