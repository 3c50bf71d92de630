// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/insights/application/insights_providers.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<InsightsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<InsightsApi>);
TALLOWEN_ASYNC_CODE(ProjectOverview);
TALLOWEN_FUTURE_CODE(ProjectOverview);
TALLOWEN_FAMILY_CODE(insOverviewProvider);
TALLOWEN_ASYNC_CODE(QList<BreakdownItem>);
TALLOWEN_FUTURE_CODE(QList<BreakdownItem>);
TALLOWEN_FAMILY_CODE(insStatusProvider);
TALLOWEN_ASYNC_CODE(QList<InsightTask>);
TALLOWEN_FUTURE_CODE(QList<InsightTask>);
TALLOWEN_FAMILY_CODE(insLastUpdatedProvider);
TALLOWEN_ASYNC_CODE(DeadlineSummary);
TALLOWEN_FUTURE_CODE(DeadlineSummary);
TALLOWEN_FAMILY_CODE(insDeadlineProvider);
TALLOWEN_ASYNC_CODE(InsightMemberStats);
TALLOWEN_FUTURE_CODE(InsightMemberStats);
TALLOWEN_FAMILY_CODE(insMemberStatsProvider);
TALLOWEN_ASYNC_CODE(QList<MemberLoad>);
TALLOWEN_FUTURE_CODE(QList<MemberLoad>);
TALLOWEN_FAMILY_CODE(insTasksByMembersProvider);
TALLOWEN_FAMILY_CODE(insMemberTasksProvider);

}  // namespace tallowen
