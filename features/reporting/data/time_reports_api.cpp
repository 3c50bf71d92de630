/*
 * Sends the time reports' requests and decodes their replies. The category and project calls
 * supply the options of the filters; body() then turns the filters and the ids in effect into a
 * TimeReportBody, which goes to a report or to the export. Member times are the exception and take
 * a body already written as bytes. Each call awaits one request, unwraps the reply and builds the
 * rows before it returns, so a reply that cannot be read fails the same task as a failed request.
 */
#include "features/reporting/data/time_reports_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/reporting/data/report_duration.h"

namespace tallowen {

namespace {

OrderedJson reportTextArray(const QList<QString>& texts) {
    OrderedJson array = OrderedJson::array();
    for (const QString& text : texts) array.push_back(jsonOf(text));
    return array;
}

}  // namespace

const Provider<std::shared_ptr<TimeReportsApi>> timeReportsApiProvider(
    [](Ref ref) { return std::make_shared<TimeReportsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "timeReportsApiProvider"});

// Parameters are taken by value because the coroutine can suspend: its frame then owns the list,
// while a reference could dangle once the caller has moved on.
QCoro::Task<QList<TimeReportOption>> TimeReportsApi::categories(QList<QString> teamIds) const {
    const QByteArray body = toJsonBytes(reportTextArray(teamIds));
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/allocation/categories"),
                                                HttpQuery(), body);
    co_return mapEach(ApiEnvelope::bodyList(reply),
                      [](const JsonValue& item) { return TimeReportOption::fromJson(item, true); });
}

QCoro::Task<QList<TimeReportOption>> TimeReportsApi::projects(QList<QString> teamIds, QList<QString> categoryIds,
                                                              bool noCategory) const {
    JsonObjectWriter body;
    body.set("selectedTeams", reportTextArray(teamIds))
        .set("selectedCategories", reportTextArray(categoryIds))
        .set("noCategoryIncluded", noCategory);
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/allocation/projects"),
                                                HttpQuery(), body.toBytes());
    // False leaves the colour unread, so project options have none even when the reply carries
    // "color_code".
    co_return mapEach(ApiEnvelope::bodyList(reply),
                      [](const JsonValue& item) { return TimeReportOption::fromJson(item, false); });
}

// The id sets inside `filters` are not read. There, none means all, which a plain list cannot
// express, so the caller works out the ids in effect and passes them separately.
TimeReportBody TimeReportsApi::body(const TimeReportFilters& filters, const QList<QString>& categoryIds,
                                    const QList<QString>& projectIds, const QList<QString>& teamIds,
                                    const QDateTime& now) {
    TimeReportBody body;
    body.teams = teamIds;
    body.projects = projectIds;
    body.categories = categoryIds;
    body.duration = durationWire(filters->duration);
    // The day is taken after converting to local time, since it decides where the period starts
    // and ends: Sunday 23:30 UTC is already Monday at UTC+2. With no range, dateRange stays none,
    // which the JSON body sends as null and the export leaves out.
    if (const std::optional<QString> range =
            durationRange(filters->duration, now.toLocalTime().date(), filters->from, filters->to)) {
        // The range is one text, "first,last". With two "yyyy-MM-dd" days the comma is at index
        // 10, so left(10) is the first day and mid(11) the last.
        const qsizetype comma = range->indexOf(u',');
        body.dateRange = std::pair(range->left(comma), range->mid(comma + 1));
    }
    body.archived = filters->archived;
    body.billable = filters->billable;
    body.nonBillable = filters->nonBillable;
    body.noCategory = filters->noCategory;
    return body;
}

namespace {

// The reports are POSTs, so the method alone does not show that they only read; this option says
// so for each of them.
RequestOptions reading() {
    RequestOptions options;
    options.readOnly = true;
    return options;
}

// This goes in the query beside the body's own "archived" key. Neither is derived from the other,
// so the caller has to keep the two equal.
HttpQuery timeReportArchivedQuery(bool archived) {
    return HttpQuery{{QStringLiteral("archived"), archived ? QStringLiteral("true") : QStringLiteral("false")}};
}

}  // namespace

QCoro::Task<QList<EstimateActualRow>> TimeReportsApi::estimateVsActual(TimeReportBody body, bool archived,
                                                                       bool manDays) const {
    const bool noCategory = body.noCategory;
    // The extra keys land after the common ones. "selectNoCategory" repeats the body's
    // "noCategory" under a second name, and both are sent.
    const QByteArray json = body.json([manDays, noCategory](JsonObjectWriter& more) {
        more.set("type", manDays ? "MAN_DAYS" : "WORKING_DAYS").set("selectNoCategory", noCategory);
    });
    const HttpResponse reply = co_await apiCall(
        client_, "POST", QStringLiteral("/api/v1/reporting/time-reports/estimated-vs-actual"),
        timeReportArchivedQuery(archived), json, reading());
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return EstimateActualRow::fromJson(item); });
}

QCoro::Task<Timesheet> TimeReportsApi::timesheet(TimeReportBody body, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/allocation/"),
                         timeReportArchivedQuery(archived), body.json(), reading());
    // The reply body is a map here, not a list, because people and projects arrive together.
    co_return timesheetFromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QByteArray> TimeReportsApi::exportTimesheet(TimeReportBody body) const {
    RequestOptions options;
    // The reply is a file, so it is asked for as raw bytes; noCache asks for a fresh one.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/reporting-export/allocation/export"),
                         body.exportParams(), std::nullopt, std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<QList<ProjectTimeRow>> TimeReportsApi::projectTimes(TimeReportBody body, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/time-reports/projects/"),
                         timeReportArchivedQuery(archived), body.json(), reading());
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return ProjectTimeRow::fromJson(item); });
}

// The bytes are sent unchanged, so the members' extra keys must already be in them, added through
// the `more` argument of TimeReportBody::json() or in another way.
QCoro::Task<MemberTimeReport> TimeReportsApi::memberTimes(QByteArray body, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/time-reports/members/"),
                         timeReportArchivedQuery(archived), body, reading());
    co_return MemberTimeReport::fromJson(ApiEnvelope::bodyMap(reply));
}

}  // namespace tallowen
