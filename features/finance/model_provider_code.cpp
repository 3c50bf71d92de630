// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/finance/data/finance_api.h"

namespace tallowen {

// The API object is handed out directly and not awaited, so its type has a state and a plain line
// where the result types below have an async and a future line.
TALLOWEN_STATE_CODE(std::shared_ptr<FinanceApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<FinanceApi>);
// Each awaited result type has an async and a future line. Where the provider takes a key, a
// family line follows, and that one names the provider and not the type.
TALLOWEN_ASYNC_CODE(FinanceRates);
TALLOWEN_FUTURE_CODE(FinanceRates);
TALLOWEN_FAMILY_CODE(financeRatesProvider);
TALLOWEN_ASYNC_CODE(QList<FinancePortfolioRow>);
TALLOWEN_FUTURE_CODE(QList<FinancePortfolioRow>);
TALLOWEN_ASYNC_CODE(FinanceProfitability);
TALLOWEN_FUTURE_CODE(FinanceProfitability);
TALLOWEN_ASYNC_CODE(QList<FinanceBudgetRow>);
TALLOWEN_FUTURE_CODE(QList<FinanceBudgetRow>);
TALLOWEN_ASYNC_CODE(FinanceForecast);
TALLOWEN_FUTURE_CODE(FinanceForecast);
TALLOWEN_ASYNC_CODE(FinanceInvoices);
TALLOWEN_FUTURE_CODE(FinanceInvoices);
TALLOWEN_FAMILY_CODE(financeInvoicesProvider);
TALLOWEN_ASYNC_CODE(FinanceBillableTime);
TALLOWEN_FUTURE_CODE(FinanceBillableTime);
TALLOWEN_FAMILY_CODE(financeBillableTimeProvider);
TALLOWEN_ASYNC_CODE(FinanceTeamUtilization);
TALLOWEN_FUTURE_CODE(FinanceTeamUtilization);
TALLOWEN_FAMILY_CODE(financeUtilizationProvider);
// From here on the types are those of the providers defined in project_finance_api.cpp. Each
// provider made there by FINANCE_FAMILY has its family line here.
TALLOWEN_ASYNC_CODE(ProjectFinanceData);
TALLOWEN_FUTURE_CODE(ProjectFinanceData);
TALLOWEN_FAMILY_CODE(projectFinanceProvider);
TALLOWEN_ASYNC_CODE(ProjectFinanceAccess);
TALLOWEN_FUTURE_CODE(ProjectFinanceAccess);
TALLOWEN_FAMILY_CODE(projectFinanceAccessProvider);
TALLOWEN_ASYNC_CODE(TaskCostBreakdownData);
TALLOWEN_FUTURE_CODE(TaskCostBreakdownData);
TALLOWEN_FAMILY_CODE(taskBreakdownProvider);
TALLOWEN_ASYNC_CODE(FinanceFixedCosts);
TALLOWEN_FUTURE_CODE(FinanceFixedCosts);
TALLOWEN_FAMILY_CODE(financeFixedCostsProvider);
// Belongs to financeTeamProjectsProvider, which takes no key, so no family line follows.
TALLOWEN_ASYNC_CODE(QList<FinanceOption>);
TALLOWEN_FUTURE_CODE(QList<FinanceOption>);
TALLOWEN_ASYNC_CODE(FinanceExpenseTasks);
TALLOWEN_FUTURE_CODE(FinanceExpenseTasks);
TALLOWEN_FAMILY_CODE(financeExpenseTasksProvider);
TALLOWEN_ASYNC_CODE(QList<RateCardRole>);
TALLOWEN_FUTURE_CODE(QList<RateCardRole>);
TALLOWEN_FAMILY_CODE(projectRateCardProvider);
// The type of rateCardTemplatesProvider, again without a key and so without a family line.
TALLOWEN_ASYNC_CODE(QList<RateTemplate>);
TALLOWEN_FUTURE_CODE(QList<RateTemplate>);
TALLOWEN_ASYNC_CODE(QList<RateTemplateRole>);
TALLOWEN_FUTURE_CODE(QList<RateTemplateRole>);
TALLOWEN_FAMILY_CODE(rateCardTemplateRolesProvider);

}  // namespace tallowen
