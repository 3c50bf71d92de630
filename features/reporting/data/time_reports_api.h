#pragma once
// The REST client of the time reports: the option calls of the shared filters, the common request body
// and the four reports with the timesheet's export.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <memory>

#include "core/state/providers.h"
#include "features/reporting/data/time_report_filters.h"
#include "features/reporting/data/time_report_rows.h"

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

    // The common body of the filters with the team, category and project ids in effect, its period as of
    // `now` (local time). Sends nothing.
    static TimeReportBody body(const TimeReportFilters& filters, const QList<QString>& categoryIds,
                               const QList<QString>& projectIds, const QList<QString>& teamIds, const QDateTime& now);

    // Every report is a POST of the body with "archived" in the query; a reading, so it may be repeated.
    // POST /api/v1/reporting/time-reports/estimated-vs-actual, the body with "type" and "selectNoCategory".
    QCoro::Task<QList<EstimateActualRow>> estimateVsActual(TimeReportBody body, bool archived, bool manDays) const;
    // POST /api/v1/reporting/allocation/.
    QCoro::Task<Timesheet> timesheet(TimeReportBody body, bool archived) const;
    // GET /api/v1/reporting-export/allocation/export: the file's bytes; a refusal fails the call.
    QCoro::Task<QByteArray> exportTimesheet(TimeReportBody body) const;
    // POST /api/v1/reporting/time-reports/projects/.
    QCoro::Task<QList<ProjectTimeRow>> projectTimes(TimeReportBody body, bool archived) const;
    // POST /api/v1/reporting/time-reports/members/ with the given JSON body (the common one and the
    // members' extra keys).
    QCoro::Task<MemberTimeReport> memberTimes(QByteArray body, bool archived) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TimeReportsApi>> timeReportsApiProvider;
TALLOWEN_EXTERN_PROVIDER(timeReportsApiProvider);

}  // namespace tallowen
