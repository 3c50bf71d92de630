#pragma once
// The figures of a project's finance tab: sums over task rows, the budget overview, and the texts of
// hours, man days and amounts.
#include <QList>
#include <QLocale>
#include <QString>

#include "features/finance/data/project_finance.h"

namespace tallowen {

struct FinanceTotals {
    qint64 estimatedSeconds = 0;
    qint64 loggedSeconds = 0;
    double manDays = 0;
    double estimatedCost = 0;
    double actualCost = 0;
    double fixedCost = 0;
    double totalBudget = 0;
    double totalActual = 0;

    FinanceTotals& operator+=(const FinanceTotals& other);
    bool operator==(const FinanceTotals&) const = default;
};

// The days a task's estimate spans: its total minutes when there are any, else its estimated seconds,
// over the hours of a working day.
double financeTaskManDays(const FinanceTaskRow& row, double hoursPerDay);

// The sums of the rows' own figures. Sub-tasks that were loaded for an expanded row do not count: the
// service's figures of a parent already cover them, so the sums stay what the read says however many
// rows are open.
FinanceTotals financeTotals(const QList<FinanceTaskRow>& rows, double hoursPerDay);
FinanceTotals financeTotals(const ProjectFinanceData& data);

// The budget overview of a project: the actual cost with the fixed costs, what is left of the budget and
// the share of it used in percent (0 without a budget).
struct FinanceBudgetOverview {
    double budget = 0;
    double actual = 0;
    double fixed = 0;
    double totalActual = 0;
    double variance = 0;
    double usedPercent = 0;
};
FinanceBudgetOverview financeBudgetOverview(const FinanceTotals& totals, double budget);

// "1h 30m": whole hours and minutes of a number of seconds.
QString financeHoursMinutes(qint64 seconds);
// Days, hours and minutes of a number of days at `hoursPerDay` ("1d 4h", "5m", "2d"); minutes that round
// up to a whole hour or day carry over; "0d" for none; a share of a day too small for a minute with one
// decimal in the locale's marks ("0.0d", "0,0d").
QString financeManDaysText(double days, double hoursPerDay, const QLocale& locale);
// The amount with the currency's digits and the locale's grouping: "1,250.00" for USD, "1,250" for JPY.
QString financeAmountText(double amount, const QString& currency, const QLocale& locale);
// The code, a space and the amount ("USD 1,250.00", "JPY 1,250").
QString financeMoneyText(const QString& currency, double amount, const QLocale& locale);
// "+ USD 150.00" from 0 up, "− USD 50.00" below (the minus sign); the sign is that of the amount shown.
QString financeSignedMoneyText(const QString& currency, double amount, const QLocale& locale);
// A share or a number of hours with one decimal and the locale's grouping ("12.5", "1.234,5").
QString financeOneDecimal(double value, const QLocale& locale);

}  // namespace tallowen
