#include "core/utils/number_texts.h"

#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <map>

#include "core/utils/field_numbers.h"
#include "core/utils/icu_text.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// What Qt would write when ICU fails (it does not for the five languages).
QString fallback(double value) {
    return QString::number(value, 'g', 15);
}

// Formatters made once per thread for each language (and pattern) they write: making one loads the
// language's symbols and parses its pattern, some hundred thousand instructions, where a number written
// with it takes a few thousand (a table row writes several). The few kinds and languages keep them few.
template <typename Formatter>
class FormatterCache {
public:
    template <typename Make>
    const Formatter* get(const QString& key, Make make) {
        const auto found = m_made.find(key);
        if (found != m_made.end()) return found->second.get();
        if (m_made.size() >= 64) m_made.clear();
        std::unique_ptr<Formatter> made = make();
        const Formatter* formatter = made.get();
        m_made.emplace(key, std::move(made));
        return formatter;
    }

private:
    std::map<QString, std::unique_ptr<Formatter>> m_made;
};

}  // namespace

QString compactNumber(double value, const QLocale& locale) {
    if (!std::isfinite(value)) return fallback(value);
    thread_local FormatterCache<icu::number::LocalizedNumberFormatter> formatters;
    const icu::number::LocalizedNumberFormatter* formatter = formatters.get(locale.name(), [&] {
        return std::make_unique<icu::number::LocalizedNumberFormatter>(
            icu::number::NumberFormatter::withLocale(icuLocale(locale))
                .notation(icu::number::Notation::compactShort())
                .roundingMode(UNUM_ROUND_HALFUP));
    });
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter->formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : fallback(value);
}

QString patternNumber(double value, const QString& pattern, const QLocale& locale) {
    if (!std::isfinite(value)) return fallback(value);
    thread_local FormatterCache<icu::DecimalFormat> formats;
    const icu::DecimalFormat* format = formats.get(locale.name() + u'\n' + pattern, [&] {
        UErrorCode status = U_ZERO_ERROR;
        auto* symbols = new icu::DecimalFormatSymbols(icuLocale(locale), status);
        // The format adopts the symbols, also when it fails; a failed one is kept as none.
        auto made = std::make_unique<icu::DecimalFormat>(toIcu(pattern), symbols, status);
        if (U_FAILURE(status)) return std::unique_ptr<icu::DecimalFormat>();
        made->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
        return made;
    });
    if (!format) return fallback(value);
    // A value that rounds to nothing at the pattern's decimals is written as zero, without the sign of what
    // was rounded away ("-0d" for an average of -0.04 days).
    const double shown = std::abs(value) * format->getMultiplier() * std::pow(10.0, format->getMaximumFractionDigits());
    if (std::round(shown) == 0) value = 0.0;
    icu::UnicodeString text;
    format->format(value, text);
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
