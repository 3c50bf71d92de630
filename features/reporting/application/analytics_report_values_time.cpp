// The values of the utilization, time and budget reports.
#include "features/reporting/application/analytics_report_values_impl.h"

namespace tallowen {

TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsUtilization)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsTimeReport)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsBudget)

}  // namespace tallowen
