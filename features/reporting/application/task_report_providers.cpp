/*
 * Loads the two task reports and the label choices with one reporting API call each. The reports
 * follow only their query and the API, so a changed filter reaches them as a new key.
 */
#include "features/reporting/application/task_report_providers.h"

#include "features/reporting/data/reporting_api.h"

namespace tallowen {

const FutureProviderFamily<AllTasksReport, AllTasksQuery> allTasksReportProvider(
    [](Ref ref, AllTasksQuery query) -> QCoro::Task<AllTasksReport> {
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->allTasks(query);
    },
    ProviderOptions{true, "allTasksReportProvider"});

const FutureProvider<QList<ReportLabel>> reportLabelsProvider(
    [](Ref ref) -> QCoro::Task<QList<ReportLabel>> {
        const auto api = ref.watch(reportingApiProvider);
        // Takes no query, so changing the all-tasks filters does not load the labels again.
        co_return co_await api->labels();
    },
    ProviderOptions{true, "reportLabelsProvider"});

const FutureProviderFamily<ProgressReport, ProgressQuery> progressReportProvider(
    [](Ref ref, ProgressQuery query) -> QCoro::Task<ProgressReport> {
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->progress(query);
    },
    ProviderOptions{true, "progressReportProvider"});

}  // namespace tallowen
