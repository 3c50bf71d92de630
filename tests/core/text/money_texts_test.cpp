// Money and hour texts in the locale's own symbols, the portal's money texts in every language, and the
// reading of typed amounts.
#include "core/utils/money_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/utils/number_texts.h"

namespace tallowen {
namespace {

// A no-break space looks like a plain blank inside a literal, so it is named here. The localeMoney
// rows need the difference: "XYZ" is followed by this one, "EURO" by an ordinary blank.
const QChar kNbsp(0x00A0);

// The code is put in upper case before the amount, whatever the language, and the amount is
// rounded to a whole number with halves away from zero: -12.5 gives -13. The compact form shortens
// from thousands on, so 1200 becomes "1.2K" while 999 stays as it is.
TEST(Money, WholeAmountsWithTheLocalesGrouping) {
    EXPECT_EQ(deskMoney("usd", "en", 1234.4), "USD 1,234");
    EXPECT_EQ(deskMoney("eur", "de", 1234567.6), "EUR 1.234.568");
    EXPECT_EQ(deskMoney("EUR", "en", -12.5), "EUR -13");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 1200), "USD 1.2K");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 999), "USD 999");
}

TEST(Money, HoursKeepOneFractionDigitAtMost) {
    // The digit after the mark is dropped when it is zero, so 7.0 reads "7h", and 7.26 rounds up
    // to "7.3h".
    const std::pair<double, const char*> english[] = {
        {12, "12h"}, {1234.56, "1,234.6h"}, {7.0, "7h"}, {7.26, "7.3h"}, {0, "0h"}};
    for (const auto& [hours, text] : english)
        EXPECT_EQ(deskHours("en", hours), QString::fromUtf8(text)) << hours;
    EXPECT_EQ(deskHours("de", 1234.56), "1.234,6h");
}

TEST(Money, NumberPatternsOfTheReportFormatters) {
    const struct {
        double value;
        const char* language;
        const char* text;
    } cases[] = {
        {0.04, "en", "0"},     {2.5, "en", "2.5"},         {-3, "en", "-3"},
        {0, "de", "0"},        {1234.56, "de", "1.234,6"}, {1234.56, "en_US", "1,234.6"},
        {76.44, "en", "76.4"}, {0.05, "en", "0.1"},        {-0.05, "en", "-0.1"},
    };
    // The pattern allows one optional fraction digit. 0.04 rounds to a bare "0" with no mark,
    // while 0.05 and -0.05 round away from zero to "0.1" and "-0.1".
    for (const auto& c : cases) {
        EXPECT_EQ(patternNumber(c.value, QStringLiteral("#,##0.#"), QLocale(c.language)), c.text)
            << c.value << " " << c.language;
    }
}

// A code of three letters goes through the locale's currency format, which sets the place of the
// sign and the number of decimals: 1234.5 yen gives "¥1,235". Other text, such as "euro", is put
// in upper case before a number with two decimals, also in German, where a real sign would follow.
// An empty currency still leaves the blank in front.
TEST(Money, LocaleCurrencyFormat) {
    const struct {
        double amount;
        const char* currency;
        const char* language;
        QString text;
    } cases[] = {
        {12500, "USD", "en", QStringLiteral("$12,500.00")},
        {12500, "usd", "en", QStringLiteral("$12,500.00")},
        {12500, "EUR", "en", QStringLiteral("€12,500.00")},
        {-12500, "eur", "en", QStringLiteral("-€12,500.00")},
        {12500, "USD", "de", QStringLiteral("12.500,00") + kNbsp + u'$'},
        {12500, "eur", "de", QStringLiteral("12.500,00") + kNbsp + QStringLiteral("€")},
        {1234.5, "JPY", "en", QStringLiteral("¥1,235")},
        {0.125, "USD", "en", QStringLiteral("$0.13")},
        {-0.125, "USD", "en", QStringLiteral("-$0.13")},
        {12500, "XYZ", "en", QStringLiteral("XYZ") + kNbsp + QStringLiteral("12,500.00")},
        {12500, "euro", "en", QStringLiteral("EURO 12,500.00")},
        {12500, "EURO", "de", QStringLiteral("EURO 12.500,00")},
        {12.5, "€", "en", QStringLiteral("€ 12.50")},
        {12.5, "", "en", QStringLiteral(" 12.50")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeMoney(c.amount, c.currency, QLocale(c.language)), c.text)
            << c.amount << " " << c.currency << " " << c.language;
    }
}

TEST(Money, PortalCurrencyTable) {
    const QList<PortalCurrency>& table = portalCurrencies();
    // A wrong size ends the test here, so first() and last() below are never called on an empty
    // list.
    ASSERT_EQ(table.size(), 35);
    // Strictly less than, so the codes must be sorted and also free of duplicates.
    for (qsizetype i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].code, table[i].code);
    EXPECT_EQ(table.first(), (PortalCurrency{"aed", "UAE Dirham", QString::fromUtf16(u"\u062F.\u0625")}));
    EXPECT_EQ(table.last(), (PortalCurrency{"zar", "South African Rand", "R"}));

    // Letter case is ignored in the lookup but blanks are not trimmed: "SaR" is found, " usd" is
    // not. A code that is not found comes back in upper case as its own symbol.
    const std::pair<const char*, QString> symbols[] = {
        {"eur", QStringLiteral("€")},   {"EUR", QStringLiteral("€")},     {"SaR", QString(QChar(0xFDFC))},
        {"czk", QStringLiteral("Kč")},  {"jpy", QStringLiteral("¥")},     {"cny", QStringLiteral("¥")},
        {"abc", QStringLiteral("ABC")}, {" usd", QStringLiteral(" USD")}, {"", QString()},
    };
    for (const auto& [code, symbol] : symbols) EXPECT_EQ(currencySymbol(code), symbol) << code;
}

