#pragma once
// The page of each analytics report, for the router's places and for a saved report opened as a
// custom report.
#include <QWidget>
#include <optional>

#include "features/reporting/data/analytics_api.h"

namespace tallowen {

class Container;

// The report's page, starting from `opened` when given.
QWidget* analyticsReportPage(Container& container, AnalyticsReport report,
                             std::optional<AnalyticsTemplate> opened = std::nullopt);

}  // namespace tallowen
