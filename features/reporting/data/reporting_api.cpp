/*
 * Builds the requests of the team reports and their spreadsheet exports, and turns the replies
 * into records. Most reads are GETs; the member's activities and time logs POST a JSON body. A
 * read unwraps the reply's envelope as a list or a map before its rows are read, while exports
 * gather parameters and end in exportBytes, which asks for raw bytes. Where a period is involved,
 * period(today()) gives a duration and an optional range, so the request depends on the clock's
 * day. The methods are const and share only the client and the clock, so calls need no order
 * between them.
 */
#include "features/reporting/data/reporting_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// Neither root ends in a slash, so every path added to one must begin with a slash. The exports
// here have a root of their own, which is not a path below kReporting.
const QString kReporting = QStringLiteral("/api/v1/reporting");
const QString kExport = QStringLiteral("/api/v1/reporting-export");

// A query carries text, and the words are needed here: QString::number would turn the switch into
// 1 or 0.
QString queryBoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Leaves the key out altogether when the value is none; a present but empty text is still sent, as
// an empty value. The key must be Latin-1 text.
void addIfGiven(HttpQuery& query, const char* key, const std::optional<QString>& value) {
    if (value) query.append({QString::fromLatin1(key), *value});
}

}  // namespace

// The clock is passed by reference and kept as a plain pointer, so it must outlive the
// ReportingApi; the HTTP client is held through a shared_ptr instead.
const Provider<std::shared_ptr<ReportingApi>> reportingApiProvider(
    [](Ref ref) { return std::make_shared<ReportingApi>(ref.watch(dioProvider), *ref.watch(clockProvider)); },
    ProviderOptions{false, "reportingApiProvider"});

// Delegates to the constructor that takes a clock by reference, so clock_ is set whichever
// constructor is used.
ReportingApi::ReportingApi(std::shared_ptr<HttpClient> client) : ReportingApi(std::move(client), Clock::system()) {}

// Asks the clock on each call instead of keeping a day, so an instance that lives past midnight
// builds later periods from the new day.
QDate ReportingApi::today() const {
    return localToday(*clock_);
}

QCoro::Task<QList<ReportTeam>> ReportingApi::teams(bool archived) const {
    // The switch is sent in both states: false goes out as archived=false, not as a missing key.
    const HttpQuery query = {{QStringLiteral("archived"), queryBoolText(archived)}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kReporting + QStringLiteral("/overview/teams"), query);
    co_return readEach<ReportTeam>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<MembersReportResult> ReportingApi::members(MembersReportQuery query) const {
    // The parameters are worked out from today() before the request is awaited, so a reply that
    // arrives after midnight still belongs to the day on which it was asked for.
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kReporting + QStringLiteral("/members"), query.params(today()));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // The total is read from its own key and not counted from the rows, so the two numbers can
    // differ.
    co_return MembersReportResult({.rows = readEach<MembersReportRow>(asJsonList(body["members"])),
                                   .total = reportCount(body["total"])});
}

QCoro::Task<ProjectsReportResult> ReportingApi::projects(ProjectsReportQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kReporting + QStringLiteral("/projects"), query.params());
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // listOf reads the rows both here and in memberProjects, so a change to it reaches the report
    // and the member panel.
    co_return ProjectsReportResult(
        {.rows = ProjectsReportRow::listOf(body["projects"]), .total = reportCount(body["total"])});
}

QCoro::Task<QList<ProjectsReportGroup>> ReportingApi::groupedProjects(ProjectsReportQuery query,
                                                                       ProjectsGroupBy groupBy) const {
    // Starts from the same parameters as projects(), so both reads apply the query alike; only the
    // path and the added key differ.
    HttpQuery params = query.params();
    params.append({QStringLiteral("group_by"), fieldText(groupBy)});
    const HttpResponse reply = co_await apiCall(client_, "GET", kReporting + QStringLiteral("/projects/grouped"), params);
    co_return readEach<ProjectsReportGroup>(asJsonList(ApiEnvelope::bodyMap(reply)["groups"]));
}

