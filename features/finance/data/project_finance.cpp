/*
 * Turns finance replies, already parsed into JsonValue, into plain records, and turns enums and
 * rates back into the text sent to the service. The fromJson readers walk a reply from its outer
 * map down to rows and members, leaving the conversion of amounts, names and ids mostly to the
 * shared finance helpers. Task rows take a faster path: a cursor visits each key once and a switch
 * stores its value. ProjectFinanceData::fromJson opens a shared-text scope before it reads rows,
 * and memberOf, far below it, picks that scope up through SharedTexts::current(). importedRates
 * does the one piece of arithmetic on rates, for projects that count in man-days.
 */
#include "features/finance/data/project_finance.h"

#include <QLocale>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/record_json.h"
#include "core/json/shared_texts.h"
#include "core/network/api_envelope.h"
#include "core/utils/money_texts.h"
#include "features/finance/data/finance_records.h"

namespace tallowen {

namespace {

// A map, or an empty map when absent or null; anything else fails the reply.
JsonValue objectOrEmpty(const JsonValue& value) {
    // With an empty map the caller can go on looking fields up by name, and each one reads as
    // absent, so a reply without the map still gives a record.
    if (value.isNullOrAbsent()) return emptyJsonObject();
    if (!value.isObject()) value.failExpected("a map or null");
    return value;
}

QString codeOf(const JsonValue& value) {
    // A missing code becomes USD, and "eur" becomes "EUR", so codes compare equal whatever case
    // the reply uses.
    if (value.isNullOrAbsent()) return QStringLiteral("USD");
    return financeText(value).toUpper();
}

}  // namespace

QString financeGroupWire(FinanceGroup group) {
    switch (group) {
        case FinanceGroup::status: return QStringLiteral("status");
        case FinanceGroup::priority: return QStringLiteral("priority");
        case FinanceGroup::phases: return QStringLiteral("phases");
    }
    // Reached only by a value outside the enumerators, such as one cast from an int. The switch
    // has no default so that a compiler can warn when a new enumerator lacks its case.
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

namespace {

// The fields of a task row, read in one walk over the row (a row of the 5,000-task reply has 13 fields, and
// a lookup of each by name walked them again): the first of a repeated key counts, as a lookup finds it.
enum class RowField : int {
    // A new field needs an enumerator here, a pair in kFields and a case in
    // FinanceTaskRow::fromJson; a key without a pair is skipped silently.
    id, name, estimatedSeconds, totalMinutes, loggedSeconds, estimatedCost, actualCost, fixedCost, totalBudget,
    totalActual, billable, subTaskCount, members, none
};

RowField rowFieldOf(std::string_view key) {
    static constexpr std::pair<std::string_view, RowField> kFields[] = {
        {"id", RowField::id},
        {"name", RowField::name},
        {"estimated_seconds", RowField::estimatedSeconds},
        {"total_minutes", RowField::totalMinutes},
        {"total_time_logged_seconds", RowField::loggedSeconds},
        {"estimated_cost", RowField::estimatedCost},
        {"actual_cost_from_logs", RowField::actualCost},
        {"fixed_cost", RowField::fixedCost},
        {"total_budget", RowField::totalBudget},
        {"total_actual", RowField::totalActual},
        {"billable", RowField::billable},
        {"sub_tasks_count", RowField::subTaskCount},
        {"members", RowField::members},
    };
    // A plain scan, as the table is short. Keys must match exactly, case included.
    for (const auto& [name, field] : kFields)
        if (name == key) return field;
    return RowField::none;
}

// financeNumber of the field, the usual kinds taken straight from the document.
double numberOf(const JsonFieldCursor& field) {
    switch (field.type()) {
        case JsonValue::Type::Int64:
        case JsonValue::Type::UInt64:
        case JsonValue::Type::Double: {
            const double number = field.number();
            // An infinity or NaN would spread through any sum it joins, so it counts as 0.
            return std::isfinite(number) ? number : 0;
        }
        case JsonValue::Type::String: return financeDecimal(field.string());
        default: return financeNumber(field.value());
    }
}

// Rounds halves away from zero (12.5 gives 13, -12.5 gives -13) and clamps to ±9e15 before the
// cast, because casting a double outside the range of qint64 is undefined. 1e300 therefore gives
// 9000000000000000.
qint64 saturatedWhole(double number) {
    const double rounded = std::round(number);
    if (rounded >= 9e15) return qint64(9e15);
    if (rounded <= -9e15) return qint64(-9e15);
    return qint64(rounded);
}

// A text that repeats across rows (a member's name or picture), made once per reply.
QString repeatedText(std::string_view utf8) {
    // A row read outside a SharedTextScope has no current pool and simply gets a fresh string, so
    // the result is the same text either way.
    if (SharedTexts* shared = SharedTexts::current()) return shared->text(utf8);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

FinanceTaskMember memberOf(const JsonValue& member) {
    // A member that is not a map skips the cursor walk, and the plain lookups decide what it reads
    // as.
    if (!member.isObject()) return {financeText(member["name"]), financeOptionalText(member["avatar_url"])};
    FinanceTaskMember out;
    JsonFieldCursor field(member);
    while (field.next()) {
        if (field.key() == "name") {
            // The type is checked before string() is called; a number or null takes the general
            // conversion instead.
            out.name = field.type() == JsonValue::Type::String ? repeatedText(field.string()) : financeText(field.value());
        } else if (field.key() == "avatar_url") {
            if (field.type() == JsonValue::Type::String) out.avatarUrl = repeatedText(field.string());
            else out.avatarUrl = financeOptionalText(field.value());
        }
    }
    return out;
}

}  // namespace

FinanceTaskRow FinanceTaskRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    FinanceTaskRow row;
    JsonFieldCursor field(json);
    while (field.next()) {
        // A key written twice reads as its last value, as every reader takes it.
        const RowField which = rowFieldOf(field.key());
        // Unknown keys are dropped before their value is looked at, so new fields in the reply do
        // no harm.
        if (which == RowField::none) continue;
        switch (which) {
            case RowField::id:
                row.id = field.type() == JsonValue::Type::String
                             ? QString::fromUtf8(field.string().data(), qsizetype(field.string().size()))
                             : financeText(field.value());
                break;
            case RowField::name: row.name = financeName(field.value()); break;
            case RowField::estimatedSeconds: row.estimatedSeconds = saturatedWhole(numberOf(field)); break;
            case RowField::totalMinutes: row.totalMinutes = numberOf(field); break;
            case RowField::loggedSeconds: row.loggedSeconds = saturatedWhole(numberOf(field)); break;
            case RowField::estimatedCost: row.estimatedCost = numberOf(field); break;
            case RowField::actualCost: row.actualCost = numberOf(field); break;
            case RowField::fixedCost: row.fixedCost = numberOf(field); break;
            case RowField::totalBudget: row.totalBudget = numberOf(field); break;
            case RowField::totalActual: row.totalActual = numberOf(field); break;
            // Only a JSON true counts: 1 or "true" reads as not billable.
            case RowField::billable: row.billable = field.type() == JsonValue::Type::Bool && field.boolean(); break;
            case RowField::subTaskCount: row.subTaskCount = financeRounded(numberOf(field)); break;
            case RowField::members:
                // Cleared first so that a second "members" key replaces the list: lists of 2 and
                // then 3 members leave 3, not 5.
                row.members.clear();
                for (const JsonValue& member : asJsonList(field.value())) row.members.append(memberOf(member));
                break;
            case RowField::none: break;
        }
    }
    return row;
}

ProjectFinanceData ProjectFinanceData::fromJson(const JsonValue& body) {
    const JsonValue project = objectOrEmpty(body["project"]);
    ProjectFinanceData data;
    data.currency = codeOf(project["currency"]);
    const double hours = financeNumber(project["hours_per_day"]);
    // Zero, a negative or NaN falls back to 8, which keeps the value usable as the factor that
    // turns an hourly rate into a man-day rate.
    data.hoursPerDay = hours > 0 ? hours : 8;
    // Any other method, or none, leaves the project hourly.
    data.manDays = project["calculation_method"].isString() && project["calculation_method"].toString() == u"man_days";
    const SharedTextScope shared;  // the members' names and pictures repeat from row to row
    for (const JsonValue& item : asJsonList(body["groups"])) {
        FinanceTaskGroup group;
        const JsonValue id = item["group_id"];
        // A text id is kept as it stands; other kinds go through their text form, so ids can be
        // compared as strings.
        group.id = id.isString() ? id.toString() : record_json::textFormOf(id);
        group.name = financeName(item["group_name"]);
        group.color = financeOptionalText(item["color_code"]);
        const std::vector<JsonValue> tasks = asJsonList(item["tasks"]);
        group.tasks.reserve(qsizetype(tasks.size()));
        for (const JsonValue& task : tasks) group.tasks.append(FinanceTaskRow::fromJson(task));
        data.groups.append(std::move(group));
    }
    return data;
}

ProjectFinanceAccess ProjectFinanceAccess::fromJson(const JsonValue& body) {
    ProjectFinanceAccess access;
    const JsonValue permissions = body["permissions"];
    // A flag in "permissions" wins even when it is false: with "finance": false and
    // "finance_access": true the user can't edit. The fallback is read only when that flag is
    // missing or not a boolean.
    if (permissions.isObject() && permissions["finance"].isBool()) access.canEdit = permissions["finance"].toBool();
    else access.canEdit = body["finance_access"].isBool() && body["finance_access"].toBool();
    access.budget = financeNumber(body["budget"]);
    return access;
}

// The totals are taken from the reply, not summed from the roles, so the two need not agree.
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
        // Filled by position: the order must follow the fields of BreakdownRole and
        // BreakdownMember. Their amounts are all doubles, so a swap would still compile.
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
    // Stricter than objectOrEmpty: a null or absent task gives no value rather than an empty map,
    // which would pass for a task without a cost.
    if (!task.isObject()) return std::nullopt;
    const JsonValue value = task["fixed_cost"];
    // A null written in the reply means no cost and gives 0; a key that is absent says nothing
    // about the cost and gives none.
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
    // The reply's own count, independent of how many rows this page carries.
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
        // FinanceAssignee puts the picture before the name, the reverse of FinanceTaskMember.
        for (const JsonValue& person : asJsonList(item["assignees"]))
            row.assignees.append({financeOptionalText(person["avatar_url"]), financeText(person["name"])});
        page.rows.append(std::move(row));
    }
    return page;
}

