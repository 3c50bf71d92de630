/*
 * Runs the two Overview fetches through one shared API object, which both watch, so replacing that
 * object makes them run again.
 */
#include "features/portal/application/portal_overview.h"

namespace tallowen {

const FutureProvider<OverviewLayout> portalOverviewLayoutProvider(
    [](Ref ref) -> QCoro::Task<OverviewLayout> {
        const auto api = ref.watch(portalOverviewApiProvider);
        co_return co_await api->layout();
    },
    ProviderOptions{.name = "portalOverviewLayoutProvider"});

const FutureProviderFamily<OverviewData, QString> portalOverviewProvider(
    [](Ref ref, QString key) -> QCoro::Task<OverviewData> {
        const auto api = ref.watch(portalOverviewApiProvider);
        // The family argument is one string, so the widget list is rebuilt from it here.
        const QList<PortalWidget> widgets = overviewKeyWidgets(key);
        co_return co_await api->overview(widgets);
    },
    ProviderOptions{.name = "portalOverviewProvider"});

}  // namespace tallowen
