#include "features/finance/data/project_finance.h"

#include <QLocale>
#include <cmath>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/utils/money_texts.h"
#include "features/finance/data/finance_records.h"

namespace tallowen {

namespace {

// A map, or an empty map when absent or null; anything else fails the reply.
JsonValue objectOrEmpty(const JsonValue& value) {
    if (value.isNullOrAbsent()) return emptyJsonObject();
    if (!value.isObject()) value.failExpected("a map or null");
    return value;
}

QString codeOf(const JsonValue& value) {
    if (value.isNullOrAbsent()) return QStringLiteral("USD");
    return financeText(value).toUpper();
}

qint64 wholeOf(const JsonValue& value) {
    const double rounded = std::round(financeNumber(value));
    if (rounded >= 9e15) return qint64(9e15);
    if (rounded <= -9e15) return qint64(-9e15);
    return qint64(rounded);
}

}  // namespace

QString financeGroupWire(FinanceGroup group) {
    switch (group) {
        case FinanceGroup::status: return QStringLiteral("status");
        case FinanceGroup::priority: return QStringLiteral("priority");
        case FinanceGroup::phases: return QStringLiteral("phases");
    }
    return QStringLiteral("status");
}

QString financeBillableWire(FinanceBillable billable) {
    switch (billable) {
        case FinanceBillable::billable: return QStringLiteral("billable");
        case FinanceBillable::nonBillable: return QStringLiteral("non_billable");
        case FinanceBillable::all: return QStringLiteral("all");
    }
    return QStringLiteral("all");
}

FinanceTaskRow FinanceTaskRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    FinanceTaskRow row;
    row.id = financeText(json["id"]);
    row.name = financeName(json["name"]);
    row.estimatedSeconds = wholeOf(json["estimated_seconds"]);
    row.totalMinutes = financeNumber(json["total_minutes"]);
    row.loggedSeconds = wholeOf(json["total_time_logged_seconds"]);
    row.estimatedCost = financeNumber(json["estimated_cost"]);
    row.actualCost = financeNumber(json["actual_cost_from_logs"]);
    row.fixedCost = financeNumber(json["fixed_cost"]);
    row.totalBudget = financeNumber(json["total_budget"]);
    row.totalActual = financeNumber(json["total_actual"]);
    row.billable = json["billable"].isBool() && json["billable"].toBool();
    row.subTaskCount = financeWhole(json["sub_tasks_count"]);
    for (const JsonValue& member : asJsonList(json["members"]))
        row.members.append({financeText(member["name"]), financeOptionalText(member["avatar_url"])});
    return row;
}

ProjectFinanceData ProjectFinanceData::fromJson(const JsonValue& body) {
    const JsonValue project = objectOrEmpty(body["project"]);
    ProjectFinanceData data;
    data.currency = codeOf(project["currency"]);
    const double hours = financeNumber(project["hours_per_day"]);
    data.hoursPerDay = hours > 0 ? hours : 8;
    data.manDays = project["calculation_method"].isString() && project["calculation_method"].toString() == u"man_days";
    for (const JsonValue& item : asJsonList(body["groups"])) {
        FinanceTaskGroup group;
        const JsonValue id = item["group_id"];
        group.id = id.isString() ? id.toString() : record_json::textFormOf(id);
        group.name = financeName(item["group_name"]);
        group.color = financeOptionalText(item["color_code"]);
        for (const JsonValue& task : asJsonList(item["tasks"])) group.tasks.append(FinanceTaskRow::fromJson(task));
        data.groups.append(std::move(group));
    }
    return data;
}

ProjectFinanceAccess ProjectFinanceAccess::fromJson(const JsonValue& body) {
    ProjectFinanceAccess access;
    const JsonValue permissions = body["permissions"];
    if (permissions.isObject() && permissions["finance"].isBool()) access.canEdit = permissions["finance"].toBool();
    else access.canEdit = body["finance_access"].isBool() && body["finance_access"].toBool();
    access.budget = financeNumber(body["budget"]);
    return access;
}

