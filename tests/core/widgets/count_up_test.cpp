/*
 * Tests a label that counts its numbers up to a target text, first through three plain functions
 * and then as a widget. One function finds the numbers in the final text, one formats a value, and
 * one puts formatted values back in the places found. The widget tests that watch the count step
 * time by hand through a fake animation driver, created before the widget.
 */
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

TEST(CountUpNumbers, FindsGroupedAndPlainNumbers) {
    struct Case {
        const char* text;
        QList<TlCountUpNumber> numbers;
    };
    // Each number lists start, exclusive end, value, decimals and whether commas group it: "2,000"
    // in the first case spans 13 to 18. A comma joins digits only before a group of three, a minus
    // sign stays plain text, and a trailing dot is left out.
    const Case cases[] = {
        {"1,234.5 h of 2,000 h", {{0, 7, 1234.5, 1, true}, {13, 18, 2000, 0, true}}},
        {"Sprint 12", {{7, 9, 12, 0, false}}},
        {"release 2.10", {{8, 12, 2.10, 2, false}}},
        {"no digits here", {}},
        {"2024", {{0, 4, 2024, 0, false}}},
        {"-5 €", {{1, 2, 5, 0, false}}},
        {"1234,567", {{0, 4, 1234, 0, false}, {5, 8, 567, 0, false}}},  // four digits are no group
        {"12,34", {{0, 2, 12, 0, false}, {3, 5, 34, 0, false}}},
        {"3 of 15 tasks", {{0, 1, 3, 0, false}, {5, 7, 15, 0, false}}},
        {"v1.", {{1, 2, 1, 0, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(tlCountUpNumbers(QString::fromUtf8(c.text)), c.numbers) << c.text;
}

TEST(CountUpNumbers, Formatting) {
    struct Case {
        double value;
        int decimals;
        bool commas;
        const char* text;
    };
    // Grouping follows rounding: 999.96 becomes 1000.0 and then gains its comma. Halves go up, so
    // 12.5 gives 13, where rounding to even would give 12.
    const Case cases[] = {{0, 1, true, "0.0"},          {999.96, 1, true, "1,000.0"},
                          {1234.5, 1, true, "1,234.5"}, {1234567, 0, true, "1,234,567"},
                          {2024, 0, false, "2024"},     {2.1, 2, false, "2.10"},
                          {12.5, 0, false, "13"},       {100, 0, true, "100"}};
    for (const Case& c : cases)
        EXPECT_EQ(tlCountUpFormat(c.value, c.decimals, c.commas), QLatin1String(c.text)) << c.text;
}

TEST(CountUpNumbers, FrameKeepsTheTextAroundTheNumbers) {
    const QString text = QStringLiteral("1,234.5 h of 2,000 h");
    // Positions refer to the final text, though a frame may be shorter: "0.0" replaces the seven
    // characters of "1,234.5". Decimals and commas follow the final text too.
    const auto numbers = tlCountUpNumbers(text);
    EXPECT_EQ(tlCountUpFrame(text, numbers, {0, 0}), QStringLiteral("0.0 h of 0 h"));
    EXPECT_EQ(tlCountUpFrame(text, numbers, {617.25, 1000}), QStringLiteral("617.3 h of 1,000 h"));
    EXPECT_EQ(tlCountUpFrame(text, numbers, {1234.5, 2000}), text);
}

class CountUpTest : public test::KitTest {};

TEST_F(CountUpTest, CountsUpFromZeroAfterTheFirstFrameAndEndsOnTheText) {
    test::FakeAnimationDriver driver;
    auto* count = add(new TlCountUp(QStringLiteral("1,234.5 h of 2,000 h")));
    show();
    EXPECT_EQ(count->frameText(), QStringLiteral("0.0 h of 0 h"));
    EXPECT_EQ(count->accessibleName(), QStringLiteral("1,234.5 h of 2,000 h"));
    settle();
    for (int step = 0; step < 60; ++step) {
        driver.advanceBy(16);
        const QString frame = count->frameText();
        // Reads the frame back with the same parser, so a badly grouped "1234,567" would count as
        // two numbers and fail the size check.
        const auto numbers = tlCountUpNumbers(frame);
        ASSERT_EQ(numbers.size(), 2) << frame.toStdString();
        EXPECT_EQ(numbers[0].decimals, 1) << frame.toStdString();
        if (numbers[1].value >= 1000) {
            EXPECT_TRUE(numbers[1].hasCommas) << frame.toStdString();
        }
    }
    EXPECT_EQ(count->frameText(), QStringLiteral("1,234.5 h of 2,000 h"));
}

TEST_F(CountUpTest, ChangesCountFromTheShownNumbersWhenTheCountMatches) {
    test::FakeAnimationDriver driver;
    auto* count = add(new TlCountUp(QStringLiteral("12 tasks")));
    show();
    settle();
    driver.advanceBy(1000);
    // One number before and one after, so counting goes on from the shown 12.
    count->setCountText(QStringLiteral("15 tasks"));
    EXPECT_EQ(count->frameText(), QStringLiteral("12 tasks"));
    driver.advanceBy(1000);
    EXPECT_EQ(count->frameText(), QStringLiteral("15 tasks"));
    // Two numbers now follow one, so both start again from zero.
    count->setCountText(QStringLiteral("3 of 15 tasks"));
    EXPECT_EQ(count->frameText(), QStringLiteral("0 of 0 tasks"));
    driver.advanceBy(1000);
    EXPECT_EQ(count->frameText(), QStringLiteral("3 of 15 tasks"));
    count->setCountText(QStringLiteral("3 of 15 tasks"));  // the same text changes nothing
    EXPECT_EQ(count->controller()->state(), QAbstractAnimation::Stopped);
}

TEST_F(CountUpTest, YearsNeverGainSeparatorsAndTextWithoutDigitsNeverMoves) {
    test::FakeAnimationDriver driver;
    auto* year = add(new TlCountUp(QStringLiteral("Since 2024")));
    auto* plain = add(new TlCountUp(QStringLiteral("No numbers")));
    show();
    settle();
    // "2024" is found without commas, so frames above 999 must stay plain too: 1500, not 1,500.
    for (int i = 0; i < 60; ++i) {
        driver.advanceBy(16);
        EXPECT_FALSE(year->frameText().contains(u','));
        EXPECT_EQ(plain->frameText(), QStringLiteral("No numbers"));
    }
}

TEST_F(CountUpTest, ReducedMotionShowsTheFinalText) {
    theme->setReduceMotion(true);
    auto* count = add(new TlCountUp(QStringLiteral("Sprint 12")));
    show();
    settle();
    EXPECT_EQ(count->frameText(), QStringLiteral("Sprint 12"));
    // With reduced motion the new text shows at once, with no time stepped in between.
    count->setCountText(QStringLiteral("Sprint 13"));
    EXPECT_EQ(count->frameText(), QStringLiteral("Sprint 13"));
}

}  // namespace
}  // namespace tallowen
