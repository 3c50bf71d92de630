#pragma once
// The REST client of the time reports. Only the option calls of the shared filters are here; the report
// pages add theirs beside them.
#include <QCoroTask>
#include <QList>
#include <memory>

#include "core/state/providers.h"
#include "features/reporting/data/time_report_filters.h"

namespace tallowen {

class HttpClient;

// Stateless: every operation is one request through the shared HTTP client.
class TimeReportsApi {
public:
    explicit TimeReportsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // POST /api/v1/reporting/allocation/categories with the bare array of team ids; with their colours.
    QCoro::Task<QList<TimeReportOption>> categories(QList<QString> teamIds) const;
    // POST /api/v1/reporting/allocation/projects with {"selectedTeams", "selectedCategories",
    // "noCategoryIncluded"}; without colours.
    QCoro::Task<QList<TimeReportOption>> projects(QList<QString> teamIds, QList<QString> categoryIds,
                                                  bool noCategory) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TimeReportsApi>> timeReportsApiProvider;

}  // namespace tallowen
