// The reads of the all-tasks and progress-tracking reports, and the all-tasks export.
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "features/reporting/data/reporting_api.h"

namespace tallowen {

namespace {

// The all-tasks report is asked for by a POST that changes nothing: it reloads no task list.
RequestOptions allTasksReadingWrite() {
    RequestOptions options;
    // exportAllTasks starts from these options too, so a change here affects both the report and
    // its export.
    options.readOnly = true;
    return options;
}

}  // namespace

QCoro::Task<AllTasksReport> ReportingApi::allTasks(AllTasksQuery query) const {
    // The whole query travels in the body, so the URL's query stays empty.
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/all-tasks"), HttpQuery(),
                         query.body(), allTasksReadingWrite());
    co_return AllTasksReport::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<ReportLabel>> ReportingApi::labels() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/labels"));
    QList<ReportLabel> labels;
    // Labels keep the service's order; duplicates are not removed.
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) labels.append(ReportLabel::fromJson(item));
    co_return labels;
}

QCoro::Task<QByteArray> ReportingApi::exportAllTasks(AllTasksQuery query, bool excel) const {
    // The bytes and cache settings are added to the read-only mark, and all must be in place
    // before the options are moved into the call.
    RequestOptions options = allTasksReadingWrite();
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    // The path alone picks the format. The body is built as in allTasks, so the file is asked for
    // with the same filters as the report.
    const QString path = excel ? QStringLiteral("/api/v1/reporting/all-tasks/export/excel")
                               : QStringLiteral("/api/v1/reporting/all-tasks/export/csv");
    const HttpResponse reply =
        co_await apiCall(client_, "POST", path, HttpQuery(), query.body(), std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<ProgressReport> ReportingApi::progress(ProgressQuery query) const {
    // Unlike allTasks, this query goes out as URL parameters and needs no special options.
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/reporting/progress-tracking"), query.params());
    co_return ProgressReport::fromJson(ApiEnvelope::bodyMap(reply));
}

}  // namespace tallowen
