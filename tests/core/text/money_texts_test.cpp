// Money and hour texts in the locale's own symbols.
#include <gtest/gtest.h>

#include "core/utils/money_texts.h"

namespace tallowen {
namespace {

TEST(Money, WholeAmountsWithTheLocalesGrouping) {
    EXPECT_EQ(deskMoney("usd", "en", 1234.4), "USD 1,234");
    EXPECT_EQ(deskMoney("eur", "de", 1234567.6), "EUR 1.234.568");
    EXPECT_EQ(deskMoney("EUR", "en", -12.5), "EUR -13");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 1200), "USD 1.2K");
    EXPECT_EQ(deskMoneyCompact("usd", "en", 999), "USD 999");
}

TEST(Money, HoursKeepOneFractionDigitAtMost) {
    const std::pair<double, const char*> english[] = {
        {12, "12h"}, {1234.56, "1,234.6h"}, {7.0, "7h"}, {7.26, "7.3h"}, {0, "0h"}};
    for (const auto& [hours, text] : english) EXPECT_EQ(deskHours("en", hours), QString::fromUtf8(text)) << hours;
    EXPECT_EQ(deskHours("de", 1234.56), "1.234,6h");
}

}  // namespace
}  // namespace tallowen
