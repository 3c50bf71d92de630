#pragma once
// The REST client of the finance area and the values the team finance pages watch. The service computes
// every figure; the client reads, converts amounts into the team's base currency and formats.
//
// The base currency and its rates are read once for the whole client: `financeBaseCurrencyProvider`
// (features/settings/data/org_config_api.h, over the organisation's configuration) and
// `financeRatesProvider`. Anything that saves them (the organisation's configuration) invalidates those two.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/state.h"
#include "features/finance/data/finance_levels.h"
#include "features/finance/data/finance_records.h"
#include "features/finance/data/project_finance.h"

namespace tallowen {

class HttpClient;

// The first and last instant (local wall-clock time, last one at .999) of the period around `now`: the
// week from Monday, the calendar month, or the month before it.
std::pair<QDateTime, QDateTime> financeRangeBounds(FinanceRange range, const QDateTime& now);
// "start" and "end": the bounds as UTC instants with milliseconds and "Z".
HttpQuery financeRangeParams(FinanceRange range, const QDateTime& now);

// `amount` in `currency` as an amount in `base`: divided by the currency's rate; unchanged without rates at all
// and for the base itself; none when the rates hold no rate above zero for the currency (a rate of zero or
// below is as good as none), so that no converted total adds an amount it could not convert.
std::optional<double> financeConvert(double amount, const QString& currency, const QString& base,
                                     const FinanceRates* rates);
// The share of the budget spent in whole percent, halves away from zero; 0 for a budget not above 0.
int financeUtilization(double actual, double budget);

// The error code of an expense that was not added because the task's fixed cost could not be read.
inline constexpr QStringView kFixedCostUnread = u"fixed_cost_unread";

// Stateless: every operation is one request through the shared HTTP client.
class FinanceApi {
public:
    explicit FinanceApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The one number reader of the finance replies (see `financeNumber`).
    static double _d(const JsonValue& value) { return financeNumber(value); }

    // GET /api/v1/settings/currency-rates?base=<code>.
    QCoro::Task<FinanceRates> rates(QString base) const;
    // GET /api/v1/finance-overview/portfolio: the body's "projects".
    QCoro::Task<QList<FinancePortfolioRow>> portfolio() const;
    // GET /api/v1/finance-overview/export: the spreadsheet's bytes (empty without a body).
    QCoro::Task<QByteArray> exportPortfolio() const;
    // GET /api/v1/finance-overview/profitability.
    QCoro::Task<FinanceProfitability> profitability() const;
    // GET /api/v1/finance-overview/budgets: the body's "projects".
    QCoro::Task<QList<FinanceBudgetRow>> budgets() const;
    // GET /api/v1/finance-overview/forecasts.
    QCoro::Task<FinanceForecast> forecasts() const;
    // GET /api/v1/finance-overview/invoices?page=&page_size=.
    QCoro::Task<FinanceInvoices> invoices(int page, int pageSize) const;
    // GET /api/v1/finance-overview/billable-time?page=&page_size=&start=&end= for the period around `now`.
    QCoro::Task<FinanceBillableTime> billableTime(FinanceRange range, int page, int pageSize, QDateTime now) const;
    // GET /api/v1/finance-overview/utilization?start=&end= for the period around `now`.
    QCoro::Task<FinanceTeamUtilization> utilization(FinanceRange range, QDateTime now) const;

    // A project's finance, under /api/v1/project-finance/.
    QCoro::Task<ProjectFinanceData> projectFinance(QString projectId, FinanceBillable billable, FinanceGroup group) const;
    QCoro::Task<QList<FinanceTaskRow>> projectSubTasks(QString projectId, QString taskId, FinanceBillable billable) const;
    QCoro::Task<> setProjectBudget(QString projectId, double budget) const;
    QCoro::Task<> setFixedCost(QString taskId, double value) const;
    // The code upper-cased.
    QCoro::Task<> setProjectCurrency(QString projectId, QString code) const;
    // GET /api/v1/projects/<id>: the user's finance right and the manual budget.
    QCoro::Task<ProjectFinanceAccess> projectAccess(QString projectId) const;
    // The spreadsheet of the task costs as grouped and filtered (empty without a body).
    QCoro::Task<QByteArray> exportProjectFinance(QString projectId, FinanceBillable billable, FinanceGroup group) const;
    QCoro::Task<TaskCostBreakdownData> taskBreakdown(QString taskId) const;

    // The team's task fixed costs, one page.
    QCoro::Task<FinanceFixedCosts> fixedCosts(int page, int pageSize) const;
    // GET /api/v1/home-page/team-projects.
    QCoro::Task<QList<FinanceOption>> teamProjects() const;
    // The tasks of a project an expense can go on, and the project's currency.
    QCoro::Task<FinanceExpenseTasks> expenseTasks(QString projectId) const;
    // Adds `amount` to the task's fixed cost: reads it from the task's breakdown, then writes the sum,
    // rounded to the digits of `currency` (the project's; 0.1 and 0.2 make 0.3). A breakdown without a
    // readable fixed cost writes nothing and fails.
    QCoro::Task<> addFixedCost(QString taskId, double amount, QString currency) const;

