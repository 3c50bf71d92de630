#include "core/utils/number_texts.h"

#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/utils/field_numbers.h"
#include "core/utils/icu_text.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// What Qt would write when ICU fails (it does not for the five languages).
QString fallback(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace

QString compactNumber(double value, const QLocale& locale) {
    if (!std::isfinite(value)) return fallback(value);
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::LocalizedNumberFormatter formatter =
        icu::number::NumberFormatter::withLocale(icuLocale(locale))
            .notation(icu::number::Notation::compactShort())
            .roundingMode(UNUM_ROUND_HALFUP);
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : fallback(value);
}

QString patternNumber(double value, const QString& pattern, const QLocale& locale) {
    if (!std::isfinite(value)) return fallback(value);
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(icuLocale(locale), status);
    // The format adopts the symbols, also when it fails.
    icu::DecimalFormat format(toIcu(pattern), symbols, status);
    if (U_FAILURE(status)) return fallback(value);
    format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    icu::UnicodeString text;
    format.format(value, text);
    return fromIcu(text);
}

QString oneDecimalNumber(double value, const QLocale& locale) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    const double rounded = roundDecimal(value, 1);
    if (rounded == 0) return QStringLiteral("0");
    if (locale.language() == QLocale::C) return QString::number(rounded, 'f', decimalsOf(rounded) > 0 ? 1 : 0);
    return patternNumber(rounded, QStringLiteral("0.#"), locale);
}

QString daySpanText(const AppLocalizations& l10n, std::optional<double> days) {
    if (!days) return QStringLiteral("–");
    if (*days >= 1) return l10n.deskSrDays(oneDecimalNumber(*days, QLocale(l10n.localeName())));
    const double hours = std::clamp(std::round(*days * 24), 0.0, 24.0);
    return l10n.deskSrHours(QString::number(hours, 'f', 0));
}

}  // namespace tallowen
