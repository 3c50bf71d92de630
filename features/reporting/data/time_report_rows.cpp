/*
 * Builds what the time reports send and reads what they get back. TimeReportBody writes the same
 * choices in two forms, a JSON body for the reports and flat text parameters for the export. In
 * the other direction a report-level reader takes the reply body, picks out its lists and hands
 * each item to that row's fromJson, which requires a map before it reads a key. Figures are read
 * leniently, so an unreadable number does not stop a report. Nothing is kept between calls.
 */
#include "features/reporting/data/time_report_rows.h"

#include "core/json/json_writer.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

OrderedJson rowTextArray(const QList<QString>& texts) {
    OrderedJson array = OrderedJson::array();
    for (const QString& text : texts) array.push_back(jsonOf(text));
    return array;
}

QString rowBoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A value that yields no number becomes 0, so a row cannot tell a missing figure from a real zero.
double realOf(const JsonValue& value) {
    return LooseDouble::read(value).value_or(0);
}

}  // namespace

// The order of the calls is the order of the keys. The export writes the same fields differently,
// so a new field has to be considered in exportParams() too.
QByteArray TimeReportBody::json(const std::function<void(JsonObjectWriter&)>& more) const {
    JsonObjectWriter body;
    body.set("teams", rowTextArray(teams))
        .set("projects", rowTextArray(projects))
        .set("categories", rowTextArray(categories));
    body.set("duration", duration);
    if (dateRange) {
        body.set("date_range", rowTextArray({dateRange->first, dateRange->second}));
    } else {
        // The key stays in the body with an explicit null, whereas exportParams() drops the
        // parameter.
        body.setOptional("date_range", std::optional<QString>(), NoneAs::Null);
    }
    body.set("archived", archived);
    // The outer "billable" key holds an object with its own "billable" key: both kinds chosen
    // gives {"billable": true, "nonBillable": true}.
    JsonObjectWriter kinds;
    kinds.set("billable", billable).set("nonBillable", nonBillable);
    body.setObject("billable", std::move(kinds));
    body.set("noCategory", noCategory);
    // `more` is empty by default, and calling an empty std::function throws, hence the test.
    if (more) more(body);
    return body.toBytes();
}

HttpQuery TimeReportBody::exportParams() const {
    HttpQuery query;
    // Ids are joined into one value, so "a" and "b" go as "a,b". An empty list still appends the
    // parameter, with an empty value.
    query.append({QStringLiteral("teams"), teams.join(u',')});
    query.append({QStringLiteral("projects"), projects.join(u',')});
    query.append({QStringLiteral("duration"), duration});
    if (dateRange) query.append({QStringLiteral("date_range"), dateRange->first + u',' + dateRange->second});
    query.append({QStringLiteral("include_archived"), rowBoolText(archived)});
    query.append({QStringLiteral("billable"), rowBoolText(billable)});
    query.append({QStringLiteral("nonBillable"), rowBoolText(nonBillable)});
    return query;
}

EstimateActualRow EstimateActualRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    EstimateActualRow row;
    row.actual = realOf(json["value"]);
    row.color = report_reading::nonEmptyText(json["color_code"]);
    row.end = report_reading::dayText(json["end_date"]);
    row.estimated = realOf(json["estimated_value"]);
    row.name = report_reading::nameText(json["name"]);
    return row;
}

TimesheetPerson TimesheetPerson::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // Filled by position from three texts, so a swapped pair would still compile; keep the order
    // of the struct's fields.
    return TimesheetPerson{report_reading::idText(json["id"]), report_reading::nameText(json["name"]),
                           report_reading::nameText(json["total_time"])};
}

TimesheetProject TimesheetProject::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TimesheetProject project;
    project.color = report_reading::nonEmptyText(json["color_code"]);
    const JsonValue logs = json["time_logs"];
    // A "time_logs" that is missing or not an array leaves the project without logs; the rest of
    // the row is still read.
    if (logs.isArray()) {
        for (const JsonValue log : logs.items())
            if (log.isObject()) project.logs.append(report_reading::nameText(log["time_logged"]));
    }
    project.name = report_reading::nameText(json["name"]);
    project.progress = reportCount(json["progress"]);
    project.statusColor = report_reading::nonEmptyText(json["status_color_code"]);
    project.total = report_reading::nameText(json["total"]);
    return project;
}

// People must stay in the order of "users": a log carries no person id, and its column is found by
// position alone.
Timesheet timesheetFromJson(const JsonValue& body) {
    Timesheet sheet;
    for (const JsonValue& item : asJsonList(body["users"])) sheet.people.append(TimesheetPerson::fromJson(item));
    for (const JsonValue& item : asJsonList(body["projects"])) sheet.projects.append(TimesheetProject::fromJson(item));
    return sheet;
}

ProjectTimeRow ProjectTimeRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return ProjectTimeRow{report_reading::nonEmptyText(json["color_code"]),
                          report_reading::idText(json["id"]), report_reading::nameText(json["name"]),
                          LooseInt::read(json["logged_time"])};
}

MemberTimeRow MemberTimeRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    MemberTimeRow row;
    row.name = report_reading::nameText(json["name"]);
    row.seconds = LooseInt::read(json["logged_time"]);
    row.percent = realOf(json["utilization_percent"]);
    row.state = report_reading::nameText(json["utilization_state"]);
    row.overUnderHours = realOf(json["over_under_utilized_hours"]);
    return row;
}

MemberTimeReport MemberTimeReport::fromJson(const JsonValue& body) {
    MemberTimeReport report;
    // Without "totals" both hours stay 0 and the rows are still read.
    if (const std::optional<JsonValue> totals = report_reading::optionalMap(body["totals"])) {
        report.loggedHours = realOf((*totals)["total_time_logs"]);
        report.estimatedHours = realOf((*totals)["total_estimated_hours"]);
    }
    for (const JsonValue& item : asJsonList(body["filteredRows"])) report.rows.append(MemberTimeRow::fromJson(item));
    return report;
}

}  // namespace tallowen
