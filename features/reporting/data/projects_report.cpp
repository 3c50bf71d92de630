/*
 * Carries the projects report both ways: a query record becomes the parameters of a request, and
 * the JSON of the reply becomes row and group records. Changes to a query go through `copyWith` or
 * `clearFilters`, which return a new query and settle its page, so that a narrower result is not
 * opened at a page it may no longer have; `params` then writes that query out. On the way back a
 * group reads its projects through `ProjectsReportRow::listOf`, the same reader that serves a
 * plain list of rows.
 */
#include "features/reporting/data/projects_report.h"

#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// The ids of a set joined for the wire, "__none__" written as `noneId` when one is given.
QString joinedIds(const TextSet& ids, const QString& noneId = {}) {
    // The set's own order is kept. With `noneId` "__no_client__", the ids "3", "__none__", "7"
    // give "3,__no_client__,7"; with an empty `noneId` the ids go out unchanged.
    QStringList parts;
    parts.reserve(ids.size());
    for (const QString& id : ids) parts.append(!noneId.isEmpty() && id == kProjectsNoneId ? noneId : id);
    return parts.join(u',');
}

}  // namespace

QString fieldText(ProjectsGroupBy groupBy) {
    switch (groupBy) {
    case ProjectsGroupBy::category:
        return QStringLiteral("category");
    case ProjectsGroupBy::status:
        return QStringLiteral("status");
    case ProjectsGroupBy::health:
        return QStringLiteral("health");
    case ProjectsGroupBy::team:
        return QStringLiteral("team");
    case ProjectsGroupBy::client:
        return QStringLiteral("client");
    case ProjectsGroupBy::manager:
        return QStringLiteral("manager");
    }
    // A value outside the enumerators gives a null text, not a default grouping.
    return {};
}

ProjectsReportQuery ProjectsReportQuery::copyWith(const ProjectsReportChange& change) const {
    // This calls the overload inherited from `Record`, which takes an editing function; the
    // class's `using Record::copyWith` keeps it visible beside this one.
    return copyWith([&change](ProjectsReportQueryFields& f) {
        // What counts is that a filter is given, not that it differs: an empty `statusIds` clears
        // that filter and still returns page 4 to page 1. Size and sort fields are left out on
        // purpose of the test, so they alone keep the page.
        const bool refilters = change.search || change.statusIds || change.healthIds || change.categoryIds ||
                               change.priorityIds || change.clientIds || change.teamIds || change.managerIds ||
                               change.archived;
        if (change.size) f.size = *change.size;
        if (change.sortField) f.sortField = *change.sortField;
        if (change.isAscending) f.isAscending = *change.isAscending;
        if (change.search) f.search = *change.search;
        if (change.statusIds) f.statusIds = *change.statusIds;
        if (change.healthIds) f.healthIds = *change.healthIds;
        if (change.categoryIds) f.categoryIds = *change.categoryIds;
        if (change.priorityIds) f.priorityIds = *change.priorityIds;
        if (change.clientIds) f.clientIds = *change.clientIds;
        if (change.teamIds) f.teamIds = *change.teamIds;
        if (change.managerIds) f.managerIds = *change.managerIds;
        if (change.archived) f.archived = *change.archived;
        // An explicit page wins over the reset: a new search given with page 3 lands on page 3.
        if (change.page) {
            f.page = *change.page;
        } else if (refilters) {
            f.page = 1;
        }
    });
}

ProjectsReportQuery ProjectsReportQuery::clearFilters() const {
    return copyWith([](ProjectsReportQueryFields& f) {
        f.statusIds = f.healthIds = f.categoryIds = f.priorityIds = f.clientIds = f.teamIds = f.managerIds = TextSet();
        f.page = 1;
    });
}

// Search text and the archived switch are not counted. Two statuses and the category "__none__"
// make 3; after `clearFilters` the count is 0.
int ProjectsReportQuery::filterCount() const {
    const auto& f = **this;
    return int(f.managerIds.size() + f.statusIds.size() + f.healthIds.size() + f.categoryIds.size() +
               f.priorityIds.size() + f.clientIds.size() + f.teamIds.size());
}