QCoro::Task<MemberOverview> ReportingApi::memberOverview(QString memberId, MembersReportQuery period) const {
    const auto [duration, range] = period.period(today());
    // The member's key is teamMemberId in this request, but team_member_id in the exports and in
    // memberBody. The spellings are not interchangeable.
    HttpQuery query = {{QStringLiteral("teamMemberId"), memberId}, {QStringLiteral("duration"), duration}};
    addIfGiven(query, "date_range", range);
    query.append({QStringLiteral("archived"), queryBoolText(period->archived)});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kReporting + QStringLiteral("/overview/member/info"), query);
    co_return MemberOverview::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<MemberTaskRow>> ReportingApi::memberTasks(QString memberId, bool archived,
                                                            std::optional<QString> projectId,
                                                            std::optional<QString> duration,
                                                            std::optional<QString> dateRange,
                                                            bool onlySingleMember) const {
    // Each filter that is none is left out of the query, while archived goes out in both states.
    HttpQuery query;
    addIfGiven(query, "project", projectId);
    query.append({QStringLiteral("archived"), queryBoolText(archived)});
    addIfGiven(query, "duration", duration);
    addIfGiven(query, "date_range", dateRange);
    // False sends no key at all, not only_single_member=false.
    if (onlySingleMember) query.append({QStringLiteral("only_single_member"), QStringLiteral("true")});
    // The member is part of the path here, so the id goes through encodePathSegment; ids placed in
    // a query list are handed over as they are.
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kReporting + QStringLiteral("/overview/member/tasks/") + encodePathSegment(memberId), query);
    co_return readEach<MemberTaskRow>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<MemberTaskRow>> ReportingApi::memberPeriodTasks(QString memberId, MembersReportQuery period,
                                                                  std::optional<QString> projectId) const {
    // Resolves the period into the plain duration and range that memberTasks takes, so memberTasks
    // itself needs no clock.
    const auto [duration, range] = period.period(today());
    co_return co_await memberTasks(memberId, period->archived, projectId, duration, range, true);
}

// Shared by memberActivities and memberTimeLogs. It is not a coroutine, so it can take references:
// they are read before it returns and need not last through the request.
QByteArray ReportingApi::memberBody(const QString& memberId, const std::optional<QString>& teamId,
                                    const MembersReportQuery& period, std::optional<Billable> billable) const {
    const auto [duration, range] = period.period(today());
    OrderedJson days = OrderedJson::array();
    // A range is one comma-joined text in a query but a list in this body: "A,B" becomes ["A",
    // "B"], and no range leaves [] in place of a missing key.
    if (range) {
        for (const QString& day : range->split(u',')) days.push_back(jsonOf(day));
    }
    JsonObjectWriter body;
    // The list of days is moved into the body within this chain, so it must not be read
    // afterwards.
    body.set("team_member_id", memberId)
        .setOptional("team_id", teamId)
        .set("duration", duration)
        .set("date_range", std::move(days))
        .set("archived", period->archived);
    // Without the argument the key is absent, unlike "team_id", which stays in the body as null.
    if (billable) {
        JsonObjectWriter flags;
        flags.set("billable", billable->billable).set("nonBillable", billable->nonBillable);
        body.setObject("billable", std::move(flags));
    }
    return body.toBytes();
}