FinanceExpenseTasks FinanceExpenseTasks::fromJson(const JsonValue& body) {
    FinanceExpenseTasks result;
    const JsonValue project = body["project"];
    // Here a project that is not a map gives USD instead of failing the reply.
    result.currency = project.isObject() ? codeOf(project["currency"]) : QStringLiteral("USD");
    for (const JsonValue& group : asJsonList(body["groups"]))
        for (const JsonValue& task : asJsonList(group["tasks"])) {
            // A task with sub-tasks is left out, and those sub-tasks are not searched for. Nothing
            // removes duplicates, so a task listed in two groups is offered twice.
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
    // Only a missing or null "jobtitle" falls back to "name"; an empty text is kept as the title.
    if (title.isNullOrAbsent()) title = json["name"];
    role.jobTitle = financeName(title);
    role.jobTitleId = financeText(json["job_title_id"]);
    role.manDayRate = financeNumber(json["man_day_rate"]);
    role.rate = financeNumber(json["rate"]);
    const JsonValue members = json["members"];
    if (!members.isNullOrAbsent()) {
        // Null or absent leaves the role without members, but any other kind that is not a list
        // fails the read.
        if (!members.isArray()) members.failExpected("a list or null");
        for (const JsonValue& id : members.items()) role.memberIds.append(record_json::textFormOf(id));
    }
    return role;
}

RateTemplate RateTemplate::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // Unlike codeOf, a missing currency stays empty here, so the caller can tell an unknown code
    // from USD.
    const JsonValue currency = json["currency"];
    return {financeText(json["id"]), financeName(json["name"]),
            currency.isNullOrAbsent() ? QString() : financeText(currency).toUpper()};
}

std::pair<double, double> importedRates(const RateTemplateRole& role, bool manDays, double hoursPerDay,
                                        const QString& currency) {
    if (!manDays) return {role->manDayRate, role->rate};
    // A man-day rate above 0 wins even when an hourly rate is also set, and is passed on
    // unrounded.
    if (role->manDayRate > 0) return {role->manDayRate, 0};
    const double hours = hoursPerDay > 0 ? hoursPerDay : 8;
    // An hourly rate of 50 with 7.5 hours gives 375 per man-day; with hours of 0 the fallback of 8
    // gives 400.
    if (role->rate > 0) return {roundToCurrency(role->rate * hours, currency), 0};
    // Neither rate is above 0, so the man-day rate goes through unchanged, usually as 0.
    return {role->manDayRate, 0};
}

QString financeRateWire(double value) {
    // The shortest decimal that reads back to the same number, never in exponent form.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // The shortest form of a whole number has no point: 55 comes out as "55" and becomes "55.0",
    // while "12.5" is left alone.
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}

}  // namespace tallowen
