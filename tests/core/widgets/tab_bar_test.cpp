// The kit's tab row and the done / doing / to do bar.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_scroll_row.h"
#include "core/widgets/tl_tab_bar.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

// Fixture for tests that put real widgets in the test window and read back geometry, focus,
// accessibility and pixels. Bars made with followingBar() feed `reports`, so a test can check both
// what a bar shows and what it told its owner.
class TabBarTest : public test::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
    }
    // The value of each tab equals its index, so the numbers in `reports` can be compared with
    // positions in buttons(). Another `word` changes the labels but not the values: tabs(3,
    // "Reiter") still has the values 0 to 2.
    static QList<TlTabBar::Tab> tabs(int count, const QString& word = QStringLiteral("Tab")) {
        QList<TlTabBar::Tab> list;
        for (int i = 0; i < count; ++i) list.append({i, QStringLiteral("%1 %2").arg(word).arg(i)});
        return list;
    }
    // A bar whose owner passes every report back, as pages do.
    TlTabBar* followingBar(const QList<TlTabBar::Tab>& list, int current) {
        auto* bar = add(new TlTabBar(list, current));
        // The report is stored before it is passed back, and setCurrent() must not report in turn:
        // the exact list expected in the key test would then have extra entries. With `bar` as the
        // context object, the connection ends with the bar.
        QObject::connect(bar, &TlTabBar::changed, bar, [this, bar](const QVariant& value) {
            reports.append(value.toInt());
            bar->setCurrent(value);
        });
        return bar;
    }
    // Reported values, oldest first. GoogleTest builds a new fixture for each test, so the list
    // starts out empty.
    QList<int> reports;
};

TEST_F(TabBarTest, AnnouncedAsATabListWithTheSelectedTab) {
    TlTabBar* bar = followingBar(tabs(3), 1);
    show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(bar->buttons().at(i));
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("Tab %1").arg(i));
        EXPECT_TRUE(tab->state().selectable);
        // `selected` is a one-bit integer field of QAccessible::State; the cast makes both sides
        // of the comparison bool.
        EXPECT_EQ(bool(tab->state().selected), i == 1);
        // Tab reaches the current tab only; the arrows reach the others.
        EXPECT_EQ(bar->buttons().at(i)->focusPolicy() == Qt::StrongFocus, i == 1);
    }
    // Starting at the start of its line, not centred or spread.
    EXPECT_EQ(bar->buttons().at(0)->mapTo(bar, QPoint()).x(), 20);
    // QRect::right() is left + width - 1, so the + 1 gives the first pixel past the tab. A tab at
    // 0 that is 50 wide has right() 49, and the next one must start at 50, without a gap.
    EXPECT_EQ(bar->buttons().at(1)->x(), bar->buttons().at(0)->geometry().right() + 1);
    bar->setCompact(true);
    settle();
    EXPECT_EQ(bar->buttons().at(0)->mapTo(bar, QPoint()).x(), 12);
    EXPECT_LT(bar->height(), 42);
}

TEST_F(TabBarTest, KeysChooseTheTabBesideAndCarryTheFocus) {
    TlTabBar* bar = followingBar(tabs(4), 1);
    show();
    bar->buttons().at(1)->setFocus(Qt::TabFocusReason);
    // Traced from tab 1: the third Right finds tab 3 at the end and stays, and Left after Home
    // stays at 0. Seven presses thus make five changes, which is the length of the list expected
    // in `reports`.
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3},
                                            {Qt::Key_Home, 0},  {Qt::Key_Left, 0},  {Qt::Key_End, 3},
                                            {Qt::Key_Left, 2}};
    for (const auto& [key, expected] : keys) {
        // The key goes to whichever widget has the focus, not to a fixed button, so each step
        // relies on the one before having moved the focus along with the tab.
        QTest::keyClick(QApplication::focusWidget(), key);
        SCOPED_TRACE(expected);
        EXPECT_EQ(bar->currentIndex(), expected);
        EXPECT_EQ(QApplication::focusWidget(), bar->buttons().at(expected));
        EXPECT_EQ(bar->buttons().at(expected)->focusPolicy(), Qt::StrongFocus);
    }
    // Only changes are reported: the ends do not report their own tab again, nor does a tap on the current one.
    EXPECT_EQ(reports, (QList<int>{2, 3, 0, 3, 2}));
    click(bar->buttons().at(2));
    QTest::keyClick(bar->buttons().at(2), Qt::Key_Space);
    EXPECT_EQ(reports.size(), 5);
    // Tab 2 is current here, so a click on tab 0 is a real change and adds a sixth report.
    click(bar->buttons().at(0));
    EXPECT_EQ(reports.last(), 0);

    // Right to left, the arrows follow the reading direction.
    bar->setLayoutDirection(Qt::RightToLeft);
    // Tab 0 is current after the click above. Left to right, Left would stay there; mirrored, it
    // must go on to tab 1.
    bar->buttons().at(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar->buttons().at(0), Qt::Key_Left);
    EXPECT_EQ(bar->currentIndex(), 1);
}

