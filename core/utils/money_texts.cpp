#include "core/utils/money_texts.h"

#include <QLocale>

#include "core/utils/number_texts.h"

namespace tallowen {

QString deskMoney(const QString& currency, const QString& localeTag, double amount) {
    return currency.toUpper() + u' ' + patternNumber(amount, QStringLiteral("#,##0"), QLocale(localeTag));
}

QString deskHours(const QString& localeTag, double hours) {
    return patternNumber(hours, QStringLiteral("#,##0.#"), QLocale(localeTag)) + u'h';
}

QString deskMoneyCompact(const QString& currency, const QString& localeTag, double amount) {
    return currency.toUpper() + u' ' + compactNumber(amount, QLocale(localeTag));
}

}  // namespace tallowen
