#pragma once
// The loaded values of the all-tasks and progress-tracking reports, each keyed by its query, and the
// labels of the all-tasks label filter; disposed when no screen watches them.
#include <QList>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/reporting/data/all_tasks_report.h"
#include "features/reporting/data/progress_report.h"

namespace tallowen {

extern const FutureProviderFamily<AllTasksReport, AllTasksQuery> allTasksReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(allTasksReportProvider);
extern const FutureProvider<QList<ReportLabel>> reportLabelsProvider;
TALLOWEN_EXTERN_FUTURE(reportLabelsProvider);
extern const FutureProviderFamily<ProgressReport, ProgressQuery> progressReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(progressReportProvider);

}  // namespace tallowen
