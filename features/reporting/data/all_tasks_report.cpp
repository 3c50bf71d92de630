/*
 * Turns the filters of the all-tasks page into a request body, and the service's reply into
 * records. copyWith and clearFilters leave their query as it is and return a new one, and both
 * settle which page the new one asks for. body() writes a query as JSON, with the fieldText
 * overloads giving the wire words of its three enums. On the way back AllTasksReport::fromJson
 * reads the headline counts, then hands each element of "data" to AllTasksRow::fromJson, which
 * reads its labels through ReportLabel::fromJson.
 */
#include "features/reporting/data/all_tasks_report.h"

#include "core/json/json_writer.h"
#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// Keeps the order of the set and gives [] for an empty one; body() relies on that for the four
// sets it sends even when nothing is chosen.
OrderedJson idArray(const TextSet& ids) {
    OrderedJson array = OrderedJson::array();
    for (const QString& id : ids) array.push_back(jsonOf(id));
    return array;
}

// A text of one character or more, else none (the service's empty time texts stand for none).
std::optional<QString> shownText(const JsonValue& value) {
    return report_reading::nonEmptyText(value);
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// one is added. The empty text after it is reached only by a value that is none of the named ones.
QString fieldText(AllTasksCompletion completion) {
    switch (completion) {
    case AllTasksCompletion::all:
        return QStringLiteral("all");
    case AllTasksCompletion::completed:
        return QStringLiteral("completed");
    case AllTasksCompletion::incomplete:
        return QStringLiteral("incomplete");
    case AllTasksCompletion::overdue:
        return QStringLiteral("overdue");
    }
    return {};
}

// The words differ from the enumerators' names: dueDate goes out as "due_date".
QString fieldText(AllTasksDateField field) {
    switch (field) {
    case AllTasksDateField::dueDate:
        return QStringLiteral("due_date");
    case AllTasksDateField::startDate:
        return QStringLiteral("start_date");
    case AllTasksDateField::createdAt:
        return QStringLiteral("created_at");
    case AllTasksDateField::completedAt:
        return QStringLiteral("completed_at");
    }
    return {};
}

// The last word has a hyphen, where the date fields use underscores.
QString fieldText(AllTasksBillable billable) {
    switch (billable) {
    case AllTasksBillable::all:
        return QStringLiteral("all");
    case AllTasksBillable::billable:
        return QStringLiteral("billable");
    case AllTasksBillable::nonBillable:
        return QStringLiteral("non-billable");
    }
    return {};
}

AllTasksQuery AllTasksQuery::copyWith(const AllTasksChange& c) const {
    return copyWith([&c](AllTasksQueryFields& f) {
        // Asks whether a filter was given, not whether it differs. From page 4, a size of 50 alone
        // stays on 4, a search alone returns to 1, and a search given with page 3 goes to 3. A new
        // filter needs a place here as well as its assignment below, or the query could stay on a
        // page that the narrower result no longer has.
        const bool refilters = c.search || c.projectIds || c.statuses || c.priorityIds || c.assigneeIds ||
                               c.completion || c.includeSubtasks || c.archived || c.teamIds || c.labelIds ||
                               c.phaseIds || c.clientIds || c.dateField || c.dateFrom || c.dateTo || c.billable;
        if (c.size) f.size = *c.size;
        if (c.sortField) f.sortField = *c.sortField;
        if (c.search) f.search = *c.search;
        if (c.isAscending) f.isAscending = *c.isAscending;
        if (c.includeSubtasks) f.includeSubtasks = *c.includeSubtasks;
        if (c.archived) f.archived = *c.archived;
        if (c.projectIds) f.projectIds = *c.projectIds;
        if (c.statuses) f.statuses = *c.statuses;
        if (c.priorityIds) f.priorityIds = *c.priorityIds;
        if (c.assigneeIds) f.assigneeIds = *c.assigneeIds;
        if (c.teamIds) f.teamIds = *c.teamIds;
        if (c.labelIds) f.labelIds = *c.labelIds;
        if (c.phaseIds) f.phaseIds = *c.phaseIds;
        if (c.clientIds) f.clientIds = *c.clientIds;
        if (c.completion) f.completion = *c.completion;
        if (c.dateField) f.dateField = *c.dateField;
        // The test looks at the outer optional alone, so an outer value holding none passes it and
        // clears the day. Testing the inner one too would make a day impossible to remove.
        if (c.dateFrom) f.dateFrom = *c.dateFrom;
        if (c.dateTo) f.dateTo = *c.dateTo;
        if (c.billable) f.billable = *c.billable;
        if (c.page) {
            f.page = *c.page;
        } else if (refilters) {
            f.page = 1;
        }
    });
}

// Uses the function form of copyWith, which does not go through the page rule above, so page 1 has
// to be set here.
AllTasksQuery AllTasksQuery::clearFilters() const {
    return copyWith([](AllTasksQueryFields& f) {
        f.projectIds = f.statuses = f.priorityIds = f.assigneeIds = TextSet();
        f.teamIds = f.labelIds = f.phaseIds = f.clientIds = TextSet();
        f.completion = AllTasksCompletion::all;
        f.includeSubtasks = false;
        f.dateField = AllTasksDateField::dueDate;
        f.dateFrom = f.dateTo = std::nullopt;
        f.billable = AllTasksBillable::all;
        f.page = 1;
    });
}

// Two projects, one status, both days and "billable" give 2 + 1 + 1 + 1 = 5. The search, the
// archived switch and a date field without a day add nothing.
int AllTasksQuery::filterCount() const {
    const auto& f = **this;
    int count = int(f.teamIds.size() + f.labelIds.size() + f.phaseIds.size() + f.clientIds.size() +
                    f.projectIds.size() + f.statuses.size() + f.priorityIds.size() + f.assigneeIds.size());
    // A range counts once, whether one end or both are set.
    if (f.dateFrom || f.dateTo) ++count;
    if (f.billable != AllTasksBillable::all) ++count;
    if (f.completion != AllTasksCompletion::all) ++count;
    if (f.includeSubtasks) ++count;
    return count;
}

QByteArray AllTasksQuery::body() const {
    const auto& f = **this;
    JsonObjectWriter body;
    body.set("index", f.page)
        .set("size", f.size)
        .set("sortField", f.sortField)
        .set("sortOrder", f.isAscending ? "asc" : "desc");
    if (!f.search.isEmpty()) body.set("search", f.search);
    // These keys go out in every request, with [] for an empty set and "all" for no completion
    // filter.
    body.set("projects", idArray(f.projectIds))
        .set("statuses", idArray(f.statuses))
        .set("priorities", idArray(f.priorityIds))
        .set("assignees", idArray(f.assigneeIds))
        .set("completionStatus", fieldText(f.completion))
        .set("includeSubtasks", f.includeSubtasks)
        .set("includeArchived", f.archived);
    // These four sets, unlike the ones above, are left out of the body when empty.
    const std::pair<const char*, const TextSet*> optionalSets[] = {
        {"teams", &f.teamIds}, {"labels", &f.labelIds}, {"phases", &f.phaseIds}, {"clients", &f.clientIds}};
    for (const auto& [key, ids] : optionalSets) {
        if (!ids->isEmpty()) body.set(key, idArray(*ids));
    }
    // The date field means nothing without a day, so it goes out only when at least one end is
    // set.
    if (f.dateFrom || f.dateTo) {
        body.set("dateField", fieldText(f.dateField)).setOptional("dateFrom", f.dateFrom).setOptional("dateTo", f.dateTo);
    }
    if (f.billable != AllTasksBillable::all) body.set("billable", fieldText(f.billable));
    return body.toBytes();
}

ReportLabel ReportLabel::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ReportLabelFields f;
    // The labels of a row come without an id; that gives "" here and never reaches idText.
    f.id = json["id"].isNullOrAbsent() ? QString() : report_reading::idText(json["id"]);
    f.name = report_reading::nameText(json["name"]);
    f.color = report_reading::nonEmptyText(json["color_code"]);
    return ReportLabel(std::move(f));
}