QCoro::Task<QList<MemberActivityDay>> ReportingApi::memberActivities(QString memberId, MembersReportQuery period,
                                                                     std::optional<QString> teamId) const {
    const QByteArray body = memberBody(memberId, teamId, period);
    // All parameters travel in the body; the empty HttpQuery only fills the place before it in the
    // call.
    const HttpResponse reply = co_await apiCall(
        client_, "POST", kReporting + QStringLiteral("/members/single-member-activities"), HttpQuery(), body);
    co_return memberActivityDays(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<MemberTimeLogDay>> ReportingApi::memberTimeLogs(QString memberId, MembersReportQuery period,
                                                                  bool billable, bool nonBillable,
                                                                  std::optional<QString> teamId) const {
    // The switches are matched to Billable's fields by position, billable first. Both are bool, so
    // a swap would compile and reverse the filter.
    const QByteArray body = memberBody(memberId, teamId, period, Billable{billable, nonBillable});
    const HttpResponse reply = co_await apiCall(
        client_, "POST", kReporting + QStringLiteral("/members/single-member-timelogs"), HttpQuery(), body);
    co_return memberTimeLogDays(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectsReportRow>> ReportingApi::memberProjects(QString memberId) const {
    // Archived is fixed to false here, which is why the method takes no switch for it.
    const HttpQuery query = {{QStringLiteral("team_member_id"), memberId},
                             {QStringLiteral("archived"), queryBoolText(false)}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kReporting + QStringLiteral("/members/single-member-projects"), query);
    co_return ProjectsReportRow::listOf(ApiEnvelope::bodyMap(reply)["projects"]);
}

// The common last step of the exports in this namespace block: the path is relative to kExport and
// the query is sent as the caller built it.
QCoro::Task<QByteArray> ReportingApi::exportBytes(QString path, HttpQuery query) const {
    RequestOptions options;
    // The reply is a spreadsheet and not a JSON envelope, so bytes are asked for and
    // exportReplyBytes takes the reply without ApiEnvelope.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    // A GET has no body, so nullopt holds its place before the options. These are moved, as
    // nothing reads them later.
    const HttpResponse reply = co_await apiCall(client_, "GET", kExport + path, query, std::nullopt, std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<QByteArray> ReportingApi::exportMembers(MembersReportQuery query, std::optional<QString> teamName) const {
    // Unlike members(), this does not send query.params(): only the period and the archived switch
    // are taken from the query, so anything else it holds does not shape the sheet.
    const auto [duration, range] = query.period(today());
    HttpQuery params;
    addIfGiven(params, "team_name", teamName);
    params.append({QStringLiteral("duration"), duration});
    addIfGiven(params, "date_range", range);
    params.append({QStringLiteral("archived"), queryBoolText(query->archived)});
    co_return co_await exportBytes(QStringLiteral("/members/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::exportProjects(std::optional<QString> teamName) const {
    // No ProjectsReportQuery is taken, so filters chosen for projects() do not reach this export.
    HttpQuery params;
    addIfGiven(params, "team_name", teamName);
    co_return co_await exportBytes(QStringLiteral("/projects/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::exportProjectTasks(QString projectId, QString projectName,
                                                         std::optional<QString> teamName) const {
    // The id and the name are sent side by side without being compared, so the caller must pass a
    // pair that belongs together.
    HttpQuery params = {{QStringLiteral("project_id"), projectId}, {QStringLiteral("project_name"), projectName}};
    addIfGiven(params, "team_name", teamName);
    co_return co_await exportBytes(QStringLiteral("/project-tasks/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::exportProjectMembers(QString projectId, QString projectName,
                                                           std::optional<QString> teamName) const {
    // The parameters equal those of exportProjectTasks; the path alone decides which sheet comes
    // back.
    HttpQuery params = {{QStringLiteral("project_id"), projectId}, {QStringLiteral("project_name"), projectName}};
    addIfGiven(params, "team_name", teamName);
    co_return co_await exportBytes(QStringLiteral("/project-members/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::exportProjectMemberTasks(bool archived, QString memberName, QString projectId,
                                                               QString projectName, QString teamMemberId,
                                                               std::optional<QString> teamName) const {
    // The four texts arrive in another order than they are sent, with memberName first and
    // teamMemberId last. They share one type, so a mix-up would compile; the keys here show which
    // is which.
    HttpQuery params = {{QStringLiteral("team_member_id"), teamMemberId},
                        {QStringLiteral("team_member_name"), memberName},
                        {QStringLiteral("project_id"), projectId},
                        {QStringLiteral("project_name"), projectName}};
    addIfGiven(params, "team_name", teamName);
    params.append({QStringLiteral("archived"), queryBoolText(archived)});
    co_return co_await exportBytes(QStringLiteral("/project-member-tasks/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::exportMemberTasks(QString memberId, QString memberName,
                                                        MembersReportQuery period,
                                                        std::optional<QString> teamName) const {
    const auto [duration, range] = period.period(today());
    HttpQuery params = {{QStringLiteral("team_member_id"), memberId}, {QStringLiteral("team_member_name"), memberName}};
    addIfGiven(params, "team_name", teamName);
    params.append({QStringLiteral("duration"), duration});
    addIfGiven(params, "date_range", range);
    // Fixed to true, the same switch that memberPeriodTasks turns on, so the sheet is asked for
    // this member alone.
    params.append({QStringLiteral("only_single_member"), queryBoolText(true)});
    params.append({QStringLiteral("archived"), queryBoolText(period->archived)});
    co_return co_await exportBytes(QStringLiteral("/member-tasks/export"), params);
}

QCoro::Task<QByteArray> ReportingApi::memberLogExport(QString kind, QString memberId, QString memberName,
                                                      MembersReportQuery period, std::optional<QString> teamId,
                                                      std::optional<QString> teamName) const {
    const auto [duration, range] = period.period(today());
    HttpQuery params = {{QStringLiteral("team_member_id"), memberId}};
    addIfGiven(params, "team_id", teamId);
    params.append({QStringLiteral("duration"), duration});
    addIfGiven(params, "date_range", range);
    // The name's key is member_name here, but team_member_name in exportMemberTasks.
    params.append({QStringLiteral("member_name"), memberName});
    addIfGiven(params, "team_name", teamName);
    params.append({QStringLiteral("archived"), queryBoolText(period->archived)});
    // The time-log path needs an exact match; every other kind leads to the activity path. The
    // kind itself is not sent to the service.
    const QString path = kind == u"member-time-log-breakdown" ? QStringLiteral("/member-time-log-breakdown/export")
                                                              : QStringLiteral("/member-activity-log-breakdown/export");
    co_return co_await exportBytes(path, params);
}

QCoro::Task<QByteArray> ReportingApi::exportMemberActivityLogs(QString memberId, QString memberName,
                                                               MembersReportQuery period,
                                                               std::optional<QString> teamId,
                                                               std::optional<QString> teamName) const {
    co_return co_await memberLogExport(QStringLiteral("member-activity-log-breakdown"), memberId, memberName, period,
                                       teamId, teamName);
}

QCoro::Task<QByteArray> ReportingApi::exportMemberTimeLogs(QString memberId, QString memberName,
                                                           MembersReportQuery period, std::optional<QString> teamId,
                                                           std::optional<QString> teamName) const {
    // This text must stay equal to the one memberLogExport compares with, or the call would fetch
    // the activity log.
    co_return co_await memberLogExport(QStringLiteral("member-time-log-breakdown"), memberId, memberName, period,
                                       teamId, teamName);
}

}  // namespace tallowen
