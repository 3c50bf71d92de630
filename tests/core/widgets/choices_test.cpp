/*
 * Sends clicks, keys and resizes to a segmented control, a chip and a width-limiting container,
 * and checks what they report and where their parts stand; a window-width classifier is checked as
 * a plain function. The segmented control and the chip leave their state to their owner: a tap or
 * key only emits a signal, and the selection changes when the test calls a setter. Two fixture
 * helpers build the usual three-option control and turn a segment index into a click point.
 */
#include <QSignalSpy>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_window.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class ChoiceTest : public test::KitTest {
protected:
    // `selected` is matched against the option values 1 to 3, not the index, so value 2 is index
    // 1. The fixed 300 pixels give the inner width of 292 that the thumb checks rely on.
    TlSegmented* segmented(const QVariant& selected) {
        auto* s = add(new TlSegmented(
            {{1, QStringLiteral("List")}, {2, QStringLiteral("Board")}, {3, QStringLiteral("Plan")}},
            selected));
        s->setFixedWidth(300);
        show();
        return s;
    }
    // Allows 4 pixels at each end and assumes equal segments, so it suits short labels only. At
    // 300 wide, index 2 gives 4 + 194.67 + 48.67, cut to x = 247.
    static QPoint segmentCentre(TlSegmented* s, int index) {
        const qreal w = TlSegmented::segmentWidth(s->width() - 8, int(s->options().size()));
        return QPoint(int(4 + w * index + w / 2), s->height() / 2);
    }
};

TEST_F(ChoiceTest, SegmentGeometry) {
    struct Case {
        qreal inner;
        int count, index;
        qreal width, offset;
    };
    const Case cases[] = {{292, 3, 2, 292 / 3.0, 2 * 292 / 3.0},
                          {292, 3, 0, 292 / 3.0, 0},
                          {200, 2, 1, 100, 100},
                          {100, 1, 0, 100, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(TlSegmented::segmentWidth(c.inner, c.count), c.width, 1e-9);
        EXPECT_NEAR(TlSegmented::thumbOffset(c.inner, c.count, c.index), c.offset, 1e-9);
    }
    EXPECT_NEAR(TlSegmented::segmentWidth(292, 3), 97.33, 0.01);
    EXPECT_NEAR(TlSegmented::thumbOffset(292, 3, 2), 194.67, 0.01);
}

TEST_F(ChoiceTest, LongLabelsTakeTheRoomTheyNeed) {
    // German in 300 pixels: equal thirds would cut "Kanban-Board".
    auto* s = add(new TlSegmented({{1, QStringLiteral("Liste")}, {2, QStringLiteral("Kanban-Board")},
                                   {3, QStringLiteral("Kalender")}},
                                  2));
    s->setFixedWidth(300);
    show();
    const TlTextStyle label = tlTextRoles().bodyStrong;
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(s->segmentRect(i).width(), tlTextWidth(label, s->options().at(i).label) + 16) << i;
    // The last segment still ends 4 pixels before the edge at 300, so a wide middle label takes
    // room from its neighbours.
    EXPECT_NEAR(s->segmentRect(2).right(), 296, 1e-6);
    // Short labels keep equal segments.
    EXPECT_EQ(TlSegmented::segmentWidths(300, {20, 30, 25}), (QList<qreal>{100, 100, 100}));
}

TEST_F(ChoiceTest, TapOnAnotherSegmentAsksForItsValueOnly) {
    theme->setReduceMotion(true);
    TlSegmented* s = segmented(2);
    QSignalSpy changed(s, &TlSegmented::changed);
    click(s);  // centre: the selected middle segment
    EXPECT_EQ(changed.count(), 0);
    press(s, segmentCentre(s, 2));
    release(s, segmentCentre(s, 2));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toInt(), 3);
    EXPECT_EQ(s->selectedIndex(), 1);  // no state of its own
    s->setSelected(3);
    EXPECT_NEAR(s->thumbPosition(), 2 * 292 / 3.0, 1e-6);  // reduced motion: it jumps
}

