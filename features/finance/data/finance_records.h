#pragma once
// The records of the team finance reports. Every reader is lenient in the same way: amounts, hours and
// percents go through the one number reader (`financeNumber`), ids come in their text form, names have
// their HTML entities decoded, a missing currency is "USD" and codes are upper case, and a flag is set
// only by the JSON value true. A colour, client or picture that is present but neither text nor null
// fails the whole reply.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <string_view>

#include "core/utils/record.h"
#include "features/finance/data/finance_levels.h"

namespace tallowen {

class JsonValue;

// The value's text form read as a decimal number (optional sign, digits with an optional point and
// exponent, white space around ignored); anything else, null and absent read as 0.
double financeNumber(const JsonValue& value);
// The same, rounded half away from zero to a whole number (saturating).
int financeWhole(const JsonValue& value);
// A text (UTF-8) read as financeNumber reads a text value.
double financeDecimal(std::string_view text);
// A number rounded as financeWhole rounds.
int financeRounded(double value);
// The value's text form as an integer; 0 when it is none.
int financeCount(const JsonValue& value);
// Any value but null and absent in its text form; those two give the empty text.
QString financeText(const JsonValue& value);
// A name: its text form with HTML entities decoded.
QString financeName(const JsonValue& value);
// A text or nothing; any other kind of value fails the reply.
std::optional<QString> financeOptionalText(const JsonValue& value);
// An instant in the ISO form, in local time; none when the text is no instant.
std::optional<QDateTime> financeInstant(const JsonValue& value);

// The rates against the team's base currency: for each upper-case code, the units of that currency one
// unit of the base buys.
struct FinanceRates {
    // The base the service computed the rates for, upper case (the one asked for when the reply names none).
    QString base;
    std::optional<QDateTime> fetchedAt;
    QHash<QString, double> rates;
    // The codes whose rate came as a text: the finance pages convert with them, the currency page, which
    // shows what the service sends as numbers, leaves them out.
    QSet<QString> textRates;
    bool operator==(const FinanceRates&) const = default;
};

// The body of the rates read; `asked` is the base of the request.
FinanceRates readFinanceRates(const JsonValue& body, const QString& asked = QString());
// The body's "base_currency" upper-cased when it is a non-empty text; else "USD".
QString readBaseCurrency(const JsonValue& body);

struct FinancePortfolioRowFields {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> clientName;
    double budget = 0;
    double fixedCost = 0;
    double timeBasedCost = 0;
    double actualCost = 0;
    double estimatedHours = 0;
    QString currency = QStringLiteral("USD");

    bool operator==(const FinancePortfolioRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("clientName", clientName),
            visit("budget", budget), visit("fixedCost", fixedCost), visit("timeBasedCost", timeBasedCost),
            visit("actualCost", actualCost), visit("estimatedHours", estimatedHours), visit("currency", currency);
    }
};

// One project of the portfolio; its amounts are in its own currency.
class FinancePortfolioRow : public Record<FinancePortfolioRow, FinancePortfolioRowFields> {
public:
    static constexpr const char* kTypeName = "FinancePortfolioRow";
    using Record::Record;
    static FinancePortfolioRow fromJson(const JsonValue& json);
};

struct FinanceTrendMonthFields {
    QString key;
    QString label;
    double revenue = 0;
    double cost = 0;
    double profit = 0;

    bool operator==(const FinanceTrendMonthFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("key", key), visit("label", label), visit("revenue", revenue), visit("cost", cost),
            visit("profit", profit);
    }
};

// One month of the profitability trend.
class FinanceTrendMonth : public Record<FinanceTrendMonth, FinanceTrendMonthFields> {
public:
    static constexpr const char* kTypeName = "FinanceTrendMonth";
    using Record::Record;
    static FinanceTrendMonth fromJson(const JsonValue& json);
};

struct FinanceProfitProjectFields {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> clientName;
    QString currency = QStringLiteral("USD");
    double cost = 0;
    double fixedCost = 0;
    double timeBasedCost = 0;
    int utilization = 0;
    FinanceAlert health = FinanceAlert::none;

