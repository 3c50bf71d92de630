/*
 * Fetches the finance overview's sections and holds the date and money arithmetic that goes with
 * them. A provider passes its key to a FinanceApi method, which builds the query, awaits apiCall
 * and reads the unwrapped body into a record. Sections bound to a date range also get the current
 * time from their provider, and financeRangeParams turns both into the start and end sent to the
 * service. financeConvert and financeUtilization use no network; the overview's totals and buckets
 * are computed with them.
 */
#include "features/finance/data/finance_api.h"

#include <cmath>

#include "core/json/iso_date.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"

namespace tallowen {

namespace {

// Ends with a slash, so the section names are appended without one.
const QString kOverview = QStringLiteral("/api/v1/finance-overview/");

// A QDateTime made from a date and a time alone is in local time, so a range begins at the user's
// midnight.
QDateTime startOf(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

// The last millisecond of the day, which makes the end of a range inclusive.
QDateTime endOf(QDate day) {
    return QDateTime(day, QTime(23, 59, 59, 999));
}

}  // namespace

// Counts days and months past their ends and leaves it to calendarDate to roll them over into the
// neighbouring month or year. Both bounds come from the one `now` passed in, so they cannot fall
// on different sides of midnight.
std::pair<QDateTime, QDateTime> financeRangeBounds(FinanceRange range, const QDateTime& now) {
    // The day is the local one: near midnight a UTC time can already, or still, carry another
    // date.
    const QDate day = now.toLocalTime().date();
    switch (range) {
        case FinanceRange::week: {
            // dayOfWeek runs from 1 for Monday to 7 for Sunday. On Wednesday the 15th this is 15 -
            // 3 + 1 = 13; on Wednesday the 1st it is -1, two days before the 1st.
            const QDate monday = calendarDate(day.year(), day.month(), day.day() - day.dayOfWeek() + 1);
            return {startOf(monday), endOf(calendarDate(monday.year(), monday.month(), monday.day() + 6))};
        }
        case FinanceRange::month:
            // Day 0 of the next month stands for the last day of this one, so no month length is
            // needed; in December the next month is 13.
            return {startOf(calendarDate(day.year(), day.month(), 1)),
                    endOf(calendarDate(day.year(), day.month() + 1, 0))};
        case FinanceRange::lastMonth:
            // In January the month is 0, meaning December of the year before.
            return {startOf(calendarDate(day.year(), day.month() - 1, 1)),
                    endOf(calendarDate(day.year(), day.month(), 0))};
    }
    // Reached only with a value outside the enumerators; both bounds are then invalid date-times.
    return {};
}

HttpQuery financeRangeParams(FinanceRange range, const QDateTime& now) {
    const auto [start, end] = financeRangeBounds(range, now);
    return {{QStringLiteral("start"), formatIsoUtc(start)}, {QStringLiteral("end"), formatIsoUtc(end)}};
}

// A rate says how many units of the currency make one unit of the base: 110 at a rate of 1.1 gives
// 100. Without rates the amount comes back unconverted, so a caller that adds up currencies has to
// hold such sums back, as financeOverviewTotals does.
std::optional<double> financeConvert(double amount, const QString& currency, const QString& base,
                                     const FinanceRates* rates) {
    if (!rates) return amount;
    const QString code = currency.toUpper();
    // Tested before the lookup, so the base currency needs no entry of its own among the rates.
    if (code == base.toUpper()) return amount;
    const auto it = rates->rates.constFind(code);
    // A rate at or below zero is as good as none: dividing by it would flip or blow up the amount.
    if (it == rates->rates.constEnd() || !(*it > 0)) return std::nullopt;
    return amount / *it;
}

// The whole percent is not capped at 100: 150 of 100 gives 150. A budget that is zero, negative or
// NaN gives 0, and so does a quotient that is not finite.
int financeUtilization(double actual, double budget) {
    if (!(budget > 0)) return 0;
    const double percent = std::round(actual / budget * 100);
    if (!std::isfinite(percent)) return 0;
    // Converting a double outside int's range is undefined behaviour, so huge values stop at a
    // billion either way before the cast.
    if (percent > 1e9) return 1000000000;
    if (percent < -1e9) return -1000000000;
    return int(percent);
}

const Provider<std::shared_ptr<FinanceApi>> financeApiProvider(
    [](Ref ref) { return std::make_shared<FinanceApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "financeApiProvider"});

// `base` is taken by value because it is read again after the await, when the caller's text may be
// gone.
QCoro::Task<FinanceRates> FinanceApi::rates(QString base) const {
    HttpQuery query;
    query.append({QStringLiteral("base"), base.toUpper()});
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/settings/currency-rates"), std::move(query));
    co_return readFinanceRates(ApiEnvelope::bodyMap(reply), base.toUpper());
}

QCoro::Task<QList<FinancePortfolioRow>> FinanceApi::portfolio() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("portfolio"));
    QList<FinancePortfolioRow> rows;
    // Rows keep the order of the reply, which financeAttention relies on for projects with equal
    // percents.
    for (const JsonValue& item : asJsonList(ApiEnvelope::bodyMap(reply)["projects"]))
        rows.append(FinancePortfolioRow::fromJson(item));
    co_return rows;
}