TEST_F(ChoiceTest, SelectionMatchingNothingShowsTheFirstAndTheFirstStillAsks) {
    // No option has the value 99. Index 0 is only shown as a fallback, so tapping it still emits
    // 1, unlike a tap on a segment that is really selected.
    TlSegmented* s = segmented(99);
    EXPECT_EQ(s->selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(s->thumbPosition(), 0);
    QSignalSpy changed(s, &TlSegmented::changed);
    press(s, segmentCentre(s, 0));
    release(s, segmentCentre(s, 0));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toInt(), 1);
}

TEST_F(ChoiceTest, ThumbSlidesOver320MillisecondsWithMotion) {
    test::FakeAnimationDriver driver;
    TlSegmented* s = segmented(1);
    s->setSelected(3);
    EXPECT_EQ(s->thumbTween()->lastDuration(), 320);
    // Puts the thumb 100 ms into its 320, between 0 and 194.67; the later step of 300 passes the
    // end.
    driver.advanceBy(100);
    EXPECT_GT(s->thumbPosition(), 0);
    EXPECT_LT(s->thumbPosition(), 194);
    driver.advanceBy(300);
    EXPECT_NEAR(s->thumbPosition(), 2 * 292 / 3.0, 1e-6);
}

TEST_F(ChoiceTest, ArrowKeysAskForTheNeighbour) {
    TlSegmented* s = segmented(2);
    QSignalSpy changed(s, &TlSegmented::changed);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(s, &right);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(s, &left);
    // Nothing applied the first request, so the left key still counts from value 2 and asks for 1.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0].at(0).toInt(), 3);
    EXPECT_EQ(changed[1].at(0).toInt(), 1);
}

TEST_F(ChoiceTest, ChipColoursAndTaps) {
    theme->setReduceMotion(true);
    auto* chip = add(new TlChip(QStringLiteral("Mine")));
    show();
    const TlColors& c = theme->colors();
    EXPECT_EQ(chip->fillColor(), c.surface);
    EXPECT_TRUE(chip->hasBorder());
    chip->setFilled(true);
    EXPECT_EQ(chip->fillColor(), c.surface2);
    EXPECT_FALSE(chip->hasBorder());
    // The chip is still filled here; the selected colour outranks the filled one.
    chip->setSelected(true);
    EXPECT_EQ(chip->fillColor(), c.text);
    EXPECT_EQ(chip->contentColor(), c.surface);
    EXPECT_FALSE(chip->hasBorder());
    EXPECT_TRUE(chip->isChecked());
    QSignalSpy clicked(chip, &QAbstractButton::clicked);
    click(chip);
    EXPECT_EQ(clicked.count(), 1);    // a selected chip still reports taps
    EXPECT_TRUE(chip->isSelected());  // and does not change itself
    theme->setMode(TlThemeMode::dark);
    EXPECT_EQ(chip->fillColor(), TlColors::dark().text);
}

TEST(WindowClass, Thresholds) {
    // Each limit belongs to the upper class, and 599.9 is not rounded up to 600. NaN compares
    // false with every number, so a chain of `width < limit` tests alone would end in expanded.
    const std::pair<qreal, TlWindow> cases[] = {
        {0, TlWindow::compact},     {599, TlWindow::compact},         {599.9, TlWindow::compact},
        {600, TlWindow::medium},    {959, TlWindow::medium},          {960, TlWindow::expanded},
        {4000, TlWindow::expanded}, {std::nan(""), TlWindow::compact}};
    for (const auto& [width, expected] : cases) EXPECT_EQ(tlWindowClassFor(width), expected) << width;
}

TEST_F(ChoiceTest, ReadableWidthCentresOnWideWindows) {
    auto* page = new QWidget;
    auto* readable = add(new TlReadableWidth(page, 680));
    column->setContentsMargins(0, 0, 0, 0);
    window->resize(1400, 600);
    show();
    EXPECT_EQ(TlWindowContext::window(readable), TlWindow::expanded);
    EXPECT_EQ(page->width(), 680);
    EXPECT_EQ(page->x(), (readable->width() - 680) / 2);
    window->resize(500, 600);
    // Lets the resize reach the layout before sizes are read. 500 is below the 680 limit, so the
    // page fills its container.
    QCoreApplication::processEvents();
    EXPECT_EQ(TlWindowContext::window(readable), TlWindow::compact);
    EXPECT_EQ(page->width(), readable->width());
    EXPECT_EQ(page->x(), 0);
}

}  // namespace
}  // namespace tallowen
