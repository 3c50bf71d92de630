#pragma once
// Money: its texts, the portal's currencies and the reading of typed amounts. Each kind of screen keeps its
// own form, so pick the function by what the screen shows:
//   - finance and report figures: `deskMoney`, `deskMoneyCompact` ("USD 1,234", "USD 1.2K") and `deskHours`;
//   - an amount in the locale's own currency form: `localeMoney` ("$12,500.00", "12.500,00 €");
//   - portal quotes and invoices: `formatMoney` ("€1,234.50" in every language, as the service's documents
//     print it) with the currency table `portalCurrencies` and `currencySymbol`;
//   - a number in a field: `fieldNumberText` writes it and `parseLocaleNumber` reads it back, in the marks
//     of the interface language (core/utils/field_numbers.h).
// `localeTag` is the language tag of the current locale ("en", "de", ...); `locale` the catalogue's locale.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/utils/field_numbers.h"  // parseLocaleNumber, the reader of typed amounts

namespace tallowen {

// "USD 1,234": the currency code upper-cased, a space, the amount rounded to a whole number with the
// locale's grouping.
QString deskMoney(const QString& currency, const QString& localeTag, double amount);
// "1,234.6h": at most one fraction digit, no trailing zero, the locale's grouping, then "h".
QString deskHours(const QString& localeTag, double hours);
// "USD 1.2K": the currency code upper-cased, a space, the amount in the locale's short compact form.
QString deskMoneyCompact(const QString& currency, const QString& localeTag, double amount);

// The amount in the locale's currency format for the code (upper-cased first): its symbol and the
// currency's usual number of decimals, halves away from zero ("$12,500.00" for USD in English,
// "12.500,00 $" in German, "¥1,235" for JPY). A code that is no currency code (not three letters) gives the
// code, a space and the amount with two decimals in the locale's marks ("EURO 12,500.00").
QString localeMoney(double amount, const QString& currency, const QLocale& locale);
// The same text, or none where `localeMoney` falls back: a code that is no currency code, an amount that is
// not finite, or a locale the currency format cannot serve. For screens with a fallback of their own.
std::optional<QString> localeMoneyText(double amount, const QString& currency, const QLocale& locale);

// One currency of the portal's quotes and invoices.
struct PortalCurrency {
    QString code;    // lower-case, "eur"
    QString name;    // English, for pickers: "Euro"
    QString symbol;  // written in front of amounts: "€"
    friend bool operator==(const PortalCurrency&, const PortalCurrency&) = default;
};
// The 35 currencies in the order pickers list them (by code).
const QList<PortalCurrency>& portalCurrencies();

// The symbol of a currency code, looked up lower-cased and untrimmed; a code that is not in the table comes
// back upper-cased ("abc" gives "ABC", "" gives "").
QString currencySymbol(const QString& code);

// A portal amount: the symbol, then the number as "#,##0.00" with English (United States) marks whatever the
// interface language, "-" after the symbol for a negative amount, no space: "€1,234.50", "$-5.00". The
// cents are the fraction of the stored value times 100, halves away from zero: 0.125 gives 0.13, 2.675
// (stored just below) 2.67, 0.999 carries to 1.00. No code means "usd".
QString formatMoney(double amount, const std::optional<QString>& currency = std::nullopt);

// An amount rounded to cents: times 100, halves away from zero, divided by 100 (29.985, whose product is
// exactly 2998.5, gives 29.99). What document lines and totals are computed with.
double roundCents(double amount);

}  // namespace tallowen
