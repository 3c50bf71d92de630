#pragma once
// The short money and hour texts of the finance and report screens. `localeTag` is the language tag of
// the current locale ("en", "de", ...).
#include <QString>

namespace tallowen {

// "USD 1,234": the currency code upper-cased, a space, the amount rounded to a whole number with the
// locale's grouping.
QString deskMoney(const QString& currency, const QString& localeTag, double amount);
// "1,234.6h": at most one fraction digit, no trailing zero, the locale's grouping, then "h".
QString deskHours(const QString& localeTag, double hours);
// "USD 1.2K": the currency code upper-cased, a space, the amount in the locale's short compact form.
QString deskMoneyCompact(const QString& currency, const QString& localeTag, double amount);

}  // namespace tallowen
