/*
 * Turns amounts into text in three ways: a currency code followed by a pattern or compact number,
 * ICU's own currency format for a locale, and a hand-built form with fixed marks. localeMoney
 * first tries localeMoneyText, which draws on a per-thread cache of ICU formatters, and falls back
 * to the code with two decimals. formatMoney takes its symbol from the portalCurrencies table
 * through currencySymbol and uses no locale at all.
 */
#include "core/utils/money_texts.h"

#include <unicode/numberformatter.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "core/utils/icu_text.h"
#include "core/utils/number_texts.h"

namespace tallowen {

QString deskMoney(const QString& currency, const QString& localeTag, double amount) {
    return currency.toUpper() + u' ' + patternNumber(amount, QStringLiteral("#,##0"), QLocale(localeTag));
}

// Halves go away from zero in patternNumber, so 7.25 gives "7.3h" in English.
QString deskHours(const QString& localeTag, double hours) {
    return patternNumber(hours, QStringLiteral("#,##0.#"), QLocale(localeTag)) + u'h';
}

QString deskMoneyCompact(const QString& currency, const QString& localeTag, double amount) {
    return currency.toUpper() + u' ' + compactNumber(amount, QLocale(localeTag));
}

namespace {

// Checks the form only: three letters A to Z, so the caller must upper-case first. "EURO" fails on
// length, while an unassigned code such as "QQQ" passes on to ICU.
bool isCurrencyCode(const QString& code) {
    if (code.size() != 3) return false;
    for (const QChar ch : code) {
        if (ch < u'A' || ch > u'Z') return false;
    }
    return true;
}

// Formatters are immutable once made; making one costs far more than formatting, so each (locale, code)
// is made once per thread. None when ICU will not make it.
const icu::number::LocalizedNumberFormatter* currencyFormatter(const QLocale& locale, const QString& code) {
    // Being thread_local, the map needs no lock, but the pointer returned belongs to the calling
    // thread and must not be handed to another.
    thread_local std::map<std::string, std::optional<icu::number::LocalizedNumberFormatter>> formatters;
    const std::string key = locale.name().toStdString() + '|' + code.toStdString();
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString isoCode = toIcu(code);
        const icu::CurrencyUnit unit(isoCode.getTerminatedBuffer(), status);
        std::optional<icu::number::LocalizedNumberFormatter> formatter;
        if (U_SUCCESS(status)) {
            formatter = icu::number::NumberFormatter::withLocale(icuLocale(locale))
                            .unit(unit)
                            .roundingMode(UNUM_ROUND_HALFUP);
        }
        // A failed attempt is stored too, as an empty optional, so it is not repeated for the same
        // key. Map nodes do not move, so pointers given out earlier survive later insertions.
        found = formatters.emplace(key, std::move(formatter)).first;
    }
    return found->second ? &*found->second : nullptr;
}

}  // namespace

std::optional<QString> localeMoneyText(double amount, const QString& currency, const QLocale& locale) {
    const QString code = currency.toUpper();
    if (std::isfinite(amount) && isCurrencyCode(code)) {
        if (const auto* formatter = currencyFormatter(locale, code)) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::UnicodeString text = formatter->formatDouble(amount, status).toString(status);
            if (U_SUCCESS(status)) return fromIcu(text);
        }
    }
    return std::nullopt;
}

QString localeMoney(double amount, const QString& currency, const QLocale& locale) {
    if (std::optional<QString> text = localeMoneyText(amount, currency, locale)) return *text;
    return currency.toUpper() + u' ' + patternNumber(amount, QStringLiteral("#,##0.00"), locale);
}