QCoro::Task<QByteArray> FinanceApi::exportPortfolio() const {
    RequestOptions options;
    // The reply is asked for as raw bytes because the export is handed on as a file's content, not
    // read as JSON.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kOverview + QStringLiteral("export"), HttpQuery(), std::nullopt,
                         std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<FinanceProfitability> FinanceApi::profitability() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("profitability"));
    co_return FinanceProfitability::fromJson(ApiEnvelope::bodyMap(reply));
}

// Reads the same "projects" key as the portfolio, but from its own section and into its own
// record.
QCoro::Task<QList<FinanceBudgetRow>> FinanceApi::budgets() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("budgets"));
    QList<FinanceBudgetRow> rows;
    for (const JsonValue& item : asJsonList(ApiEnvelope::bodyMap(reply)["projects"]))
        rows.append(FinanceBudgetRow::fromJson(item));
    co_return rows;
}

QCoro::Task<FinanceForecast> FinanceApi::forecasts() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("forecasts"));
    co_return FinanceForecast::fromJson(ApiEnvelope::bodyMap(reply));
}

// The service does the paging here, unlike the portfolio, which is loaded whole and cut into pages
// afterwards.
QCoro::Task<FinanceInvoices> FinanceApi::invoices(int page, int pageSize) const {
    HttpQuery query;
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("page_size"), QString::number(pageSize)});
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("invoices"), std::move(query));
    co_return FinanceInvoices::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<FinanceBillableTime> FinanceApi::billableTime(FinanceRange range, int page, int pageSize,
                                                          QDateTime now) const {
    HttpQuery query;
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("page_size"), QString::number(pageSize)});
    // Adds the range's start and end to the paging pairs already in the query.
    query.append(financeRangeParams(range, now));
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kOverview + QStringLiteral("billable-time"), std::move(query));
    co_return FinanceBillableTime::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<FinanceTeamUtilization> FinanceApi::utilization(FinanceRange range, QDateTime now) const {
    HttpQuery query = financeRangeParams(range, now);
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kOverview + QStringLiteral("utilization"), std::move(query));
    co_return FinanceTeamUtilization::fromJson(ApiEnvelope::bodyMap(reply));
}

// The key is the text as given: "usd" and "USD" are separate entries, although both requests send
// USD.
const FutureProviderFamily<FinanceRates, QString> financeRatesProvider(
    [](Ref ref, QString base) -> QCoro::Task<FinanceRates> {
        // Held in the coroutine's frame until the reply is in, so the API object outlives its
        // request; the providers below do the same.
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->rates(base);
    },
    ProviderOptions{.name = "financeRatesProvider"});

const FutureProvider<QList<FinancePortfolioRow>> financePortfolioProvider(
    [](Ref ref) -> QCoro::Task<QList<FinancePortfolioRow>> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->portfolio();
    },
    ProviderOptions{.name = "financePortfolioProvider"});

const FutureProvider<FinanceProfitability> financeProfitabilityProvider(
    [](Ref ref) -> QCoro::Task<FinanceProfitability> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->profitability();
    },
    ProviderOptions{.name = "financeProfitabilityProvider"});

const FutureProvider<QList<FinanceBudgetRow>> financeBudgetsProvider(
    [](Ref ref) -> QCoro::Task<QList<FinanceBudgetRow>> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->budgets();
    },
    ProviderOptions{.name = "financeBudgetsProvider"});

const FutureProvider<FinanceForecast> financeForecastsProvider(
    [](Ref ref) -> QCoro::Task<FinanceForecast> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->forecasts();
    },
    ProviderOptions{.name = "financeForecastsProvider"});

const FutureProviderFamily<FinanceInvoices, FinancePageKey> financeInvoicesProvider(
    [](Ref ref, FinancePageKey key) -> QCoro::Task<FinanceInvoices> {
        const auto api = ref.watch(financeApiProvider);
        co_return co_await api->invoices(key.page, key.pageSize);
    },
    ProviderOptions{.name = "financeInvoicesProvider"});

const FutureProviderFamily<FinanceBillableTime, FinanceRangePageKey> financeBillableTimeProvider(
    [](Ref ref, FinanceRangePageKey key) -> QCoro::Task<FinanceBillableTime> {
        const auto api = ref.watch(financeApiProvider);
        // Read, not watched: the load needs only the moment it starts. The key names the range and
        // not its dates, so a result loaded before midnight keeps its bounds until it is loaded
        // again.
        const QDateTime now = ref.read(clockProvider)->now();
        co_return co_await api->billableTime(key.range, key.page, key.pageSize, now);
    },
    ProviderOptions{.name = "financeBillableTimeProvider"});

const FutureProviderFamily<FinanceTeamUtilization, FinanceRange> financeUtilizationProvider(
    [](Ref ref, FinanceRange range) -> QCoro::Task<FinanceTeamUtilization> {
        const auto api = ref.watch(financeApiProvider);
        // Taken at load time for the same reason as in the billable time provider; here the range
        // alone is the key, as this section has no pages.
        const QDateTime now = ref.read(clockProvider)->now();
        co_return co_await api->utilization(range, now);
    },
    ProviderOptions{.name = "financeUtilizationProvider"});

}  // namespace tallowen
