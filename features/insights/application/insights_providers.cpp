/*
 * Binds each insights family to one InsightsApi method: the family's key supplies the arguments,
 * and the loader watches the API provider and awaits the call. Families keyed by a plain scope are
 * built by one helper, while the member task list has a longer key and is written out. Because the
 * loaders watch the API provider, a new shared client leads to a new API object and makes the
 * loaded families stale.
 */
#include "features/insights/application/insights_providers.h"

#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<InsightsApi>> insightsApiProvider(
    [](Ref ref) { return std::make_shared<InsightsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "insightsApiProvider"});

namespace {

// A family over one InsightsApi method taking (projectId, archived).
template <class T>
using ScopeCall = QCoro::Task<T> (InsightsApi::*)(QString, bool) const;

// T is deduced from the method's return type: &InsightsApi::byStatus gives QList<BreakdownItem>. A
// family declared with another value type therefore does not compile.
template <class T>
FutureProviderFamily<T, InsightsScope> scopeFamily(ScopeCall<T> call, const char* name) {
    // The method pointer is captured by value because scopeFamily has returned long before a load
    // runs.
    return FutureProviderFamily<T, InsightsScope>(
        [call](Ref ref, InsightsScope scope) -> QCoro::Task<T> {
            // The local shared_ptr keeps the API object alive across the await, even if the
            // provider is rebuilt meanwhile.
            const auto api = ref.watch(insightsApiProvider);
            // std::shared_ptr has no ->* operator, hence the explicit dereference.
            co_return co_await ((*api).*call)(scope.projectId, scope.archived);
        },
        ProviderOptions{.name = name});
}

}  // namespace

const FutureProviderFamily<ProjectOverview, InsightsScope> insOverviewProvider =
    scopeFamily(&InsightsApi::overview, "insOverviewProvider");
const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insStatusProvider =
    scopeFamily(&InsightsApi::byStatus, "insStatusProvider");
const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insPriorityProvider =
    scopeFamily(&InsightsApi::byPriority, "insPriorityProvider");
const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLastUpdatedProvider =
    scopeFamily(&InsightsApi::lastUpdatedTasks, "insLastUpdatedProvider");
const FutureProviderFamily<DeadlineSummary, InsightsScope> insDeadlineProvider =
    scopeFamily(&InsightsApi::deadline, "insDeadlineProvider");
const FutureProviderFamily<InsightMemberStats, InsightsScope> insMemberStatsProvider =
    scopeFamily(&InsightsApi::memberStats, "insMemberStatsProvider");
const FutureProviderFamily<QList<MemberLoad>, InsightsScope> insTasksByMembersProvider =
    scopeFamily(&InsightsApi::tasksByMembers, "insTasksByMembersProvider");
const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLateProvider =
    scopeFamily(&InsightsApi::completedLate, "insLateProvider");
const FutureProviderFamily<QList<InsightTask>, InsightsScope> insEarlyProvider =
    scopeFamily(&InsightsApi::completedEarly, "insEarlyProvider");
const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverloggedProvider =
    scopeFamily(&InsightsApi::overloggedTasks, "insOverloggedProvider");
const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverdueProvider =
    scopeFamily(&InsightsApi::overdueTasks, "insOverdueProvider");

// Does not fit scopeFamily, whose methods take a project and a flag but no member.
const FutureProviderFamily<QList<InsightTask>, MemberTasksKey> insMemberTasksProvider(
    [](Ref ref, MemberTasksKey key) -> QCoro::Task<QList<InsightTask>> {
        const auto api = ref.watch(insightsApiProvider);
        // Both ids are QString, so swapping them would still compile; the project comes first.
        co_return co_await api->memberTasks(key.scope.projectId, key.memberId, key.scope.archived);
    },
    ProviderOptions{.name = "insMemberTasksProvider"});

}  // namespace tallowen