TaskCostBreakdownData TaskCostBreakdownData::fromJson(const JsonValue& body) {
    const JsonValue task = objectOrEmpty(body["task"]);
    TaskCostBreakdownData data;
    data.name = financeName(task["name"]);
    data.estimatedHours = financeNumber(task["estimated_hours"]);
    data.loggedHours = financeNumber(task["logged_hours"]);
    data.estimatedLaborCost = financeNumber(task["estimated_labor_cost"]);
    data.actualLaborCost = financeNumber(task["actual_labor_cost"]);
    data.fixedCost = financeNumber(task["fixed_cost"]);
    data.totalActualCost = financeNumber(task["total_actual_cost"]);
    for (const JsonValue& item : asJsonList(body["grouped_members"])) {
        BreakdownRole role{financeText(item["jobRole"]), financeNumber(item["logged_hours"]),
                           financeNumber(item["actual_cost"]), {}};
        for (const JsonValue& member : asJsonList(item["members"]))
            role.members.append({financeText(member["name"]), financeNumber(member["logged_hours"]),
                                 financeNumber(member["hourly_rate"]), financeNumber(member["actual_cost"])});
        data.roles.append(std::move(role));
    }
    return data;
}

std::optional<double> breakdownFixedCost(const JsonValue& body) {
    const JsonValue task = body["task"];
    if (!task.isObject()) return std::nullopt;
    const JsonValue value = task["fixed_cost"];
    if (value.isNullOrAbsent()) return value.isNull() ? std::optional<double>(0) : std::nullopt;
    if (value.isNumber()) return financeNumber(value);
    if (!value.isString()) return std::nullopt;
    // A text that is no number would read as 0, and the sum would overwrite what the task holds.
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

FinanceFixedCosts FinanceFixedCosts::fromJson(const JsonValue& body) {
    FinanceFixedCosts page;
    page.total = financeCount(body["total"]);
    for (const JsonValue& item : asJsonList(body["items"])) {
        record_json::requireMap(item);
        FinanceFixedCostRow row;
        row.taskId = financeText(item["task_id"]);
        row.taskName = financeName(item["task_name"]);
        row.amount = financeNumber(item["fixed_cost"]);
        row.updatedAt = financeInstant(item["updated_at"]);
        row.projectId = financeText(item["project_id"]);
        row.projectName = financeName(item["project_name"]);
        row.projectColor = financeOptionalText(item["project_color"]);
        row.currency = codeOf(item["currency"]);
        for (const JsonValue& person : asJsonList(item["assignees"]))
            row.assignees.append({financeOptionalText(person["avatar_url"]), financeText(person["name"])});
        page.rows.append(std::move(row));
    }
    return page;
}

FinanceExpenseTasks FinanceExpenseTasks::fromJson(const JsonValue& body) {
    FinanceExpenseTasks result;
    const JsonValue project = body["project"];
    result.currency = project.isObject() ? codeOf(project["currency"]) : QStringLiteral("USD");
    for (const JsonValue& group : asJsonList(body["groups"]))
        for (const JsonValue& task : asJsonList(group["tasks"])) {
            if (financeCount(task["sub_tasks_count"]) != 0) continue;
            result.tasks.append({financeText(task["id"]), financeName(task["name"])});
        }
    return result;
}

RateCardRole RateCardRole::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    RateCardRole role;
    role.id = financeText(json["id"]);
    JsonValue title = json["jobtitle"];
    if (title.isNullOrAbsent()) title = json["name"];
    role.jobTitle = financeName(title);
    role.jobTitleId = financeText(json["job_title_id"]);
    role.manDayRate = financeNumber(json["man_day_rate"]);
    role.rate = financeNumber(json["rate"]);
    const JsonValue members = json["members"];
    if (!members.isNullOrAbsent()) {
        if (!members.isArray()) members.failExpected("a list or null");
        for (const JsonValue& id : members.items()) role.memberIds.append(record_json::textFormOf(id));
    }
    return role;
}

RateTemplate RateTemplate::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue currency = json["currency"];
    return {financeText(json["id"]), financeName(json["name"]),
            currency.isNullOrAbsent() ? QString() : financeText(currency).toUpper()};
}

std::pair<double, double> importedRates(const RateTemplateRole& role, bool manDays, double hoursPerDay) {
    if (!manDays) return {role->manDayRate, role->rate};
    if (role->manDayRate > 0) return {role->manDayRate, 0};
    const double hours = hoursPerDay > 0 ? hoursPerDay : 8;
    if (role->rate > 0) return {roundCents(role->rate * hours), 0};
    return {role->manDayRate, 0};
}

QString financeRateWire(double value) {
    // The shortest decimal that reads back to the same number, never in exponent form.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}

}  // namespace tallowen
