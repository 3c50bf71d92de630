#include "core/utils/number_texts.h"

#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>

#include <cmath>
#include <memory>

namespace tallowen {

namespace {

QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toStdString().c_str());
}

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
            .notation(icu::number::Notation::compactShort());
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? toQString(text) : fallback(value);
}

QString patternNumber(double value, const QString& pattern, const QLocale& locale) {
    if (!std::isfinite(value)) return fallback(value);
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(icuLocale(locale), status);
    const icu::UnicodeString icuPattern(reinterpret_cast<const char16_t*>(pattern.utf16()), int32_t(pattern.size()));
    // The format adopts the symbols, also when it fails.
    icu::DecimalFormat format(icuPattern, symbols, status);
    if (U_FAILURE(status)) return fallback(value);
    format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    icu::UnicodeString text;
    format.format(value, text);
    return toQString(text);
}

}  // namespace tallowen