HttpQuery ProjectsReportQuery::params() const {
    // The first `*` gives the record, the second its fields.
    const auto& f = **this;
    HttpQuery query;
    // Pages count from 1 on the wire too. The starting query sends index=1, size=10, field=name,
    // order=asc and archived=false, and nothing else.
    query.append({QStringLiteral("index"), QString::number(f.page)});
    query.append({QStringLiteral("size"), QString::number(f.size)});
    query.append({QStringLiteral("field"), f.sortField});
    query.append({QStringLiteral("order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    if (!f.search.isEmpty()) query.append({QStringLiteral("search"), f.search});
    // An empty set sends no parameter at all. Only the three sets that may hold "__none__" pass a
    // none id, and each has its own word for it.
    const auto add = [&query](const char* key, const TextSet& ids, const QString& noneId = {}) {
        if (!ids.isEmpty()) query.append({QString::fromLatin1(key), joinedIds(ids, noneId)});
    };
    add("statuses", f.statusIds);
    add("healths", f.healthIds);
    add("categories", f.categoryIds, QStringLiteral("__no_category__"));
    add("priorities", f.priorityIds, QStringLiteral("__no_priority__"));
    add("clients", f.clientIds, QStringLiteral("__no_client__"));
    add("teams", f.teamIds);
    add("project_managers", f.managerIds);
    query.append({QStringLiteral("archived"), f.archived ? QStringLiteral("true") : QStringLiteral("false")});
    return query;
}

ProjectsReportRow ProjectsReportRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectsReportRowFields f;
    f.id = report_reading::idText(json["id"]);
    f.name = report_reading::nameText(json["name"]);
    f.color = report_reading::optionalText(json["color_code"]);
    // Two readers are mixed here: `nonEmptyText` turns an empty text or another JSON type into
    // none, while `optionalText` fails on another type. Swapping them changes which replies are
    // accepted.
    f.client = report_reading::nonEmptyText(json["client"]);
    f.team = report_reading::nonEmptyText(json["team_name"]);
    f.statusName = report_reading::optionalText(json["status_name"]);
    f.statusColor = report_reading::optionalText(json["status_color"]);
    f.priorityName = report_reading::optionalText(json["priority_name"]);
    f.priorityColor = report_reading::optionalText(json["priority_color"]);
    f.categoryName = report_reading::nonEmptyText(json["category_name"]);
    f.categoryColor = report_reading::optionalText(json["category_color"]);
    f.healthName = report_reading::optionalText(json["health_name"]);
    f.healthColor = report_reading::optionalText(json["health_color"]);
    f.start = report_reading::dayText(json["start_date"]);
    f.end = report_reading::dayText(json["end_date"]);
    // Null or absent must stay none, because `reportCount` would make it 0, the same as a project
    // with zero days left. A negative number keeps its sign.
    const JsonValue daysLeft = json["days_left"];
    if (!daysLeft.isNullOrAbsent()) f.daysLeft = reportCount(daysLeft);
    f.isOverdue = report_reading::flag(json["is_overdue"]);
    f.isToday = report_reading::flag(json["is_today"]);
    f.estimated = report_reading::optionalText(json["estimated_time_string"]);
    f.actual = report_reading::optionalText(json["actual_time_string"]);
    // Without this map the three counts keep their initial 0.
    if (const std::optional<JsonValue> stat = report_reading::optionalMap(json["tasks_stat"])) {
        f.todo = reportCount((*stat)["todo"]);
        f.doing = reportCount((*stat)["doing"]);
        f.done = reportCount((*stat)["done"]);
    }
    if (const std::optional<JsonValue> activity = report_reading::optionalMap(json["last_activity"])) {
        f.lastActivity = report_reading::nonEmptyText((*activity)["last_activity_string"]);
    }
    f.update = report_reading::nonEmptyText(json["comment"]);
    // `optionalMap` has already refused anything but a map or null, so a missing manager stays
    // unset instead of becoming a person with an empty name.
    if (const std::optional<JsonValue> manager = report_reading::optionalMap(json["project_manager"])) {
        f.manager = ReportPerson::fromJson(*manager);
    }
    return ProjectsReportRow(std::move(f));
}

QList<ProjectsReportRow> ProjectsReportRow::listOf(const JsonValue& value) {
    QList<ProjectsReportRow> rows;
    for (const JsonValue& item : asJsonList(value)) {
        // Tested before `fromJson`, whose `requireMap` would otherwise fail on a stray null. A map
        // with a wrongly typed field is not skipped; it fails.
        if (item.isObject()) rows.push_back(fromJson(item));
    }
    return rows;
}

ProjectsReportGroup ProjectsReportGroup::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectsReportGroupFields f;
    f.id = report_reading::idText(json["group_id"]);
    f.name = report_reading::nameText(json["group_name"]);
    f.color = report_reading::optionalText(json["group_color"]);
    // The counts are taken as sent and not derived from `rows`, so they need not agree with the
    // number of rows read below.
    f.projects = reportCount(json["project_count"]);
    f.tasks = reportCount(json["total_tasks"]);
    f.done = reportCount(json["done_tasks"]);
    f.doing = reportCount(json["doing_tasks"]);
    f.todo = reportCount(json["todo_tasks"]);
    f.rows = ProjectsReportRow::listOf(json["projects"]);
    return ProjectsReportGroup(std::move(f));
}

}  // namespace tallowen