    bool operator==(const FinanceProfitProjectFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("clientName", clientName),
            visit("currency", currency), visit("cost", cost), visit("fixedCost", fixedCost),
            visit("timeBasedCost", timeBasedCost), visit("utilization", utilization), visit("health", health);
    }
};

// One project of the profitability table.
class FinanceProfitProject : public Record<FinanceProfitProject, FinanceProfitProjectFields> {
public:
    static constexpr const char* kTypeName = "FinanceProfitProject";
    using Record::Record;
    static FinanceProfitProject fromJson(const JsonValue& json);
};

// The team's profitability: the summary in the base currency, the cost split, the trend and the projects.
struct FinanceProfitability {
    double revenue = 0;
    double invoicedRevenue = 0;
    double trackedCost = 0;
    double profit = 0;
    double margin = 0;
    int billableUtilization = 0;
    bool hasRevenue = false;
    double fixedCost = 0;
    double timeBased = 0;
    QList<FinanceTrendMonth> trend;
    QList<FinanceProfitProject> projects;
    bool operator==(const FinanceProfitability&) const = default;

    static FinanceProfitability fromJson(const JsonValue& body);
};

struct FinanceBudgetRowFields {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> clientName;
    QString currency = QStringLiteral("USD");
    double budget = 0;
    double spent = 0;
    double remaining = 0;
    int burn = 0;
    double etc = 0;
    FinanceAlert alert = FinanceAlert::none;

    bool operator==(const FinanceBudgetRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("clientName", clientName),
            visit("currency", currency), visit("budget", budget), visit("spent", spent),
            visit("remaining", remaining), visit("burn", burn), visit("etc", etc), visit("alert", alert);
    }
};

// One project of the budgets table, in its own currency.
class FinanceBudgetRow : public Record<FinanceBudgetRow, FinanceBudgetRowFields> {
public:
    static constexpr const char* kTypeName = "FinanceBudgetRow";
    using Record::Record;
    static FinanceBudgetRow fromJson(const JsonValue& json);
};

struct FinanceForecastMonthFields {
    QString label;
    double revenue = 0;
    double profit = 0;
    bool isProjected = false;

    bool operator==(const FinanceForecastMonthFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("label", label), visit("revenue", revenue), visit("profit", profit), visit("isProjected", isProjected);
    }
};

// One month of the forecast chart, past or projected.
class FinanceForecastMonth : public Record<FinanceForecastMonth, FinanceForecastMonthFields> {
public:
    static constexpr const char* kTypeName = "FinanceForecastMonth";
    using Record::Record;
    static FinanceForecastMonth fromJson(const JsonValue& json);
};

// Next month's projection with its changes against this month (none when the service has no base).
struct FinanceForecast {
    double projectedRevenue = 0;
    double projectedProfit = 0;
    std::optional<double> revenueChange;
    std::optional<double> profitChange;
    QList<FinanceForecastMonth> months;
    bool operator==(const FinanceForecast&) const = default;

    static FinanceForecast fromJson(const JsonValue& body);
};

struct FinanceInvoiceRowFields {
    double amount = 0;
    std::optional<QString> clientName;
    QString currency = QStringLiteral("USD");
    std::optional<QDate> dueDate;
    QString id;
    std::optional<QDateTime> issuedAt;
    QString number;
    double paidAmount = 0;
    QString paymentStatus;
    std::optional<QString> projectColor;
    std::optional<QString> projectName;
    QString status;

