/*
 * Turns the members report's query into request parameters and reads the reply's rows into
 * records. An edit goes through copyWith, which returns the changed query; params then builds the
 * pairs to send and asks period for the duration and days. The current day is passed in by the
 * caller and handed down to both.
 */
#include "features/reporting/data/members_report.h"

#include "features/reporting/data/report_reading.h"

namespace tallowen {

MembersReportQuery MembersReportQuery::copyWith(const MembersReportChange& change) const {
    return copyWith([&change](MembersReportQueryFields& f) {
        // Size and custom days are left out of this test: from page 3, a change of size alone
        // stays on page 3, while a search alone goes to page 1.
        const bool refilters = change.search || change.archived || change.duration || change.isAscending;
        if (change.archived) f.archived = *change.archived;
        if (change.duration) f.duration = *change.duration;
        if (change.from) f.from = change.from;
        if (change.isAscending) f.isAscending = *change.isAscending;
        if (change.search) f.search = *change.search;
        if (change.size) f.size = *change.size;
        if (change.to) f.to = change.to;
        if (change.page) {
            f.page = *change.page;
        } else if (refilters) {
            f.page = 1;
        }
    });
}

std::pair<QString, std::optional<QString>> MembersReportQuery::period(QDate today) const {
    // The first star takes the record from the pointer, the second reaches the record's fields.
    const auto& f = **this;
    return {durationWire(f.duration), durationRange(f.duration, today, f.from, f.to)};
}

HttpQuery MembersReportQuery::params(QDate today) const {
    const auto& f = **this;
    HttpQuery query;
    query.append({QStringLiteral("index"), QString::number(f.page)});
    query.append({QStringLiteral("size"), QString::number(f.size)});
    query.append({QStringLiteral("field"), QStringLiteral("name")});
    query.append({QStringLiteral("order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    if (!f.search.isEmpty()) query.append({QStringLiteral("search"), f.search});
    query.append({QStringLiteral("archived"), f.archived ? QStringLiteral("true") : QStringLiteral("false")});
    // One call gives both values, so the duration and its range rest on the same day. Without a
    // range no "date_range" is sent.
    const auto [duration, range] = period(today);
    query.append({QStringLiteral("duration"), duration});
    if (range) query.append({QStringLiteral("date_range"), *range});
    return query;
}

MembersReportRow MembersReportRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    MembersReportRowFields f;
    f.id = report_reading::idText(json["id"]);
    f.name = report_reading::nameText(json["name"]);
    f.email = report_reading::nameText(json["email"]);
    f.avatarUrl = report_reading::optionalText(json["avatar_url"]);
    f.tasks = reportCount(json["tasks"]);
    f.overdue = reportCount(json["overdue"]);
    f.completed = reportCount(json["completed"]);
    f.ongoing = reportCount(json["ongoing"]);
    // Without the map these three counts keep their default of 0.
    if (const std::optional<JsonValue> stat = report_reading::optionalMap(json["tasks_stat"])) {
        f.todo = reportCount((*stat)["todo"]);
        f.doing = reportCount((*stat)["doing"]);
        f.done = reportCount((*stat)["done"]);
    }
    return MembersReportRow(std::move(f));
}

}  // namespace tallowen
