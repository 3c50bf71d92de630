// Numbers in fields: what the writer writes the reader reads back to the same value in every interface
// language, for every kind of number; the rounding rules (the portal's cents on the stored value, and
// halves away from zero on the shortest decimal text everywhere else); the sameness of an untouched field.
#include "core/utils/field_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/money_texts.h"
#include "core/utils/number_texts.h"

namespace tallowen {
namespace {

const QStringList kLanguages{"en", "de", "es", "pt", "sq"};

TEST(FieldNumbers, WhatTheWriterWritesTheReaderReadsBackInEveryLanguage) {
    struct Kind {
        NumberKind kind;
        QString currency;
    };
    const Kind kinds[] = {{NumberKind::amount, "USD"}, {NumberKind::amount, "JPY"}, {NumberKind::amount, "KWD"},
                          {NumberKind::rate, {}},      {NumberKind::hours, {}},     {NumberKind::quantity, {}},
                          {NumberKind::percent, {}}};
    // Values with 0 to 4 decimals, small and large, whole parts that group, negative ones.
    const double values[] = {0,       7,        1500,      1234567,    0.5,        7.125,   112.345,
                             95.1234, 0.0001,   1.05,      1234.5,     12345.675,  -2.5,    -1234567.89,
                             0.1 + 0.2, 2.675,  999999.99, 0.125,      1000000.0001};
    for (const QString& language : kLanguages) {
        const QLocale locale(language);
        for (const Kind& kind : kinds) {
            const int decimals = fieldDecimals(kind.kind, kind.currency);
            for (const double value : values) {
                if (decimalsOf(value) > decimals) continue;  // a field of the kind never holds it
                const QString text = fieldNumberText(value, decimals, locale);
                SCOPED_TRACE((language + u' ' + text).toStdString());
                EXPECT_EQ(parseLocaleNumber(text, locale), value);
                EXPECT_TRUE(sameFieldNumber(parseLocaleNumber(text, locale), value, decimals));
            }
        }
    }
}

TEST(FieldNumbers, TheInterfaceLanguagesMarksAndGrouping) {
    const QChar nbsp(0x00A0);
    const struct {
        double value;
        int max;
        int min;
        const char* language;
        QString text;
    } cases[] = {
        {1250.5, 2, 0, "en", "1,250.5"},        {1250.5, 2, 0, "de", "1.250,5"},
        {1250.5, 2, 0, "es", "1.250,5"},        {1250.5, 2, 0, "pt", "1.250,5"},
        {1250.5, 2, 0, "sq", QStringLiteral("1") + nbsp + "250,5"},
        {7.125, 4, 0, "de", "7,125"},           {1500, 2, 2, "de", "1.500,00"},
        {50, 4, 1, "en", "50.0"},               {95.125, 4, 2, "en", "95.125"},
        {112.345, 2, 2, "de", "112,35"},        {2.675, 2, 0, "en", "2.68"},
        {-0.001, 2, 0, "en", "0"},              {0.1 + 0.2, 4, 0, "en", "0.3"},
        {999.995, 2, 0, "en", "1,000"},         {-1234567.5, 0, 0, "en", "-1,234,568"},
        {1e20, 2, 0, "en", "100,000,000,000,000,000,000"},
        {std::nan(""), 2, 0, "en", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldNumberText(c.value, c.max, QLocale(c.language), c.min), c.text) << c.value << " " << c.language;
}

TEST(FieldNumbers, AlbanianSpacesGroupButNeverMarkTheDecimal) {
    const QLocale albanian("sq");
    EXPECT_EQ(parseLocaleNumber(u"1 234,5", albanian), 1234.5);
    EXPECT_EQ(parseLocaleNumber(QStringLiteral(u"1\u00A0234\u00A0567"), albanian), 1234567);
    EXPECT_EQ(parseLocaleNumber(u"12 5", albanian), std::nullopt);
    EXPECT_EQ(parseLocaleNumber(u"1 23,5", albanian), std::nullopt);
    // A space groups only where the locale groups with one.
    EXPECT_EQ(parseLocaleNumber(u"1 234", QLocale("de")), std::nullopt);
}

TEST(FieldNumbers, EachKindTakesItsDecimals) {
    EXPECT_EQ(fieldDecimals(NumberKind::amount, "usd"), 2);
    EXPECT_EQ(fieldDecimals(NumberKind::amount, "JPY"), 0);
    EXPECT_EQ(fieldDecimals(NumberKind::amount, "kwd"), 3);
    EXPECT_EQ(fieldDecimals(NumberKind::amount, ""), 2);
    EXPECT_EQ(fieldDecimals(NumberKind::amount, "EURO"), 2);
    for (NumberKind kind : {NumberKind::rate, NumberKind::hours, NumberKind::quantity, NumberKind::percent})
        EXPECT_EQ(fieldDecimals(kind), 4);
}

TEST(Rounding, ThePortalsCentsFollowTheStoredValue) {
    // The service's own rule: the stored fraction times 100, halves away from zero.
    const struct {
        double amount;
        const char* text;
    } cases[] = {{2.675, "£2.67"}, {0.125, "£0.13"}, {1.005, "£1.00"}, {0.999, "£1.00"}, {-0.125, "£-0.13"},
                 {1234.5, "£1,234.50"}};
    for (const auto& c : cases) EXPECT_EQ(formatMoney(c.amount, QStringLiteral("gbp")), QString::fromUtf8(c.text)) << c.amount;
}

TEST(Rounding, ElsewhereHalvesGoAwayFromZeroOnTheShortestText) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {{2.675, 2, 2.68}, {1.005, 2, 1.01}, {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {112.345, 2, 112.35},
                 {12.5, 0, 13},    {-12.5, 0, -13},  {0.1 + 0.2, 2, 0.3}, {8.005, 2, 8.01},   {9.995, 2, 10},
                 {1.2344, 3, 1.234}, {7, 2, 7}};
    for (const auto& c : cases) EXPECT_EQ(roundDecimal(c.value, c.decimals), c.rounded) << c.value;
    EXPECT_EQ(roundToCurrency(0.1 + 0.2, "usd"), 0.3);
    EXPECT_EQ(roundToCurrency(1234.5, "JPY"), 1235);

    // The texts of the finance and report figures follow the same rule, the compact form too.
    EXPECT_EQ(deskMoney("usd", "en", 12.5), "USD 13");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 12.5), "USD 13");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 1250), "USD 1.3K");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 1350), "USD 1.4K");
    EXPECT_EQ(patternNumber(0.125, QStringLiteral("0.00"), QLocale("en")), "0.13");
    EXPECT_EQ(patternNumber(2.675, QStringLiteral("0.00"), QLocale("de")), "2,68");
    // What rounds to zero carries no sign, a percentage too; what rounds to something keeps it.
    EXPECT_EQ(patternNumber(-0.04, QStringLiteral("#,##0.#"), QLocale("en")), "0");
    EXPECT_EQ(patternNumber(-0.0, QStringLiteral("#,##0"), QLocale("de")), "0");
    EXPECT_EQ(patternNumber(-0.004, QStringLiteral("0%"), QLocale("en")), "0%");
    EXPECT_EQ(patternNumber(-0.05, QStringLiteral("#,##0.#"), QLocale("en")), "-0.1");
    EXPECT_EQ(patternNumber(-0.006, QStringLiteral("0%"), QLocale("en")), "-1%");
    EXPECT_EQ(localeMoney(0.125, "usd", QLocale("en")), "$0.13");
}

