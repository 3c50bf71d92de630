#pragma once
// The number and date texts of the analytics reports, in the page's locale: counts with grouping, dates
// in the short month form, day differences with their sign, hours with "h", and the one-decimal number
// of the report tables and tiles.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace tallowen {

// 1,234 in English.
QString analyticsCount(const QLocale& locale, qint64 value);
// "Dec 5, 2026" in English; "—" without a date.
QString analyticsDate(const QLocale& locale, const std::optional<QDateTime>& date);
// "+2.5 days", "-1 days", "0 days": "+" whenever the number is above 0, even when it shows as 0.
QString analyticsDays(const QLocale& locale, const QString& unit, double days);
// "1,234.6h" in English, "1.234,6h" in German.
QString analyticsHours(const QLocale& locale, double hours);
// "#,##0.#": grouping, and one decimal only when it is not zero.
QString analyticsOne(const QLocale& locale, double value);

}  // namespace tallowen
