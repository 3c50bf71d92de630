#pragma once
// The insights families: one value per scope (project and archived flag), loaded on the first watch and
// dropped when no screen watches it.
#include <QList>
#include <memory>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/insights/data/insights_api.h"

namespace tallowen {

extern const Provider<std::shared_ptr<InsightsApi>> insightsApiProvider;

extern const FutureProviderFamily<ProjectOverview, InsightsScope> insOverviewProvider;
extern const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insStatusProvider;
extern const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insPriorityProvider;
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLastUpdatedProvider;
extern const FutureProviderFamily<DeadlineSummary, InsightsScope> insDeadlineProvider;
extern const FutureProviderFamily<InsightMemberStats, InsightsScope> insMemberStatsProvider;
extern const FutureProviderFamily<QList<MemberLoad>, InsightsScope> insTasksByMembersProvider;
extern const FutureProviderFamily<QList<InsightTask>, MemberTasksKey> insMemberTasksProvider;
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLateProvider;
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insEarlyProvider;
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverloggedProvider;
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverdueProvider;

}  // namespace tallowen
