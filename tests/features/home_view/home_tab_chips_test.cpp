// The my-tasks card's tab chips and its to-me / by-me switch.
#include <gtest/gtest.h>

#include <QTest>

#include "features/home/presentation/home_tab_chips.h"

namespace tallowen {
namespace {

TEST(HomeTabChip, TextWithAndWithoutCount) {
    struct Case {
        std::optional<qint64> count;
        QString text;
    };
    // No count and a count of zero are different: the first leaves the brackets out, the second
    // shows "(0)". Testing the count for truth instead of presence would lose that.
    const QList<Case> cases = {
        {std::nullopt, QStringLiteral("Pinned")},  // the pinned tab has no count
        {0, QStringLiteral("Pinned (0)")},
        {12, QStringLiteral("Pinned (12)")},
    };
    for (const Case& c : cases) {
        HomeTabChip chip(QStringLiteral("Pinned"), c.count, false, {});
        EXPECT_EQ(chip.text(), c.text);
    }
}

TEST(HomeTabChip, PressRunsActionAlsoWhenSelectedAndReportsSelection) {
    int runs = 0;
    // The chip starts out selected, so the click below is the case an ordinary exclusive button
    // would swallow.
    HomeTabChip chip(QStringLiteral("All"), 3, true, [&runs] { ++runs; });
    EXPECT_TRUE(chip.isChecked());
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(chip.isSelected());  // the card decides; the chip never toggles itself
    // Selection comes from outside, and the checked state has to follow it.
    chip.setSelected(false);
    EXPECT_FALSE(chip.isChecked());
}

TEST(HomeToMeOrByMe, EachSideRunsItsValueEvenWhenChosen) {
    // false stands for "to me" and true for "by me"; the list keeps the order of the clicks.
    QList<bool> calls;
    HomeToMeOrByMe mine(false, [&calls](bool byMe) { calls << byMe; });
    EXPECT_TRUE(mine.toMeSegment()->isChecked());
    EXPECT_FALSE(mine.byMeSegment()->isChecked());
    EXPECT_EQ(mine.toMeSegment()->text(), QStringLiteral("Assigned to me"));
    EXPECT_EQ(mine.byMeSegment()->text(), QStringLiteral("Assigned by me"));
    QTest::mouseClick(mine.toMeSegment(), Qt::LeftButton);  // already chosen: runs again
    QTest::mouseClick(mine.byMeSegment(), Qt::LeftButton);
    EXPECT_EQ(calls, (QList<bool>{false, true}));
    // One call must move both segments, so that exactly one of them is checked.
    mine.setAssignedByMe(true);
    EXPECT_FALSE(mine.toMeSegment()->isChecked());
    EXPECT_TRUE(mine.byMeSegment()->isChecked());
}

}  // namespace
}  // namespace tallowen
