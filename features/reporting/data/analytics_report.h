/*
 * Names the nine predefined reports and lists them once more as a constant array, so that code can
 * loop over them.
 */
#pragma once
// The predefined reports of the analytics hub, in their declaration order.
namespace tallowen {

enum class AnalyticsReport {
    projectHealth,
    plannedVsActualTasks,
    plannedVsActualMilestones,
    utilization,
    timeReport,
    budgetTracking,
    velocity,
    cumulativeFlow,
    timeInStatus,
};

// Kept in step with the enum by hand: a new enumerator that is not added here compiles but is
// skipped by loops over this array.
inline constexpr AnalyticsReport kAnalyticsReports[] = {
    AnalyticsReport::projectHealth,  AnalyticsReport::plannedVsActualTasks, AnalyticsReport::plannedVsActualMilestones,
    AnalyticsReport::utilization,    AnalyticsReport::timeReport,           AnalyticsReport::budgetTracking,
    AnalyticsReport::velocity,       AnalyticsReport::cumulativeFlow,       AnalyticsReport::timeInStatus,
};

}  // namespace tallowen
