#pragma once
#include <QLocale>
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

// Number texts in the user's language, through ICU. `locale` is the catalogue's locale (its language
// decides the symbols and the compact forms).

// The locale's short compact form: 1500 gives "1.5K" in English, "1500" in German, "1,5 mil" in
// Spanish. Two significant digits in the compact range; plain numbers below it. Halves round away from
// zero on the value's shortest decimal text (1250 gives "1.3K", 12.5 gives "13").
QString compactNumber(double value, const QLocale& locale);

// The value formatted with an ICU decimal pattern ("#,##0", "#,##0.#") and the locale's grouping and
// decimal symbols. Halves round away from zero on the value's shortest decimal text (2.675 with "0.00"
// gives "2.68").
QString patternNumber(double value, const QString& pattern, const QLocale& locale);

// At most one decimal, ungrouped ("12.3", "12", "1234.6"); halves round away from zero on the value's
// shortest decimal text. The decimal mark is the locale's ("12,3" in German); the C locale, for files,
// writes a point. Zero, not a number and endless give "0" (the service sends neither of the last two).
QString oneDecimalNumber(double value, const QLocale& locale = QLocale::c());

// A span of days as the reports show it: "–" without one, "{days}d" from one day on (one decimal, in the
// catalogue's language's mark), else whole hours "{h}h" (0 to 24).
QString daySpanText(const AppLocalizations& l10n, std::optional<double> days);

}  // namespace tallowen
