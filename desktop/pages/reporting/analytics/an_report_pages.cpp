/*
 * Maps a report kind to a newly created page for it, handing on the template it was opened from,
 * if there is one.
 */
#include "desktop/pages/reporting/analytics/an_report_pages.h"

#include "desktop/pages/reporting/analytics/desk_an_flow_page.h"
#include "desktop/pages/reporting/analytics/desk_an_project_pages.h"
#include "desktop/pages/reporting/analytics/desk_an_status_time_page.h"
#include "desktop/pages/reporting/analytics/desk_an_velocity_page.h"

namespace tallowen {

// The page is made without a parent, so the caller owns it until a layout or parent takes it.
// Moving `opened` in several cases is fine because one call runs only one of them.
QWidget* analyticsReportPage(Container& container, AnalyticsReport report, std::optional<AnalyticsTemplate> opened) {
    switch (report) {
    case AnalyticsReport::velocity: return new DeskAnVelocityPage(container, std::move(opened));
    case AnalyticsReport::cumulativeFlow: return new DeskAnFlowPage(container, std::move(opened));
    case AnalyticsReport::timeInStatus: return new DeskAnStatusTimePage(container, std::move(opened));
    case AnalyticsReport::projectHealth: return new DeskAnProjectHealthPage(container, std::move(opened));
    case AnalyticsReport::plannedVsActualTasks: return new DeskAnPlannedTasksPage(container, std::move(opened));
    // These four give nullptr, which the caller has to check for.
    case AnalyticsReport::plannedVsActualMilestones:
    case AnalyticsReport::utilization:
    case AnalyticsReport::timeReport:
    case AnalyticsReport::budgetTracking: break;
    }
    return nullptr;
}

}  // namespace tallowen