const QList<PortalCurrency>& portalCurrencies() {
    using namespace Qt::StringLiterals;
    // currencySymbol compares against lower-cased input, so a row's code must be lower-case to be
    // found. Symbols are not unique ("kr" stands for dkk, nok and sek), so a symbol cannot be
    // turned back into a code.
    static const QList<PortalCurrency> table{
        {u"aed"_s, u"UAE Dirham"_s, u"\u062F.\u0625"_s},
        {u"aud"_s, u"Australian Dollar"_s, u"A$"_s},
        {u"brl"_s, u"Brazilian Real"_s, u"R$"_s},
        {u"cad"_s, u"Canadian Dollar"_s, u"C$"_s},
        {u"chf"_s, u"Swiss Franc"_s, u"CHF"_s},
        {u"cny"_s, u"Chinese Yuan"_s, u"\u00A5"_s},
        {u"czk"_s, u"Czech Koruna"_s, u"K\u010D"_s},
        {u"dkk"_s, u"Danish Krone"_s, u"kr"_s},
        {u"egp"_s, u"Egyptian Pound"_s, u"\u00A3"_s},
        {u"eur"_s, u"Euro"_s, u"\u20AC"_s},
        {u"gbp"_s, u"British Pound"_s, u"\u00A3"_s},
        {u"hkd"_s, u"Hong Kong Dollar"_s, u"HK$"_s},
        {u"huf"_s, u"Hungarian Forint"_s, u"Ft"_s},
        {u"idr"_s, u"Indonesian Rupiah"_s, u"Rp"_s},
        {u"ils"_s, u"Israeli Shekel"_s, u"\u20AA"_s},
        {u"inr"_s, u"Indian Rupee"_s, u"\u20B9"_s},
        {u"jpy"_s, u"Japanese Yen"_s, u"\u00A5"_s},
        {u"krw"_s, u"South Korean Won"_s, u"\u20A9"_s},
        {u"lkr"_s, u"Sri Lankan Rupee"_s, u"Rs"_s},
        {u"mxn"_s, u"Mexican Peso"_s, u"$"_s},
        {u"myr"_s, u"Malaysian Ringgit"_s, u"RM"_s},
        {u"nok"_s, u"Norwegian Krone"_s, u"kr"_s},
        {u"npr"_s, u"Nepalese Rupee"_s, u"Rs"_s},
        {u"nzd"_s, u"New Zealand Dollar"_s, u"NZ$"_s},
        {u"php"_s, u"Philippine Peso"_s, u"\u20B1"_s},
        {u"pln"_s, u"Polish Zloty"_s, u"z\u0142"_s},
        {u"rub"_s, u"Russian Ruble"_s, u"\u20BD"_s},
        {u"sar"_s, u"Saudi Riyal"_s, u"\uFDFC"_s},
        {u"sek"_s, u"Swedish Krona"_s, u"kr"_s},
        {u"sgd"_s, u"Singapore Dollar"_s, u"S$"_s},
        {u"thb"_s, u"Thai Baht"_s, u"\u0E3F"_s},
        {u"try"_s, u"Turkish Lira"_s, u"\u20BA"_s},
        {u"usd"_s, u"US Dollar"_s, u"$"_s},
        {u"vnd"_s, u"Vietnamese Dong"_s, u"\u20AB"_s},
        {u"zar"_s, u"South African Rand"_s, u"R"_s},
    };
    return table;
}

QString currencySymbol(const QString& code) {
    const QString lower = code.toLower();
    for (const PortalCurrency& currency : portalCurrencies()) {
        if (currency.code == lower) return currency.symbol;
    }
    return code.toUpper();
}

QString formatMoney(double amount, const std::optional<QString>& currency) {
    const QString symbol = currencySymbol(currency.value_or(QStringLiteral("usd")));
    // floor and the digit loop below need a finite value; infinity gives the symbol followed by
    // "inf".
    if (!std::isfinite(amount)) return symbol + QString::number(amount);
    // Rounding works on the magnitude, so -0.125 becomes 0.13 with the sign put back later, giving
    // "$-0.13".
    const double magnitude = std::fabs(amount);
    double whole = std::floor(magnitude);
    // The fraction of a double is exact; only its product with 100 rounds, as the service's documents do.
    double cents = std::round((magnitude - whole) * 100);
    // 0.999 has 99.9 hundredths, which round to 100; without the carry the two digit lines below
    // would get a tens value of 10 and write ':' instead of a digit.
    if (cents >= 100) {
        whole += 1;
        cents = 0;
    }
    // Every digit of the whole part, however large ("%.0f" writes a whole double exactly).
    std::array<char, 320> digits{};
    // The largest double has 309 digits, so 320 characters also hold the terminator.
    const int length = std::snprintf(digits.data(), digits.size(), "%.0f", whole);
    QString text = symbol;
    text.reserve(symbol.size() + length + length / 3 + 4);
    if (amount < 0) text += u'-';
    for (int i = 0; i < length; ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 has length 7, so
        // before i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (length - i) % 3 == 0) text += u',';
        text += QLatin1Char(digits[std::size_t(i)]);
    }
    const int hundredths = int(cents);
    text += u'.';
    text += QLatin1Char(char('0' + hundredths / 10));
    text += QLatin1Char(char('0' + hundredths % 10));
    return text;
}

double roundCents(double amount) {
    return std::round(amount * 100) / 100;  // std::round takes halves away from zero
}

}  // namespace tallowen
