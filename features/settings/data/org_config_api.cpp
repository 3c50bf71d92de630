/*
 * Reads and saves the organisation's configuration through one path and prepares the rate tiles of
 * the currency page. A GET reply becomes an `OrgConfig` in `fromJson`, which puts a default in
 * place of each value it can't use. `financeBaseCurrencyProvider` takes its value from
 * `orgConfigProvider`, so one load serves both. `update` touches no provider: the caller runs
 * `invalidateOrgConfig` once the save has succeeded.
 */
#include "features/settings/data/org_config_api.h"

#include <cmath>
#include <limits>

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"
#include "features/finance/data/finance_records.h"

namespace tallowen {

namespace {

const QString kConfiguration = QStringLiteral("/api/v1/settings/configuration");

// The range is checked before the cast, because converting a double outside int's range is
// undefined. So 2.5 gives 3, -2.5 gives -3 and 1e12 gives the largest int, while NaN and infinity
// give 0.
int wholeDays(const JsonValue& value) {
    if (value.isNumber()) {
        const double rounded = std::round(value.toDouble());  // halves away from zero
        if (!std::isfinite(rounded)) return 0;
        if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return int(rounded);
    }
    if (value.isNullOrAbsent()) return 0;
    bool ok = false;
    // The whole trimmed text has to be an integer: " 14 " gives 14, but "14.5" fails to parse and
    // gives 0, which means no limit.
    const int days = record_json::textFormOf(value).trimmed().toInt(&ok);
    return ok ? days : 0;
}

}  // namespace

OrgConfig OrgConfig::fromJson(const JsonValue& body) {
    OrgConfig config;
    // The one reader of the base currency, as the finance pages label their totals with it: a text that is
    // not empty, upper-cased, else "USD" (a number or an empty text is no currency).
    config.baseCurrency = readBaseCurrency(body);
    const JsonValue restrict = body["restrict_task_creation"];
    config.restrictTaskCreation = restrict.isBool() && restrict.toBool();
    config.timelogBackdateLimitDays = wholeDays(body["timelog_backdate_limit_days"]);
    return config;
}

QCoro::Task<OrgConfig> OrgConfigApi::get() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kConfiguration);
    co_return OrgConfig::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> OrgConfigApi::update(OrgConfigChange change) const {
    JsonObjectWriter body;
    // Each test asks whether the key is set, not what it holds, so switching the restriction off
    // (false) or lifting the limit (0) is still sent.
    if (change.baseCurrency) body.set("base_currency", change.baseCurrency->toUpper());
    if (change.restrictTaskCreation) body.set("restrict_task_creation", *change.restrictTaskCreation);
    if (change.timelogBackdateLimitDays) body.set("timelog_backdate_limit_days", *change.timelogBackdateLimitDays);
    const HttpResponse reply = co_await apiCall(client_, "PUT", kConfiguration, HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

const Provider<std::shared_ptr<OrgConfigApi>> orgConfigApiProvider(
    [](Ref ref) { return std::make_shared<OrgConfigApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "orgConfigApiProvider"});

const FutureProvider<OrgConfig> orgConfigProvider(
    [](Ref ref) -> QCoro::Task<OrgConfig> {
        const auto api = ref.watch(orgConfigApiProvider);
        co_return co_await api->get();
    },
    ProviderOptions{.name = "orgConfigProvider"});

const FutureProvider<QString> financeBaseCurrencyProvider(
    [](Ref ref) -> QCoro::Task<QString> {
        const OrgConfig config = co_await ref.watchFuture(orgConfigProvider);
        co_return config.baseCurrency;
    },
    ProviderOptions{.name = "financeBaseCurrencyProvider"});

void invalidateOrgConfig(Container& container) {
    container.invalidate(orgConfigProvider);
    container.invalidate(financeBaseCurrencyProvider);
    // The rates are dropped as a whole family, since a new base currency asks for a different key
    // than the one loaded before.
    container.invalidateFamily(&financeRatesProvider);
}

QList<std::pair<QString, double>> currencyRateTiles(const CurrencyRates& rates) {
    QList<std::pair<QString, double>> tiles;
    for (const PortalCurrency& currency : portalCurrencies()) {
        const QString code = currency.code.toUpper();
        // The lookups are case-sensitive and rely on the base and the rate keys being upper case
        // too. A code listed in `textRates` gets no tile even if `rates` has an entry for it.
        if (code == rates.base || rates.textRates.contains(code)) continue;
        const auto found = rates.rates.constFind(code);
        if (found == rates.rates.constEnd()) continue;
        tiles.append({code, *found});
    }
    return tiles;
}

QString currencyRateText(double rate, const QLocale& locale) {
    if (rate >= 1000) return patternNumber(rate, QStringLiteral("#,##0"), locale);
    if (rate >= 1) return patternNumber(rate, QStringLiteral("#,##0.00##"), locale);
    return patternNumber(rate, QStringLiteral("0.0000##"), locale);
}

}  // namespace tallowen
