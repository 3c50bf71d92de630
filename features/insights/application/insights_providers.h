/*
 * Declares the providers through which project insights are watched: one InsightsApi and, on top
 * of it, a family for each figure or task list. Watchers whose keys compare equal share one entry,
 * while the same project with the other archived flag is a separate entry with its own request.
 * Each extern declaration is followed by a macro line naming the same provider, and a new provider
 * needs both.
 */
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
TALLOWEN_EXTERN_PROVIDER(insightsApiProvider);

extern const FutureProviderFamily<ProjectOverview, InsightsScope> insOverviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insOverviewProvider);
extern const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insStatusProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insStatusProvider);
extern const FutureProviderFamily<QList<BreakdownItem>, InsightsScope> insPriorityProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insPriorityProvider);
// Has the same type as the late, early, overlogged and overdue families, so the compiler does not
// notice when one is used in place of another.
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLastUpdatedProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insLastUpdatedProvider);
extern const FutureProviderFamily<DeadlineSummary, InsightsScope> insDeadlineProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insDeadlineProvider);
extern const FutureProviderFamily<InsightMemberStats, InsightsScope> insMemberStatsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insMemberStatsProvider);
extern const FutureProviderFamily<QList<MemberLoad>, InsightsScope> insTasksByMembersProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insTasksByMembersProvider);
// Keyed by member and scope together: one member seen with and without archived tasks takes two
// entries.
extern const FutureProviderFamily<QList<InsightTask>, MemberTasksKey> insMemberTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insMemberTasksProvider);
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insLateProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insLateProvider);
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insEarlyProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insEarlyProvider);
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverloggedProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insOverloggedProvider);
extern const FutureProviderFamily<QList<InsightTask>, InsightsScope> insOverdueProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(insOverdueProvider);

}  // namespace tallowen
