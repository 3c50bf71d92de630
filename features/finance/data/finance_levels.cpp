/*
 * Spells each finance period and alert level as its declared name, through switches without a
 * default so that a compiler can warn about an enumerator left out; a value outside the
 * enumerators gives an empty text.
 */
#include "features/finance/data/finance_levels.h"

namespace tallowen {

QString fieldText(FinanceRange range) {
    switch (range) {
    case FinanceRange::week:
        return QStringLiteral("week");
    case FinanceRange::month:
        return QStringLiteral("month");
    case FinanceRange::lastMonth:
        return QStringLiteral("lastMonth");
    }
    return {};
}

QString fieldText(FinanceAlert alert) {
    switch (alert) {
    case FinanceAlert::high:
        return QStringLiteral("high");
    case FinanceAlert::watch:
        return QStringLiteral("watch");
    case FinanceAlert::ok:
        return QStringLiteral("ok");
    case FinanceAlert::none:
        return QStringLiteral("none");
    }
    return {};
}

}  // namespace tallowen