    // A project's rate card, under /api/v1/project-ratecard.
    QCoro::Task<QList<RateCardRole>> rateCard(QString projectId) const;
    // A role at rate 0 (and man-day rate 0 for a man-day project).
    QCoro::Task<> addRateRole(QString projectId, QString jobTitleId, bool manDays) const;
    // The rates travel as their shortest decimal texts ("55.0").
    QCoro::Task<> setRateRole(QString roleId, QString jobTitleId, double manDayRate, double rate) const;
    QCoro::Task<> deleteRateRole(QString roleId) const;
    // Puts the member on the role when it is not there, else takes it off.
    QCoro::Task<> toggleRateMember(QString projectId, QString memberId, QString roleId) const;
    // The organisation's templates (the first 1,000 by name) and one template's roles.
    QCoro::Task<QList<RateTemplate>> rateCardTemplates() const;
    QCoro::Task<QList<RateTemplateRole>> rateCardTemplateRoles(QString templateId) const;
    QCoro::Task<> importRateRoles(QString projectId, QList<ImportedRateRole> roles) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// A page of a server-paged list.
struct FinancePageKey {
    int page = 1;
    int pageSize = 10;
    bool operator==(const FinancePageKey&) const = default;
    friend size_t qHash(const FinancePageKey& key, size_t seed = 0) { return qHashMulti(seed, key.page, key.pageSize); }
};

// A page of a period's list.
struct FinanceRangePageKey {
    FinanceRange range = FinanceRange::week;
    int page = 1;
    int pageSize = 10;
    bool operator==(const FinanceRangePageKey&) const = default;
    friend size_t qHash(const FinanceRangePageKey& key, size_t seed = 0) {
        return qHashMulti(seed, int(key.range), key.page, key.pageSize);
    }
};

// Kept once created.
extern const Provider<std::shared_ptr<FinanceApi>> financeApiProvider;
TALLOWEN_EXTERN_PROVIDER(financeApiProvider);
// Each disposed when nothing watches it.
extern const FutureProviderFamily<FinanceRates, QString> financeRatesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeRatesProvider);
extern const FutureProvider<QList<FinancePortfolioRow>> financePortfolioProvider;
TALLOWEN_EXTERN_FUTURE(financePortfolioProvider);
extern const FutureProvider<FinanceProfitability> financeProfitabilityProvider;
TALLOWEN_EXTERN_FUTURE(financeProfitabilityProvider);
extern const FutureProvider<QList<FinanceBudgetRow>> financeBudgetsProvider;
TALLOWEN_EXTERN_FUTURE(financeBudgetsProvider);
extern const FutureProvider<FinanceForecast> financeForecastsProvider;
TALLOWEN_EXTERN_FUTURE(financeForecastsProvider);
extern const FutureProviderFamily<FinanceInvoices, FinancePageKey> financeInvoicesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeInvoicesProvider);
extern const FutureProviderFamily<FinanceBillableTime, FinanceRangePageKey> financeBillableTimeProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeBillableTimeProvider);
extern const FutureProviderFamily<FinanceTeamUtilization, FinanceRange> financeUtilizationProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeUtilizationProvider);
extern const FutureProviderFamily<ProjectFinanceData, ProjectFinanceKey> projectFinanceProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectFinanceProvider);
extern const FutureProviderFamily<ProjectFinanceAccess, QString> projectFinanceAccessProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectFinanceAccessProvider);
extern const FutureProviderFamily<TaskCostBreakdownData, QString> taskBreakdownProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(taskBreakdownProvider);
extern const FutureProviderFamily<FinanceFixedCosts, FinancePageKey> financeFixedCostsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeFixedCostsProvider);
extern const FutureProvider<QList<FinanceOption>> financeTeamProjectsProvider;
TALLOWEN_EXTERN_FUTURE(financeTeamProjectsProvider);
extern const FutureProviderFamily<FinanceExpenseTasks, QString> financeExpenseTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(financeExpenseTasksProvider);
extern const FutureProviderFamily<QList<RateCardRole>, QString> projectRateCardProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectRateCardProvider);
extern const FutureProvider<QList<RateTemplate>> rateCardTemplatesProvider;
TALLOWEN_EXTERN_FUTURE(rateCardTemplatesProvider);
extern const FutureProviderFamily<QList<RateTemplateRole>, QString> rateCardTemplateRolesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(rateCardTemplateRolesProvider);

}  // namespace tallowen