AllTasksRow AllTasksRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    AllTasksRowFields f;
    f.id = report_reading::idText(json["id"]);
    f.key = report_reading::nameText(json["task_key"]);
    f.name = report_reading::nameText(json["name"]);
    f.projectId = report_reading::idText(json["project_id"]);
    f.projectName = report_reading::nameText(json["project_name"]);
    f.projectColor = report_reading::optionalText(json["color_code"]);
    f.statusName = report_reading::optionalText(json["status_name"]);
    f.statusColor = report_reading::optionalText(json["status_color"]);
    f.priorityName = report_reading::optionalText(json["priority_name"]);
    f.priorityColor = report_reading::optionalText(json["priority_color"]);
    f.assignees = ReportPerson::listOf(json["names"]);
    for (const JsonValue& label : asJsonList(json["labels"])) f.labels.append(ReportLabel::fromJson(label));
    f.start = report_reading::dayText(json["start_date"]);
    f.end = report_reading::dayText(json["end_date"]);
    f.completed = report_reading::dayText(json["completed_at"]);
    // Stays none when the service sends no count, which keeps "not given" apart from 0 days.
    if (!json["overdue_days"].isNullOrAbsent()) f.overdue = reportCount(json["overdue_days"]);
    f.estimated = shownText(json["total_time_string"]);
    f.logged = shownText(json["time_spent_string"]);
    f.overlogged = shownText(json["overlogged_time_string"]);
    f.progress = reportCount(json["progress"]);
    f.subtasks = reportCount(json["sub_tasks_count"]);
    f.phase = shownText(json["phase_name"]);
    f.client = shownText(json["client_name"]);
    return AllTasksRow(std::move(f));
}

AllTasksReport AllTasksReport::fromJson(const JsonValue& body) {
    AllTasksStatsFields stats;
    // Without "stats" the six counts keep their 0 and the rows are still read.
    if (const std::optional<JsonValue> s = report_reading::optionalMap(body["stats"])) {
        stats.total = reportCount((*s)["totalTasks"]);
        stats.completed = reportCount((*s)["completedTasks"]);
        stats.inProgress = reportCount((*s)["inProgressTasks"]);
        stats.overdue = reportCount((*s)["overdueTasks"]);
        stats.unassigned = reportCount((*s)["unassignedTasks"]);
        stats.dueThisWeek = reportCount((*s)["dueThisWeek"]);
    }
    AllTasksReportFields f;
    for (const JsonValue& row : asJsonList(body["data"])) f.rows.append(AllTasksRow::fromJson(row));
    f.stats = AllTasksStats(std::move(stats));
    // Comes from the top level of the reply, apart from the "totalTasks" of the headline counts;
    // the two need not agree.
    f.total = reportCount(body["total"]);
    return AllTasksReport(std::move(f));
}

}  // namespace tallowen
