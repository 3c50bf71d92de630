/*
 * Turns the JSON replies of seven analytics reports into the records declared in
 * analytics_records.h. Each fromJson first swaps a reply that is not an object for an empty one,
 * then takes its summary object, then fills the record in one expression; lists go through rowsOf,
 * which calls one file-local reader per element. The readers share no state and convert single
 * values through analytics_reading, so a missing figure becomes 0 or no value, while a summary
 * object of the wrong type ends the read. Totals are copied from the reply and not recomputed from
 * the rows.
 */
#include "features/reporting/data/analytics_records.h"

#include "core/network/api_envelope.h"
#include "features/reporting/data/analytics_reading.h"

namespace tallowen {

namespace {

// The match is exact and case-sensitive: "at_risk" gives atRisk, while "At_Risk", a number or a
// missing value gives notSet. A new tone on the wire therefore shows up as notSet, without an
// error, until it is added to this table.
HealthTone tone(const JsonValue& value) {
    return analytics_reading::pick(value,
                                   {{"on_track", HealthTone::onTrack},
                                    {"at_risk", HealthTone::atRisk},
                                    {"off_track", HealthTone::offTrack}},
                                   HealthTone::notSet);
}

// Row appears only in the return type, so callers must name it, while Read is deduced from the
// reader function they pass. One output row is made per list element: order and duplicates are
// kept, and a failure inside a reader is not caught here, so it loses the whole list.
template <class Row, class Read>
QList<Row> rowsOf(const JsonValue& value, Read read) {
    QList<Row> out;
    const std::vector<JsonValue> list = asJsonList(value);
    // The vector's size is unsigned and Qt's is signed, hence the cast; reserving first lets the
    // appends run without regrowing the list.
    out.reserve(qsizetype(list.size()));
    for (const JsonValue& row : list) out.append(read(row));
    return out;
}

// One stretch of an issue's time, called from issue for each element of its "segments" list.
AnalyticsStatusTimeSegment segment(const JsonValue& row) {
    // Designated initializers must follow the declaration order of the struct, here as in the
    // other readers. A field added to the struct but left out here still compiles and keeps its
    // default, so both places have to change together.
    return AnalyticsStatusTimeSegment{
        .color = analytics_reading::optionalText(row.field("color")),
        .days = analytics_reading::number(row.field("days")),
        .isOutlier = analytics_reading::flag(row.field("is_outlier")),
        .name = analytics_reading::text(row.field("status_name")),
        .statusId = analytics_reading::idText(row.field("status_id")),
    };
}

AnalyticsStatusTimeRow statusRow(const JsonValue& row) {
    return AnalyticsStatusTimeRow{
        .avgDays = analytics_reading::number(row.field("avg_days")),
        .color = analytics_reading::optionalText(row.field("color")),
        .count = analytics_reading::whole(row.field("count")),
        .maxDays = analytics_reading::number(row.field("max_days")),
        .medianDays = analytics_reading::number(row.field("median_days")),
        .minDays = analytics_reading::number(row.field("min_days")),
        .name = analytics_reading::text(row.field("status_name")),
        .pctCycle = analytics_reading::number(row.field("pct_cycle_time")),
        .statusId = analytics_reading::idText(row.field("status_id")),
    };
}

// The one nested reader: it runs rowsOf again for the segments of its own row. The total of days
// is read from its own key, so it need not equal the sum of the segments, and a missing "task_id"
// becomes the text "null", which makes such rows share one id.
AnalyticsStatusTimeIssue issue(const JsonValue& row) {
    return AnalyticsStatusTimeIssue{
        .assignee = analytics_reading::optionalText(row.field("assignee_name")),
        .isOutlier = analytics_reading::flag(row.field("is_outlier")),
        .key = analytics_reading::text(row.field("task_key")),
        .name = analytics_reading::text(row.field("task_name")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .segments = rowsOf<AnalyticsStatusTimeSegment>(row.field("segments"), segment),
        .taskId = analytics_reading::idText(row.field("task_id")),
        .totalDays = analytics_reading::number(row.field("total_days")),
        .type = analytics_reading::text(row.field("issue_type")),
    };
}

// The due date and update time end up in local time. A text with a time is converted to it, and
// one that only reads as a plain day becomes local midnight, so the calendar day does not shift
// with the time zone. The name of the health state is empty when missing, whereas its colour, the
// lead and the confidence texts have no value when missing or empty.
AnalyticsHealthRow healthRow(const JsonValue& row) {
    return AnalyticsHealthRow{
        .budget = analytics_reading::number(row.field("budget")),
        .budgetUsedPct = analytics_reading::number(row.field("budget_used_pct")),
        .confidence = analytics_reading::optionalText(row.field("delivery_confidence")),
        .confidenceNote = analytics_reading::optionalText(row.field("delivery_confidence_note")),
        .due = analytics_reading::dateTime(row.field("due_date")),
        .healthColor = analytics_reading::optionalText(row.field("health_color")),
        .healthName = analytics_reading::text(row.field("health_name")),
        .lead = analytics_reading::optionalText(row.field("lead_name")),
        .openTasks = analytics_reading::whole(row.field("open_tasks")),
        .overdueTasks = analytics_reading::whole(row.field("overdue_tasks")),
        .progressPct = analytics_reading::number(row.field("progress_pct")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .tone = tone(row.field("health_tone")),
        .updatedAt = analytics_reading::dateTime(row.field("updated_at")),
    };
}

// The three task counts go through whole, which rounds halves away from zero and clamps to the int
// range: 2.5 becomes 3, -2.5 becomes -3 and 3000000000 becomes 2147483647. The variance stays a
// double and may be negative.
AnalyticsPlannedTasksRow plannedRow(const JsonValue& row) {
    return AnalyticsPlannedTasksRow{
        .completed = analytics_reading::whole(row.field("completed")),
        .overdue = analytics_reading::whole(row.field("overdue")),
        .planned = analytics_reading::whole(row.field("planned")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .updatedAt = analytics_reading::dateTime(row.field("updated_at")),
        .varianceDays = analytics_reading::number(row.field("variance_days")),
    };
}

// Both dates must be texts; a numeric timestamp gives no value, just like a missing one. The
// status is passed on as text and not matched against a list, so an unfamiliar status survives
// here, unlike the tone of a health row.
AnalyticsMilestoneRow milestoneRow(const JsonValue& row) {
    return AnalyticsMilestoneRow{
        .actual = analytics_reading::dateTime(row.field("actual_date")),
        .id = analytics_reading::idText(row.field("milestone_id")),
        .name = analytics_reading::text(row.field("milestone_name")),
        .planned = analytics_reading::dateTime(row.field("planned_date")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .status = analytics_reading::text(row.field("status")),
        .varianceDays = analytics_reading::number(row.field("variance_days")),
    };
}

// The level falls back to under: a row with a missing, misspelt or new "status" cannot be told
// from one sent as under. The level is taken from that text alone and not worked out from the
// percentage, so the two can disagree if the reply does.
AnalyticsUtilizationRow utilizationRow(const JsonValue& row) {
    return AnalyticsUtilizationRow{
        .avatarUrl = analytics_reading::optionalText(row.field("avatar_url")),
        .billableHours = analytics_reading::number(row.field("billable_hours")),
        .capacityHours = analytics_reading::number(row.field("capacity_hours")),
        .color = analytics_reading::optionalText(row.field("color_code")),
        .level = analytics_reading::pick(
            row.field("status"), {{"over", UtilizationLevel::over}, {"optimal", UtilizationLevel::optimal}},
            UtilizationLevel::under),
        .loggedHours = analytics_reading::number(row.field("logged_hours")),
        .memberId = analytics_reading::idText(row.field("team_member_id")),
        .name = analytics_reading::text(row.field("member_name")),
        .pct = analytics_reading::number(row.field("utilization_pct")),
        .role = analytics_reading::optionalText(row.field("role_name")),
    };
}

// The non-billable hours come from their own key and are not derived: with 8 logged, 5 billable
// and no "nonbillable_hours", the field is 0, not 3. The member and project ids are read
// separately, and either can be the text "null".
AnalyticsTimeRow timeRow(const JsonValue& row) {
    return AnalyticsTimeRow{
        .avatarUrl = analytics_reading::optionalText(row.field("avatar_url")),
        .billable = analytics_reading::number(row.field("billable_hours")),
        .color = analytics_reading::optionalText(row.field("color_code")),
        .estimated = analytics_reading::number(row.field("estimated_hours")),
        .logged = analytics_reading::number(row.field("logged_hours")),
        .memberId = analytics_reading::idText(row.field("team_member_id")),
        .memberName = analytics_reading::text(row.field("member_name")),
        .nonBillable = analytics_reading::number(row.field("nonbillable_hours")),
        .projectColor = analytics_reading::optionalText(row.field("project_color")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
    };
}

// The per-project figures are read as sent and not summed from the time rows.
AnalyticsTimeProject timeProject(const JsonValue& row) {
    return AnalyticsTimeProject{
        .estimated = analytics_reading::number(row.field("estimated_hours")),
        .logged = analytics_reading::number(row.field("logged_hours")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .updatedAt = analytics_reading::dateTime(row.field("updated_at")),
    };
}

// The alert keeps ok apart from none: ok is sent explicitly, none covers a missing or unknown
// text. A missing or empty currency becomes "USD", because optionalText treats both as no value.
// The budget flag needs the JSON boolean true; 1 or the text "true" reads as false. The remaining
// amount is read from its own key, not computed as budget minus spent.
AnalyticsBudgetRow budgetRow(const JsonValue& row) {
    return AnalyticsBudgetRow{
        .alert = analytics_reading::pick(
            row.field("alert"),
            {{"high", BudgetAlert::high}, {"watch", BudgetAlert::watch}, {"ok", BudgetAlert::ok}},
            BudgetAlert::none),
        .budget = analytics_reading::number(row.field("budget")),
        .burnPct = analytics_reading::number(row.field("burn_pct")),
        .client = analytics_reading::optionalText(row.field("client_name")),
        .color = analytics_reading::optionalText(row.field("color_code")),
        .currency = analytics_reading::optionalText(row.field("currency")).value_or(QStringLiteral("USD")),
        .hasBudget = analytics_reading::flag(row.field("has_budget")),
        .projectId = analytics_reading::idText(row.field("project_id")),
        .projectName = analytics_reading::text(row.field("project_name")),
        .remaining = analytics_reading::number(row.field("remaining")),
        .spent = analytics_reading::number(row.field("spent")),
        .updatedAt = analytics_reading::dateTime(row.field("updated_at")),
    };
}

}  // namespace

// The average cycle time uses optionalNumber, so a null average stays without a value and differs
// from a real 0; text that cannot be read as a number still gives 0.
AnalyticsStatusTime AnalyticsStatusTime::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue summary = analytics_reading::subObject(body, "summary");
    // Only the total is used from this object, yet a wrong type here, such as a number or a list,
    // fails the whole read before any row is parsed. The total is independent of the issue count
    // in the summary and of the length of the task list.
    const JsonValue pagination = analytics_reading::subObject(body, "pagination");
    return AnalyticsStatusTime{
        .avgCycleDays = analytics_reading::optionalNumber(summary.field("avg_cycle_days")),
        .issueCount = analytics_reading::whole(summary.field("issue_count")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .outlierCount = analytics_reading::whole(summary.field("outlier_count")),
        .statuses = rowsOf<AnalyticsStatusTimeRow>(body.field("aggregate"), statusRow),
        .tasks = rowsOf<AnalyticsStatusTimeIssue>(body.field("issues"), issue),
        .total = analytics_reading::whole(pagination.field("total")),
        .visitCount = analytics_reading::whole(summary.field("status_visit_count")),
    };
}

// With "kpis" null or missing, each counter is 0 and the rows are still read; with "kpis" sent as
// a list, subObject fails and no record is returned. The counters are not checked against the
// tones of the rows.
AnalyticsHealth AnalyticsHealth::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsHealth{
        .atRisk = analytics_reading::whole(kpis.field("at_risk")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .notSet = analytics_reading::whole(kpis.field("not_set")),
        .offTrack = analytics_reading::whole(kpis.field("off_track")),
        .onTrack = analytics_reading::whole(kpis.field("on_track")),
        .overdueTasks = analytics_reading::whole(kpis.field("overdue_tasks")),
        .rows = rowsOf<AnalyticsHealthRow>(body.field("projects"), healthRow),
    };
}

// The average variance uses number, so no average and an average of 0 both read as 0, unlike the
// average cycle time of the status report.
AnalyticsPlannedTasks AnalyticsPlannedTasks::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsPlannedTasks{
        .avgVarianceDays = analytics_reading::number(kpis.field("avg_variance_days")),
        .completed = analytics_reading::whole(kpis.field("completed")),
        .completedPct = analytics_reading::number(kpis.field("completed_pct_of_plan")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .overdue = analytics_reading::whole(kpis.field("overdue")),
        .planned = analytics_reading::whole(kpis.field("planned")),
        .rows = rowsOf<AnalyticsPlannedTasksRow>(body.field("projects"), plannedRow),
    };
}

// The key "milestones" is read twice with different meanings: inside "kpis" it is a count, in the
// body it is the list of rows. Swapping the two sources would still compile.
AnalyticsMilestones AnalyticsMilestones::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsMilestones{
        .avgSlipDays = analytics_reading::number(kpis.field("avg_slip_days")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .late = analytics_reading::whole(kpis.field("late")),
        .milestones = analytics_reading::whole(kpis.field("milestones")),
        .onTime = analytics_reading::whole(kpis.field("on_time")),
        .rows = rowsOf<AnalyticsMilestoneRow>(body.field("milestones"), milestoneRow),
    };
}

// The over and under counts come from "kpis" and not from the levels of the rows. A row with an
// unknown status shows as under without raising the under count.
AnalyticsUtilization AnalyticsUtilization::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsUtilization{
        .avgPct = analytics_reading::number(kpis.field("avg_utilization_pct")),
        .capacityHours = analytics_reading::number(kpis.field("total_capacity_hours")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .loggedHours = analytics_reading::number(kpis.field("total_logged_hours")),
        .over = analytics_reading::whole(kpis.field("overutilized_count")),
        .rows = rowsOf<AnalyticsUtilizationRow>(body.field("members"), utilizationRow),
        .teamSize = analytics_reading::whole(kpis.field("team_size")),
        .under = analytics_reading::whole(kpis.field("underutilized_count")),
    };
}

// Two lists are read side by side: "projects" holds one entry per project and "rows" one per
// member and project. Neither is built from the other, so either may be empty while the other is
// filled.
AnalyticsTimeReport AnalyticsTimeReport::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsTimeReport{
        .billable = analytics_reading::number(kpis.field("billable_hours")),
        .billablePct = analytics_reading::number(kpis.field("billable_pct")),
        .estimated = analytics_reading::number(kpis.field("estimated_hours")),
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .logged = analytics_reading::number(kpis.field("logged_hours")),
        .overEstimate = analytics_reading::number(kpis.field("over_estimate_hours")),
        .projects = rowsOf<AnalyticsTimeProject>(body.field("projects"), timeProject),
        .rows = rowsOf<AnalyticsTimeRow>(body.field("rows"), timeRow),
    };
}

// The rows each carry their own currency, but the spent, remaining and total figures are single
// numbers with none attached; they are taken from "kpis" as sent, without conversion here.
AnalyticsBudget AnalyticsBudget::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    return AnalyticsBudget{
        .lastUpdated = analytics_reading::dateTime(body.field("last_updated_at")),
        .overBudget = analytics_reading::whole(kpis.field("over_budget_count")),
        .remaining = analytics_reading::number(kpis.field("remaining")),
        .rows = rowsOf<AnalyticsBudgetRow>(body.field("projects"), budgetRow),
        .spent = analytics_reading::number(kpis.field("spent")),
        .totalBudget = analytics_reading::number(kpis.field("total_budget")),
        .utilizationPct = analytics_reading::number(kpis.field("utilization_pct")),
    };
}

}  // namespace tallowen
