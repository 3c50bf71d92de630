#pragma once
// The organisation's configuration: whether only administrators and team leads create and assign tasks,
// how many days back a time log may be dated, and the base currency the organisation reports in.
//
// `orgConfigProvider` is the one reader of the configuration in the client: the finance pages' base
// currency (`financeBaseCurrencyProvider`) is read from it, and the rates of a currency
// (`currencyRatesProvider`) are the finance client's. A save invalidates both (`invalidateOrgConfig`).
#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/finance/data/finance_api.h"

namespace tallowen {

class HttpClient;
class JsonValue;

struct OrgConfig {
    QString baseCurrency = QStringLiteral("USD");  // upper case
    bool restrictTaskCreation = false;
    int timelogBackdateLimitDays = 0;  // 0: no limit

    // "base_currency" by `readBaseCurrency` (a text that is not empty, upper-cased, else "USD");
    // "restrict_task_creation" only
    // when it is the boolean true; the days a number rounded half away from zero, else an integer text,
    // else 0.
    static OrgConfig fromJson(const JsonValue& body);
    friend bool operator==(const OrgConfig&, const OrgConfig&) = default;
};

// One setting to change: a PUT carries only the key that is set here.
struct OrgConfigChange {
    std::optional<QString> baseCurrency;
    std::optional<bool> restrictTaskCreation;
    std::optional<int> timelogBackdateLimitDays;
};

class OrgConfigApi {
public:
    explicit OrgConfigApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/settings/configuration.
    QCoro::Task<OrgConfig> get() const;
    // PUT /api/v1/settings/configuration with the keys of the change that are set (the code upper-cased).
    QCoro::Task<> update(OrgConfigChange change) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<OrgConfigApi>> orgConfigApiProvider;
TALLOWEN_EXTERN_PROVIDER(orgConfigApiProvider);
// Disposed when nothing watches it.
extern const FutureProvider<OrgConfig> orgConfigProvider;
TALLOWEN_EXTERN_FUTURE(orgConfigProvider);
// The finance pages' base currency: the configuration's, "USD" when the service stores none.
extern const FutureProvider<QString> financeBaseCurrencyProvider;
TALLOWEN_EXTERN_FUTURE(financeBaseCurrencyProvider);
// The rates of a currency (the key, upper case) against the others.
inline const FutureProviderFamily<FinanceRates, QString>& currencyRatesProvider = financeRatesProvider;
using CurrencyRates = FinanceRates;

// After a save of the configuration: every reader of it and of the rates loads again.
void invalidateOrgConfig(Container& container);

// The rate tiles of the currency page: the codes of the currency table in its order, without the base and
// without codes the service sent no number for, each with its rate.
QList<std::pair<QString, double>> currencyRateTiles(const CurrencyRates& rates);
// A rate as a tile writes it: "#,##0" from 1000, "#,##0.00##" from 1, else "0.0000##".
QString currencyRateText(double rate, const QLocale& locale);

}  // namespace tallowen
