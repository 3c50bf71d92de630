#pragma once
// The records of a project's finance: its task costs grouped by status, priority or phase, the user's
// finance right and the manual budget, one task's cost by role and member, the expenses (task fixed costs)
// of the team, and the project rate card with the organisation templates it can be filled from. Readers
// are lenient as every finance reader is (`financeNumber` for amounts, text forms for ids, HTML entities
// decoded in names); a "project" or "task" that is present but no map, and a colour or picture that is
// present but neither text nor null, fail the reply.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "features/finance/data/rate_template_role.h"

namespace tallowen {

class JsonValue;

// How the service groups the task rows, and which tasks it includes; each with its wire text.
enum class FinanceGroup { status, priority, phases };
enum class FinanceBillable { billable, nonBillable, all };
QString financeGroupWire(FinanceGroup group);
QString financeBillableWire(FinanceBillable billable);

struct FinanceTaskMember {
    QString name;
    std::optional<QString> avatarUrl;
    bool operator==(const FinanceTaskMember&) const = default;
};

struct FinanceTaskRow {
    QString id;
    QString name;
    qint64 estimatedSeconds = 0;
    double totalMinutes = 0;
    qint64 loggedSeconds = 0;
    double estimatedCost = 0;
    double actualCost = 0;
    double fixedCost = 0;
    double totalBudget = 0;
    double totalActual = 0;
    bool billable = false;
    int subTaskCount = 0;
    QList<FinanceTaskMember> members;
    bool operator==(const FinanceTaskRow&) const = default;

    static FinanceTaskRow fromJson(const JsonValue& json);
};

struct FinanceTaskGroup {
    QString id;
    QString name;
    std::optional<QString> color;
    QList<FinanceTaskRow> tasks;
    bool operator==(const FinanceTaskGroup&) const = default;
};

struct ProjectFinanceData {
    QString currency = QStringLiteral("USD");
    QList<FinanceTaskGroup> groups;
    double hoursPerDay = 8;
    bool manDays = false;
    bool operator==(const ProjectFinanceData&) const = default;

    static ProjectFinanceData fromJson(const JsonValue& body);
};

// What the signed-in user may do in a project's finance, and its manual budget (the project detail read).
struct ProjectFinanceAccess {
    double budget = 0;
    bool canEdit = false;
    bool operator==(const ProjectFinanceAccess&) const = default;

    // "permissions"."finance" when that is a flag, else whether "finance_access" is true.
    static ProjectFinanceAccess fromJson(const JsonValue& body);
};

struct BreakdownMember {
    QString name;
    double loggedHours = 0;
    double hourlyRate = 0;
    double actualCost = 0;
    bool operator==(const BreakdownMember&) const = default;
};

struct BreakdownRole {
    QString jobRole;
    double loggedHours = 0;
    double actualCost = 0;
    QList<BreakdownMember> members;
    bool operator==(const BreakdownRole&) const = default;
};

struct TaskCostBreakdownData {
    QString name;
    double estimatedHours = 0;
    double loggedHours = 0;
    double estimatedLaborCost = 0;
    double actualLaborCost = 0;
    double fixedCost = 0;
    double totalActualCost = 0;
    QList<BreakdownRole> roles;
    bool operator==(const TaskCostBreakdownData&) const = default;

    static TaskCostBreakdownData fromJson(const JsonValue& body);
};

// The fixed cost a task's breakdown reply holds: its "task" map's "fixed_cost" (null reads 0). None when
// the reply has no "task" map or the value is no number, so nothing is added on top of a value not read.
std::optional<double> breakdownFixedCost(const JsonValue& body);

struct FinanceAssignee {
    std::optional<QString> avatarUrl;
    QString name;
    bool operator==(const FinanceAssignee&) const = default;
};

// One task with a fixed cost, across the team's projects.
struct FinanceFixedCostRow {
    double amount = 0;
    QList<FinanceAssignee> assignees;
    QString currency = QStringLiteral("USD");
    std::optional<QString> projectColor;
    QString projectId;
    QString projectName;
    QString taskId;
    QString taskName;
    std::optional<QDateTime> updatedAt;
    bool operator==(const FinanceFixedCostRow&) const = default;
};

struct FinanceFixedCosts {
    QList<FinanceFixedCostRow> rows;
    int total = 0;
    bool operator==(const FinanceFixedCosts&) const = default;

    static FinanceFixedCosts fromJson(const JsonValue& body);
};

// A project or a task offered by the add-expense dialog.
struct FinanceOption {
    QString id;
    QString name;
    bool operator==(const FinanceOption&) const = default;
};

struct FinanceExpenseTasks {
    QString currency = QStringLiteral("USD");
    QList<FinanceOption> tasks;
    bool operator==(const FinanceExpenseTasks&) const = default;

    // The tasks listed directly in the groups that have no sub-tasks of their own.
    static FinanceExpenseTasks fromJson(const JsonValue& body);
};

// One role of a project's rate card.
struct RateCardRole {
    QString id;
    QString jobTitle;
    QString jobTitleId;
    double manDayRate = 0;
    QList<QString> memberIds;
    double rate = 0;
    bool operator==(const RateCardRole&) const = default;

    static RateCardRole fromJson(const JsonValue& json);
};

// An organisation template as the import dialog lists it.
// `currency` is the code its rates are in ("currency" upper-cased; empty when the list gives none).
struct RateTemplate {
    QString id;
    QString name;
    QString currency;
    bool operator==(const RateTemplate&) const = default;

    static RateTemplate fromJson(const JsonValue& json);
};

struct ImportedRateRole {
    QString jobTitleId;
    double manDayRate = 0;
    double rate = 0;
    bool operator==(const ImportedRateRole&) const = default;
};

// The rates a project receives from a template role: (man-day rate, rate). An hourly project takes both
// as they are; a man-day project takes no hourly rate and the man-day rate, else the hourly rate times
// the project's hours per day, rounded to the digits of the project's currency (cents without one).
std::pair<double, double> importedRates(const RateTemplateRole& role, bool manDays, double hoursPerDay = 8,
                                        const QString& currency = QString());

// The shortest decimal that reads back to `value`, with ".0" after a whole number ("55.0", "12.5").
QString financeRateWire(double value);

// The key of one task read of a project's finance.
struct ProjectFinanceKey {
    QString projectId;
    FinanceGroup group = FinanceGroup::status;
    FinanceBillable billable = FinanceBillable::billable;
    bool operator==(const ProjectFinanceKey&) const = default;
    friend size_t qHash(const ProjectFinanceKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.projectId, int(key.group), int(key.billable));
    }
};

}  // namespace tallowen
