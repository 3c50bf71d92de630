/*
 * Maps each kind of analytics report to a newly created page widget, passing on the container and
 * the template it was opened with.
 */
#include "desktop/pages/reporting/analytics/pages/report_pages.h"

#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/pages/project_pages.h"
#include "desktop/pages/reporting/analytics/pages/status_time_page.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"

namespace tallowen {

// No parent is passed, so the caller has to put the page into a widget tree or delete it. Each
// case returns at once, so `opened` is moved from no more than once.
QWidget* analyticsReportPage(Container& container, AnalyticsReport report, std::optional<AnalyticsTemplate> opened) {
    switch (report) {
    case AnalyticsReport::velocity: return new DeskAnVelocityPage(container, std::move(opened));
    case AnalyticsReport::cumulativeFlow: return new DeskAnFlowPage(container, std::move(opened));
    case AnalyticsReport::timeInStatus: return new DeskAnStatusTimePage(container, std::move(opened));
    case AnalyticsReport::projectHealth: return new DeskAnProjectHealthPage(container, std::move(opened));
    case AnalyticsReport::plannedVsActualTasks: return new DeskAnPlannedTasksPage(container, std::move(opened));
    case AnalyticsReport::plannedVsActualMilestones: return new DeskAnMilestonesPage(container, std::move(opened));
    case AnalyticsReport::utilization: return new DeskAnUtilizationPage(container, std::move(opened));
    case AnalyticsReport::timeReport: return new DeskAnTimeReportPage(container, std::move(opened));
    case AnalyticsReport::budgetTracking: return new DeskAnBudgetPage(container, std::move(opened));
    }
    // Reached only by a value without a case above, so callers have to allow for null. With no
    // default label, compilers that check enum switches can report a kind that was forgotten.
    return nullptr;
}

}  // namespace tallowen
