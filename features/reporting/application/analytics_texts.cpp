/*
 * Gives the shared formatters a fixed pattern or date skeleton and adds the dash, plus sign and
 * unit around their result.
 */
#include "features/reporting/application/analytics_texts.h"

#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"

namespace tallowen {

namespace {
const QString kOneDecimal = QStringLiteral("#,##0.#");
}  // namespace

QString analyticsCount(const QLocale& locale, qint64 value) {
    return patternNumber(double(value), QStringLiteral("#,##0"), locale);
}

QString analyticsDate(const QLocale& locale, const std::optional<QDateTime>& date) {
    if (!date || !date->isValid()) return QStringLiteral("—");
    // Converted to local time before formatting, so the day is the reader's own: 23:30 UTC on Dec
    // 5 shows as Dec 6 at UTC+1.
    return formatSkeleton(date->toLocalTime(), "yMMMd", locale);
}

QString analyticsDays(const QLocale& locale, const QString& unit, double days) {
    const QString number = patternNumber(days, kOneDecimal, locale);
    // Only the plus is added here; a minus comes with the formatted number.
    return (days > 0 ? QStringLiteral("+") : QString()) + number + QLatin1Char(' ') + unit;
}

QString analyticsHours(const QLocale& locale, double hours) {
    return patternNumber(hours, kOneDecimal, locale) + QLatin1Char('h');
}

QString analyticsOne(const QLocale& locale, double value) {
    return patternNumber(value, kOneDecimal, locale);
}

}  // namespace tallowen