    bool operator==(const FinanceInvoiceRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("amount", amount), visit("clientName", clientName), visit("currency", currency),
            visit("dueDate", dueDate), visit("id", id), visit("issuedAt", issuedAt), visit("number", number),
            visit("paidAmount", paidAmount), visit("paymentStatus", paymentStatus),
            visit("projectColor", projectColor), visit("projectName", projectName), visit("status", status);
    }
};

// One client-portal invoice of the team.
class FinanceInvoiceRow : public Record<FinanceInvoiceRow, FinanceInvoiceRowFields> {
public:
    static constexpr const char* kTypeName = "FinanceInvoiceRow";
    using Record::Record;
    static FinanceInvoiceRow fromJson(const JsonValue& json);
};

// One page of invoices with the totals over all of them.
struct FinanceInvoices {
    QList<FinanceInvoiceRow> rows;
    int total = 0;
    double totalInvoiced = 0;
    double totalOutstanding = 0;
    double totalPaid = 0;
    bool operator==(const FinanceInvoices&) const = default;

    static FinanceInvoices fromJson(const JsonValue& body);
};

struct FinanceBillableEntryFields {
    std::optional<QString> avatarUrl;
    bool billable = false;
    QString currency = QStringLiteral("USD");
    double hours = 0;
    QString id;
    std::optional<QDateTime> loggedAt;
    std::optional<QString> memberColor;
    QString memberName;
    std::optional<QString> projectColor;
    QString projectId;
    QString projectName;
    double rate = 0;
    QString taskId;
    QString taskName;
    double value = 0;

    bool operator==(const FinanceBillableEntryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("billable", billable), visit("currency", currency),
            visit("hours", hours), visit("id", id), visit("loggedAt", loggedAt), visit("memberColor", memberColor),
            visit("memberName", memberName), visit("projectColor", projectColor), visit("projectId", projectId),
            visit("projectName", projectName), visit("rate", rate), visit("taskId", taskId),
            visit("taskName", taskName), visit("value", value);
    }
};

// One time log with its billable flag, rate and value.
class FinanceBillableEntry : public Record<FinanceBillableEntry, FinanceBillableEntryFields> {
public:
    static constexpr const char* kTypeName = "FinanceBillableEntry";
    using Record::Record;
    static FinanceBillableEntry fromJson(const JsonValue& json);
};

// One page of a period's time logs with the period's totals.
struct FinanceBillableTime {
    double billableHours = 0;
    double billableValue = 0;
    double loggedHours = 0;
    double nonBillableHours = 0;
    QList<FinanceBillableEntry> rows;
    int total = 0;
    bool operator==(const FinanceBillableTime&) const = default;

    static FinanceBillableTime fromJson(const JsonValue& body);
};

struct FinanceMemberUtilizationFields {
    std::optional<QString> avatarUrl;
    double billableHours = 0;
    std::optional<QString> color;
    QString id;
    QString name;
    std::optional<QString> role;
    FinanceAlert status = FinanceAlert::none;
    double totalHours = 0;
    int utilization = 0;

    bool operator==(const FinanceMemberUtilizationFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("billableHours", billableHours), visit("color", color),
            visit("id", id), visit("name", name), visit("role", role), visit("status", status),
            visit("totalHours", totalHours), visit("utilization", utilization);
    }
};

// One member's hours against capacity in a period.
class FinanceMemberUtilization : public Record<FinanceMemberUtilization, FinanceMemberUtilizationFields> {
public:
    static constexpr const char* kTypeName = "FinanceMemberUtilization";
    using Record::Record;
    static FinanceMemberUtilization fromJson(const JsonValue& json);
};

// The team's hours against capacity in a period, with every member.
struct FinanceTeamUtilization {
    double billableHours = 0;
    double capacityHours = 0;
    double nonBillableHours = 0;
    QList<FinanceMemberUtilization> members;
    int overallocated = 0;
    int teamUtilization = 0;
    bool operator==(const FinanceTeamUtilization&) const = default;

    static FinanceTeamUtilization fromJson(const JsonValue& body);
};

// "high", "watch" and "ok" exactly; anything else is `none`.
FinanceAlert financeAlertFrom(const JsonValue& value);

}  // namespace tallowen