// Whole numbers made from figures the service sent: halves away from zero, and a value past the range of the
// result (a count of 74 digits, an endless one) kept at its end instead of an undefined conversion.
TEST(Rounding, WholeNumbersStayInsideTheirRange) {
    const struct {
        double value;
        qint64 whole;
        int small;
    } cases[] = {
        {2.5, 3, 3},
        {-2.5, -3, -3},
        {2.4999, 2, 2},
        {0.0, 0, 0},
        {4294967296.0, 4294967296LL, std::numeric_limits<int>::max()},
        {-4294967296.0, -4294967296LL, std::numeric_limits<int>::min()},
        {8.9e73, std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max()},
        {-8.9e73, std::numeric_limits<qint64>::min(), std::numeric_limits<int>::min()},
        {9223372036854775807.0, std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max()},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturatedRound(c.value), c.whole) << c.value;
        EXPECT_EQ(saturatedRoundInt(c.value), c.small) << c.value;
    }
}

TEST(FieldNumbers, AFieldTheSameAtItsDecimalsIsUntouched) {
    EXPECT_TRUE(sameFieldNumber(112.35, 112.345, 2));
    EXPECT_FALSE(sameFieldNumber(112.34, 112.345, 2));
    EXPECT_TRUE(sameFieldNumber(std::nullopt, std::nullopt, 2));
    EXPECT_FALSE(sameFieldNumber(0.0, std::nullopt, 2));
    // An untouched field keeps every stored digit; a changed one gives what was typed.
    EXPECT_EQ(keptFieldNumber(112.35, 112.345, 2), 112.345);
    EXPECT_EQ(keptFieldNumber(112.4, 112.345, 2), 112.4);
    EXPECT_EQ(keptFieldNumber(std::nullopt, 5.0, 2), std::nullopt);
    EXPECT_EQ(decimalsOf(7.125), 3);
    EXPECT_EQ(decimalsOf(1500), 0);
    EXPECT_EQ(decimalsOf(0.1 + 0.2), 17);
}

}  // namespace
}  // namespace tallowen