TEST_F(TabBarTest, NarrowRowScrollsAndKeepsTheCurrentAndFocusedTabInView) {
    TlTabBar* bar = followingBar(tabs(9, QStringLiteral("Registerkarte")), 0);
    bar->setFixedWidth(300);
    show();
    settle();
    TlScrollRow* row = bar->scrollRow();
    // Proves that nine long labels overflow 300 pixels. If they all fitted, the inView() checks
    // below would hold without any scrolling.
    EXPECT_TRUE(row->forwardButton()->isVisible());
    // No tab has been given the focus yet, so the row has to scroll for the current tab alone.
    bar->setCurrent(7);  // the owner moves on, as a route would
    settle();
    EXPECT_TRUE(inView(row, bar->buttons().at(7)));
    bar->buttons().at(7)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar->buttons().at(7), Qt::Key_Right);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), bar->buttons().at(8));
    EXPECT_TRUE(inView(row, bar->buttons().at(8)));
    QTest::keyClick(bar->buttons().at(8), Qt::Key_Home);
    settle();
    EXPECT_TRUE(inView(row, bar->buttons().at(0)));
}

TEST_F(TabBarTest, NewLabelsKeepTheTabsAndTheFocus) {
    TlTabBar* bar = followingBar(tabs(3), 2);
    show();
    bar->buttons().at(2)->setFocus(Qt::TabFocusReason);
    // A copy of the pointers: the comparison after setTabs() shows that the same button objects
    // live on, not just buttons that look alike.
    const QList<TlTabButton*> before = bar->buttons();
    bar->setTabs(tabs(3, QStringLiteral("Reiter")));
    EXPECT_EQ(bar->buttons(), before);
    EXPECT_EQ(bar->buttons().at(2)->text(), QStringLiteral("Reiter 2"));
    EXPECT_TRUE(bar->buttons().at(2)->hasFocus());
    // Other tabs are new buttons; the focus stays on the current tab.
    bar->setTabs(tabs(4));
    EXPECT_EQ(bar->buttons().size(), 4);
    // Value 2 is also in the new list, so it stays current and its new button takes over the focus
    // from the old one.
    EXPECT_EQ(QApplication::focusWidget(), bar->buttons().at(2));
}

TEST(DeskTaskBar, PartsFollowTheCountsInTheirOrder) {
    struct Case {
        qint64 done, doing, todo;
        QList<qreal> widths;
    };
    // Widths are shares of 100 by count: 1/1/2 has a total of 4, so 25, 25 and 50. In the last
    // case -2 counts as 0, which leaves a total of 2 and two halves; a plain sum would be 0. All
    // zero gives zero widths, not a division by zero.
    const Case cases[] = {
        {1, 1, 2, {25, 25, 50}},
        {0, 3, 1, {0, 75, 25}},  // a part of 0 is left out
        {7, 0, 0, {100, 0, 0}},
        {0, 0, 0, {0, 0, 0}},
        {-2, 1, 1, {0, 50, 50}},  // a negative count counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << "/" << c.doing << "/" << c.todo);
        EXPECT_EQ(DeskTaskBar::partWidths(100, c.done, c.doing, c.todo), c.widths);
    }
}

TEST_F(TabBarTest, EmptyTaskBarShowsTheCallersForm) {
    auto* dashes = add(new DeskTaskBar(0, 0, 0, DeskTaskBar::Empty::dashes));
    auto* track = add(new DeskTaskBar(0, 0, 0, DeskTaskBar::Empty::track));
    // Has counts, so its parts are drawn: done fills x 0 to 50 and to do 50 to 100, with nothing
    // between them for doing.
    auto* split = add(new DeskTaskBar(1, 0, 1, DeskTaskBar::Empty::track));
    for (DeskTaskBar* bar : {dashes, track, split}) bar->setFixedSize(100, 16);
    show();
    const TlColors& c = theme->colors();
    // Renders the widget and reads the middle row of its 16 pixels. x is an image pixel, so it
    // matches widget coordinates at a device pixel ratio of 1.
    const auto pixel = [](DeskTaskBar* bar, int x) { return bar->grab().toImage().pixelColor(x, 8); };
    EXPECT_EQ(pixel(track, 50), c.border);  // the whole bar in the border colour
    EXPECT_NE(pixel(dashes, 50), c.border);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dashes)->text(QAccessible::Name), QStringLiteral("--"));
    EXPECT_EQ(pixel(split, 25), c.green);
    EXPECT_EQ(pixel(split, 75), c.border);
    // The caller's words name the bar.
    split->setToolTip(QStringLiteral("50% to do · 0% in progress · 50% done"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(split)->text(QAccessible::Name),
              QStringLiteral("50% to do · 0% in progress · 50% done"));
}

}  // namespace
}  // namespace tallowen