TEST(Money, PortalAmountsReadAlikeInEveryLanguage) {
    // No currency at all means dollars, while a present but empty one means no symbol. The minus
    // stands after the symbol ("$-5.00"), unlike in localeMoney. 0.125 is an exact half and gives
    // 0.13, but 2.675 is stored slightly below its written value and gives 2.67. 1e20 is beyond
    // the 64-bit integers, so the digits cannot be made by way of a qint64.
    const struct {
        double amount;
        std::optional<QString> currency;
        QString text;
    } cases[] = {
        {1234.5, QStringLiteral("eur"), QStringLiteral("€1,234.50")},
        {1234.5, QStringLiteral("EUR"), QStringLiteral("€1,234.50")},
        {1234.5, std::nullopt, QStringLiteral("$1,234.50")},
        {1000000, QStringLiteral("usd"), QStringLiteral("$1,000,000.00")},
        {-5, QStringLiteral("usd"), QStringLiteral("$-5.00")},
        {-1234.567, QStringLiteral("eur"), QStringLiteral("€-1,234.57")},
        {12.5, QStringLiteral("xyz"), QStringLiteral("XYZ12.50")},
        {12.5, QString(), QStringLiteral("12.50")},
        {0.125, QStringLiteral("gbp"), QStringLiteral("£0.13")},
        {2.675, QStringLiteral("gbp"), QStringLiteral("£2.67")},
        {0.999, QStringLiteral("usd"), QStringLiteral("$1.00")},
        {999.999, QStringLiteral("usd"), QStringLiteral("$1,000.00")},
        {0, QStringLiteral("usd"), QStringLiteral("$0.00")},
        {1e20, QStringLiteral("usd"), QStringLiteral("$100,000,000,000,000,000,000.00")},
    };
    // A default-constructed QLocale takes the current default, which the loop changes for the
    // whole process. It is put back at the end so that later tests do not run in the last
    // language; an ASSERT in the loop would leave the test before that step.
    const QLocale before;
    for (const char* language : {"en", "de", "es", "pt", "sq"}) {
        QLocale::setDefault(QLocale(language));
        for (const auto& c : cases) {
            EXPECT_EQ(formatMoney(c.amount, c.currency), c.text) << c.amount << " " << language;
        }
    }
    QLocale::setDefault(before);
}

TEST(Money, CentsRoundHalvesAwayFromZero) {
    // The results are compared exactly, so roundCents must return the very double that the literal
    // stands for. Products count too: 3 * 33.333 is about 99.999 and gives 100.
    const std::pair<double, double> cases[] = {
        {29.985, 29.99}, {0.125, 0.13},       {-0.125, -0.13},      {7.125, 7.13},
        {99.999, 100.0}, {3 * 33.333, 100.0}, {1.5 * 19.99, 29.99}, {0, 0},
    };
    for (const auto& [amount, cents] : cases) EXPECT_EQ(roundCents(amount), cents) << amount;
}

TEST(Money, TypedNumbersInTheInterfaceLanguagesMarks) {
    const std::optional<double> refused;
    // A grouping mark counts as one when three digits follow it: "1,500" is 1500 in English, but
    // "12,5" cannot be grouped and is read as 12.5. A zero in front rules grouping out, so "0,500"
    // is 0.5 in both languages. Both marks together must stand in the language's own order, which
    // is why "1,000.50" is refused in German. Exponents, percent signs, inner blanks and a
    // trailing minus are refused too.
    const struct {
        const char* text;
        std::optional<double> english;
        std::optional<double> german;
    } cases[] = {
        {"12,5", 12.5, 12.5},
        {"1,500", 1500, 1.5},
        {"1.500", 1.5, 1500},
        {"1.234,5", refused, 1234.5},
        {"1.2.3", refused, refused},
        {"1,2,3", refused, refused},
        {"1,000.50", 1000.5, refused},
        {"1,500,000", 1500000, refused},
        {"1.500.000", refused, 1500000},
        {" 12,50 ", 12.5, 12.5},
        {"2,5", 2.5, 2.5},
        {"1,5", 1.5, 1.5},
        {"-3", -3, -3},
        {"+4", 4, 4},
        {"2", 2, 2},
        {"0.125", 0.125, 0.125},
        {"0,500", 0.5, 0.5},
        {",5", 0.5, 0.5},
        {"", refused, refused},
        {"   ", refused, refused},
        {"-", refused, refused},
        {",", refused, refused},
        {"abc", refused, refused},
        {"7.5%", refused, refused},
        {"1e5", refused, refused},
        {"1 500", refused, refused},
        {"--3", refused, refused},
        {"3-", refused, refused},
    };
    const QLocale english("en");
    const QLocale german("de");
    for (const auto& c : cases) {
        EXPECT_EQ(parseLocaleNumber(QString::fromUtf8(c.text), english), c.english) << "en: " << c.text;
        EXPECT_EQ(parseLocaleNumber(QString::fromUtf8(c.text), german), c.german) << "de: " << c.text;
    }
    // The other languages of the interface write a decimal comma.
    for (const char* language : {"es", "pt", "sq"}) {
        EXPECT_EQ(parseLocaleNumber(u"1.234,5", QLocale(language)), 1234.5) << language;
    }
}

}  // namespace
}  // namespace tallowen
