#include "features/reporting/data/analytics_records.h"

#include "core/network/api_envelope.h"
#include "features/reporting/data/analytics_reading.h"

namespace tallowen {

using namespace analytics_reading;

namespace {

HealthTone tone(const JsonValue& value) {
    return pick(value,
                {{"on_track", HealthTone::onTrack}, {"at_risk", HealthTone::atRisk}, {"off_track", HealthTone::offTrack}},
                HealthTone::notSet);
}

template <class Row, class Read>
QList<Row> rowsOf(const JsonValue& value, Read read) {
    QList<Row> out;
    const std::vector<JsonValue> list = asJsonList(value);
    out.reserve(qsizetype(list.size()));
    for (const JsonValue& row : list) out.append(read(row));
    return out;
}

AnalyticsStatusTimeSegment segment(const JsonValue& row) {
    return AnalyticsStatusTimeSegment{
        .color = optionalText(row.field("color")),
        .days = number(row.field("days")),
        .isOutlier = flag(row.field("is_outlier")),
        .name = text(row.field("status_name")),
        .statusId = idText(row.field("status_id")),
    };
}

AnalyticsStatusTimeRow statusRow(const JsonValue& row) {
    return AnalyticsStatusTimeRow{
        .avgDays = number(row.field("avg_days")),
        .color = optionalText(row.field("color")),
        .count = whole(row.field("count")),
        .maxDays = number(row.field("max_days")),
        .medianDays = number(row.field("median_days")),
        .minDays = number(row.field("min_days")),
        .name = text(row.field("status_name")),
        .pctCycle = number(row.field("pct_cycle_time")),
        .statusId = idText(row.field("status_id")),
    };
}

AnalyticsStatusTimeIssue issue(const JsonValue& row) {
    return AnalyticsStatusTimeIssue{
        .assignee = optionalText(row.field("assignee_name")),
        .isOutlier = flag(row.field("is_outlier")),
        .key = text(row.field("task_key")),
        .name = text(row.field("task_name")),
        .projectName = text(row.field("project_name")),
        .segments = rowsOf<AnalyticsStatusTimeSegment>(row.field("segments"), segment),
        .taskId = idText(row.field("task_id")),
        .totalDays = number(row.field("total_days")),
        .type = text(row.field("issue_type")),
    };
}

AnalyticsHealthRow healthRow(const JsonValue& row) {
    return AnalyticsHealthRow{
        .budget = number(row.field("budget")),
        .budgetUsedPct = number(row.field("budget_used_pct")),
        .confidence = optionalText(row.field("delivery_confidence")),
        .confidenceNote = optionalText(row.field("delivery_confidence_note")),
        .due = dateTime(row.field("due_date")),
        .healthColor = optionalText(row.field("health_color")),
        .healthName = text(row.field("health_name")),
        .lead = optionalText(row.field("lead_name")),
        .openTasks = whole(row.field("open_tasks")),
        .overdueTasks = whole(row.field("overdue_tasks")),
        .progressPct = number(row.field("progress_pct")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
        .tone = tone(row.field("health_tone")),
        .updatedAt = dateTime(row.field("updated_at")),
    };
}

AnalyticsPlannedTasksRow plannedRow(const JsonValue& row) {
    return AnalyticsPlannedTasksRow{
        .completed = whole(row.field("completed")),
        .overdue = whole(row.field("overdue")),
        .planned = whole(row.field("planned")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
        .updatedAt = dateTime(row.field("updated_at")),
        .varianceDays = number(row.field("variance_days")),
    };
}

AnalyticsMilestoneRow milestoneRow(const JsonValue& row) {
    return AnalyticsMilestoneRow{
        .actual = dateTime(row.field("actual_date")),
        .id = idText(row.field("milestone_id")),
        .name = text(row.field("milestone_name")),
        .planned = dateTime(row.field("planned_date")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
        .status = text(row.field("status")),
        .varianceDays = number(row.field("variance_days")),
    };
}

AnalyticsUtilizationRow utilizationRow(const JsonValue& row) {
    return AnalyticsUtilizationRow{
        .avatarUrl = optionalText(row.field("avatar_url")),
        .billableHours = number(row.field("billable_hours")),
        .capacityHours = number(row.field("capacity_hours")),
        .color = optionalText(row.field("color_code")),
        .level = pick(row.field("status"), {{"over", UtilizationLevel::over}, {"optimal", UtilizationLevel::optimal}},
                      UtilizationLevel::under),
        .loggedHours = number(row.field("logged_hours")),
        .memberId = idText(row.field("team_member_id")),
        .name = text(row.field("member_name")),
        .pct = number(row.field("utilization_pct")),
        .role = optionalText(row.field("role_name")),
    };
}

AnalyticsTimeRow timeRow(const JsonValue& row) {
    return AnalyticsTimeRow{
        .avatarUrl = optionalText(row.field("avatar_url")),
        .billable = number(row.field("billable_hours")),
        .color = optionalText(row.field("color_code")),
        .estimated = number(row.field("estimated_hours")),
        .logged = number(row.field("logged_hours")),
        .memberId = idText(row.field("team_member_id")),
        .memberName = text(row.field("member_name")),
        .nonBillable = number(row.field("nonbillable_hours")),
        .projectColor = optionalText(row.field("project_color")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
    };
}

AnalyticsTimeProject timeProject(const JsonValue& row) {
    return AnalyticsTimeProject{
        .estimated = number(row.field("estimated_hours")),
        .logged = number(row.field("logged_hours")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
        .updatedAt = dateTime(row.field("updated_at")),
    };
}

AnalyticsBudgetRow budgetRow(const JsonValue& row) {
    return AnalyticsBudgetRow{
        .alert = pick(row.field("alert"),
                      {{"high", BudgetAlert::high}, {"watch", BudgetAlert::watch}, {"ok", BudgetAlert::ok}},
                      BudgetAlert::none),
        .budget = number(row.field("budget")),
        .burnPct = number(row.field("burn_pct")),
        .client = optionalText(row.field("client_name")),
        .color = optionalText(row.field("color_code")),
        .currency = optionalText(row.field("currency")).value_or(QStringLiteral("USD")),
        .hasBudget = flag(row.field("has_budget")),
        .projectId = idText(row.field("project_id")),
        .projectName = text(row.field("project_name")),
        .remaining = number(row.field("remaining")),
        .spent = number(row.field("spent")),
        .updatedAt = dateTime(row.field("updated_at")),
    };
}

}  // namespace

AnalyticsStatusTime AnalyticsStatusTime::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue summary = subObject(body, "summary");
    const JsonValue pagination = subObject(body, "pagination");
    return AnalyticsStatusTime{
        .avgCycleDays = optionalNumber(summary.field("avg_cycle_days")),
        .issueCount = whole(summary.field("issue_count")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .outlierCount = whole(summary.field("outlier_count")),
        .statuses = rowsOf<AnalyticsStatusTimeRow>(body.field("aggregate"), statusRow),
        .tasks = rowsOf<AnalyticsStatusTimeIssue>(body.field("issues"), issue),
        .total = whole(pagination.field("total")),
        .visitCount = whole(summary.field("status_visit_count")),
    };
}

AnalyticsHealth AnalyticsHealth::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsHealth{
        .atRisk = whole(kpis.field("at_risk")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .notSet = whole(kpis.field("not_set")),
        .offTrack = whole(kpis.field("off_track")),
        .onTrack = whole(kpis.field("on_track")),
        .overdueTasks = whole(kpis.field("overdue_tasks")),
        .rows = rowsOf<AnalyticsHealthRow>(body.field("projects"), healthRow),
    };
}

AnalyticsPlannedTasks AnalyticsPlannedTasks::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsPlannedTasks{
        .avgVarianceDays = number(kpis.field("avg_variance_days")),
        .completed = whole(kpis.field("completed")),
        .completedPct = number(kpis.field("completed_pct_of_plan")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .overdue = whole(kpis.field("overdue")),
        .planned = whole(kpis.field("planned")),
        .rows = rowsOf<AnalyticsPlannedTasksRow>(body.field("projects"), plannedRow),
    };
}

AnalyticsMilestones AnalyticsMilestones::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsMilestones{
        .avgSlipDays = number(kpis.field("avg_slip_days")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .late = whole(kpis.field("late")),
        .milestones = whole(kpis.field("milestones")),
        .onTime = whole(kpis.field("on_time")),
        .rows = rowsOf<AnalyticsMilestoneRow>(body.field("milestones"), milestoneRow),
    };
}

AnalyticsUtilization AnalyticsUtilization::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsUtilization{
        .avgPct = number(kpis.field("avg_utilization_pct")),
        .capacityHours = number(kpis.field("total_capacity_hours")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .loggedHours = number(kpis.field("total_logged_hours")),
        .over = whole(kpis.field("overutilized_count")),
        .rows = rowsOf<AnalyticsUtilizationRow>(body.field("members"), utilizationRow),
        .teamSize = whole(kpis.field("team_size")),
        .under = whole(kpis.field("underutilized_count")),
    };
}

AnalyticsTimeReport AnalyticsTimeReport::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsTimeReport{
        .billable = number(kpis.field("billable_hours")),
        .billablePct = number(kpis.field("billable_pct")),
        .estimated = number(kpis.field("estimated_hours")),
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .logged = number(kpis.field("logged_hours")),
        .overEstimate = number(kpis.field("over_estimate_hours")),
        .projects = rowsOf<AnalyticsTimeProject>(body.field("projects"), timeProject),
        .rows = rowsOf<AnalyticsTimeRow>(body.field("rows"), timeRow),
    };
}

AnalyticsBudget AnalyticsBudget::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    return AnalyticsBudget{
        .lastUpdated = dateTime(body.field("last_updated_at")),
        .overBudget = whole(kpis.field("over_budget_count")),
        .remaining = number(kpis.field("remaining")),
        .rows = rowsOf<AnalyticsBudgetRow>(body.field("projects"), budgetRow),
        .spent = number(kpis.field("spent")),
        .totalBudget = number(kpis.field("total_budget")),
        .utilizationPct = number(kpis.field("utilization_pct")),
    };
}

}  // namespace tallowen
