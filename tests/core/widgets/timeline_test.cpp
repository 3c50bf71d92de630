// The timeline's day arithmetic, drag bar and time scale. The executable runs in Europe/Berlin, so a
// daylight-saving change lies inside the tested ranges.
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "core/utils/errors.h"

#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/desk_time_scale.h"
#include "core/widgets/tl_layer.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

using test::KitTest;

// Midnight in UTC, where each day has 24 hours. The drag bar and time scale tests use it, so their
// results do not depend on a daylight-saving change.
QDateTime utc(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}
// Midnight in the zone that is in force at the time of the call, so a test has to set its
// ScopedTimeZone before the first use.
QDateTime local(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::LocalTime);
}

TEST(DayArithmetic, AddsCalendarDaysNotHours) {
    const test::ScopedTimeZone berlin("Europe/Berlin");
    // The night of the change makes 30 March 23 hours long. In a zone without that change the
    // cases below would pass even for plain 24-hour steps, so the test stops here.
    ASSERT_EQ(local(2025, 3, 30).secsTo(local(2025, 3, 31)), 23 * 3600) << "the test expects Europe/Berlin";
    struct Case {
        QDateTime from;
        int days;
        QDateTime to;
    };
    // Adding 48 hours to 29 March would give 01:00 on 31 March, as an hour is skipped on the way.
    // Going back 48 hours from 27 October would also end at 01:00, since 26 October has 25 hours.
    // Both must land on midnight.
    const Case cases[] = {
        {local(2025, 3, 29), 2, local(2025, 3, 31)},   // over the spring change
        {local(2025, 10, 27), -2, local(2025, 10, 25)},  // back over the autumn change
        {local(2025, 1, 31), 1, local(2025, 2, 1)},    // month end
        {local(2024, 3, 1), -1, local(2024, 2, 29)},   // leap day
        {local(2024, 12, 31), 1, local(2025, 1, 1)},   // year end
        {utc(2025, 3, 30), 1, utc(2025, 3, 31)},
        {QDateTime(QDate(2025, 3, 30), QTime(17, 45), Qt::UTC), 0, utc(2025, 3, 30)},  // the time is dropped
    };
    for (const Case& c : cases) {
        const QDateTime result = deskAddDays(c.from, c.days);
        EXPECT_EQ(result, c.to) << c.from.toString(Qt::ISODate).toStdString() << " + " << c.days;
        EXPECT_EQ(result.time(), QTime(0, 0));
        // QDateTime's == compares moments in time, so a result in another time spec could pass the
        // first check; the spec is compared on its own.
        EXPECT_EQ(result.timeSpec(), c.from.timeSpec());
    }
}

TEST(DayArithmetic, DraggedDatesNeverInvertTheRange) {
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const QDateTime start = local(2025, 3, 28);
    const QDateTime end = local(2025, 4, 2);
    using M = DeskDragMode;
    struct Case {
        M mode;
        int days;
        QDateTime start;
        QDateTime end;
    };
    // Moving shifts both ends and keeps the length. Pulling the start 20 days on would reach 17
    // April, past the end, so it stops at 2 April; the end pulled back 20 days stops at the start
    // in the same way.
    const Case cases[] = {
        {M::move, 3, local(2025, 3, 31), local(2025, 4, 5)},
        {M::move, -28, local(2025, 2, 28), local(2025, 3, 5)},
        {M::start, 2, local(2025, 3, 30), end},
        {M::start, 20, end, end},  // past the end: a one-day bar
        {M::end, -1, start, local(2025, 4, 1)},
        {M::end, -20, start, start},
    };
    for (const Case& c : cases) {
        const auto [s, e] = deskDraggedDates(c.mode, start, end, c.days);
        EXPECT_EQ(s, c.start) << int(c.mode) << " " << c.days;
        EXPECT_EQ(e, c.end) << int(c.mode) << " " << c.days;
    }
    // The distance is divided by the day width and rounded to the nearest day, with halves going
    // away from zero. So -0.5 gives -1, which makes drags to the left and to the right behave
    // alike.
    EXPECT_EQ(deskDragDays(0.4 * 12, 12), 0);
    EXPECT_EQ(deskDragDays(0.5 * 12, 12), 1);
    EXPECT_EQ(deskDragDays(-0.5 * 12, 12), -1);
    EXPECT_EQ(deskDragDays(-1.6 * 12, 12), -2);
    // Counts full 24-hour spans, unlike deskAddDays(), which steps by calendar date: one calendar
    // day apart can be 0 whole days here.
    EXPECT_EQ(deskWholeDays(local(2025, 3, 30), local(2025, 3, 31)), 0);  // 23 hours
    EXPECT_EQ(deskWholeDays(utc(2025, 3, 30), utc(2025, 3, 28)), -2);
}

// Puts one bar in a row of fixed size and stands in for its host: `config` supplies the dates and
// a store that logs to `calls`. The host's dates change when a test calls setConfig() again, not
// through a drop, which lets the tests tell the pending range from the stored one.
class DragBarTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        theme->setReduceMotion(true);
        row = add(new QWidget);
        row->setFixedSize(600, 40);
        face = new QWidget;
        bar = new DeskDragBar(face, row);
    }
    // The origin is 1 March, so day d starts at (d - 1) * dayWidth. The end day belongs to the
    // bar: 5 to 9 is five days.
    DeskDragBar::Config config(int startDay, int endDay, qreal dayWidth = 12) {
        DeskDragBar::Config c;
        c.startDay = utc(2025, 3, startDay);
        c.endDay = utc(2025, 3, endDay);
        c.origin = utc(2025, 3, 1);
        c.dayWidth = dayWidth;
        c.top = 8;
        c.height = 24;
        c.tooltip = QStringLiteral("Website relaunch");
        // co_return makes this a coroutine, so the exception is kept in the returned task and
        // reaches whoever awaits it, not the plain caller. The call is logged before the throw, so
        // a refused store counts in `calls` too.
        c.onChanged = [this](QDateTime s, QDateTime e) -> QCoro::Task<void> {
            calls.append({s, e});
            if (fail) throw RequestException(QStringLiteral("refused"));
            co_return;
        };
        return c;
    }
    // A whole gesture without mouse events. The start at 100 is arbitrary, as the distance from it
    // is what counts. Pending events are run at the end, so that work the drop has queued is done
    // before a test looks at the result.
    void dragBy(qreal dx, DeskDragMode mode = DeskDragMode::move) {
        bar->beginDrag(mode, 100);
        bar->updateDrag(100 + dx);
        bar->endDrag();
        QCoreApplication::processEvents();
    }

    QWidget* row = nullptr;
    QWidget* face = nullptr;
    DeskDragBar* bar = nullptr;
    QList<std::pair<QDateTime, QDateTime>> calls;
    // Read when the store is called, so it can be set at any time before the drop.
    bool fail = false;
};

TEST_F(DragBarTest, GeometryFollowsTheDays) {
    bar->setConfig(config(5, 9));
    show();
    // Day 5 is four days after the origin, so x is 48, and five days of 12 make 60. The widget
    // itself is 2 pixels wider on each side.
    EXPECT_EQ(bar->barRect(), QRectF(4 * 12, 8, 5 * 12, 24));
    EXPECT_EQ(bar->geometry(), QRect(4 * 12 - 2, 8, 5 * 12 + 4, 24));  // room for the handles
    EXPECT_TRUE(bar->hasHandles());
    bar->setConfig(config(5, 5, 3));
    // One day of 3 pixels would be 3 wide and is raised to 6.
    EXPECT_EQ(bar->barRect().width(), 6);  // never narrower than 6
    bar->setConfig(config(5, 5, 12));
    EXPECT_FALSE(bar->hasHandles());  // 12 wide: it can only be moved
}

TEST_F(DragBarTest, DropReportsOnceAndShowsTheRangeDimmed) {
    bar->setConfig(config(5, 9));
    show();
    bar->beginDrag(DeskDragMode::move, 100);
    bar->updateDrag(100 + 2.6 * 12);
    // 2.6 days round to 3, so 5 to 9 is shown as 8 to 12 before the button is released.
    EXPECT_EQ(bar->shownRange(), std::pair(utc(2025, 3, 8), utc(2025, 3, 12)));  // whole days while dragging
    ASSERT_NE(bar->dateChip(), nullptr);
    EXPECT_EQ(bar->chipText(), QStringLiteral("Mar 8 → Mar 12"));
    bar->endDrag();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], std::pair(utc(2025, 3, 8), utc(2025, 3, 12)));
    // The store has succeeded, yet the range stays pending and dimmed: the host still gives the
    // old dates, and the bar would otherwise jump back to them for a moment.
    EXPECT_EQ(bar->pending(), calls[0]);
    EXPECT_EQ(TlLayer::of(face)->opacity(), 0.7);
    EXPECT_EQ(bar->dateChip(), nullptr);
    // The host reflects the stored dates: the pending range goes at once.
    bar->setConfig(config(8, 12));
    EXPECT_EQ(bar->pending(), std::nullopt);
    EXPECT_EQ(TlLayer::of(face)->opacity(), 1);
}

TEST_F(DragBarTest, AStoredRangeSettlesAfterFourSeconds) {
    test::FakeClock clock;
    // Set before the first drop, so that the wait runs on the fake clock and the limit can be
    // tested to the millisecond.
    tlSetClock(window.get(), &clock);
    bar->setConfig(config(5, 9));
    show();
    dragBy(2 * 12);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(bar->isSettling());
    clock.advance(3999);
    EXPECT_NE(bar->pending(), std::nullopt);
    clock.advance(1);
    EXPECT_EQ(bar->pending(), std::nullopt);
    EXPECT_EQ(TlLayer::of(face)->opacity(), 1);
    // A second drop restarts the wait.
    dragBy(12);
    clock.advance(3000);
    dragBy(12);
    clock.advance(3000);
    EXPECT_NE(bar->pending(), std::nullopt);
    // 6000 ms after the first of the two drops the range was still pending, since only 3000 had
    // passed since the second. This step completes that drop's 4000.
    clock.advance(1000);
    EXPECT_EQ(bar->pending(), std::nullopt);
    // The clock is a local of this test and the window belongs to the fixture, which outlives it;
    // the window must not keep a pointer to it.
    tlSetClock(window.get(), nullptr);
}

TEST_F(DragBarTest, SmallOrClampedDragsReportNothing) {
    bar->setConfig(config(5, 9));
    show();
    // Both are less than half a day and round to 0 days, so the store is not called.
    dragBy(0.4 * 12);
    dragBy(-0.4 * 12);
    dragBy(-2 * 12, DeskDragMode::end);  // a real change of the end...
    EXPECT_EQ(calls.size(), 1);
    bar->setConfig(config(9, 9));
    // Day 9 plus 5 would be 14, which is cut back to the end, day 9. The range is unchanged, so
    // nothing is reported although the pointer moved five days.
    dragBy(5 * 12, DeskDragMode::start);  // ...but a start pushed past a one-day end stays put
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(bar->pending(), std::nullopt);
}

TEST_F(DragBarTest, AFailedStoreReturnsToTheHostsDates) {
    fail = true;
    bar->setConfig(config(5, 9));
    show();
    dragBy(-3 * 12, DeskDragMode::start);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], std::pair(utc(2025, 3, 2), utc(2025, 3, 9)));
    EXPECT_EQ(bar->pending(), std::nullopt);
    // Start 2 was reported and refused, so the bar shows the host's 5 to 9 again without waiting
    // for a new config.
    EXPECT_EQ(bar->shownRange(), std::pair(utc(2025, 3, 5), utc(2025, 3, 9)));
}

TEST_F(DragBarTest, WithoutAStoreTheBarOnlyTaps) {
    DeskDragBar::Config c = config(5, 9);
    c.onChanged = nullptr;
    int opened = 0;
    // The choice keeps a reference to `opened`, so it may run only while this test does.
    c.menu = {DeskChoice{QStringLiteral("Open"), false, [&] { ++opened; }}};
    bar->setConfig(c);
    show();
    EXPECT_FALSE(bar->hasHandles());
    EXPECT_EQ(bar->toolTip(), "Website relaunch");
    dragBy(3 * 12);
    EXPECT_EQ(bar->mode(), std::nullopt);
    EXPECT_EQ(bar->shownRange(), std::pair(utc(2025, 3, 5), utc(2025, 3, 9)));
    // Press and release at the same point make a tap, which opens the menu here.
    press(bar, QPoint(30, 12));
    release(bar, QPoint(30, 12));
    ASSERT_NE(bar->menu(), nullptr);
    bar->menu()->activate(0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(bar->menu(), nullptr);  // a choice closes the menu
}

TEST_F(DragBarTest, PointerZonesPickTheGesture) {
    bar->setConfig(config(5, 9));
    show();
    // x is in the bar's own coordinates, which include the 2 pixels on each side for the handles.
    // 24 pixels are two days.
    auto dragFrom = [&](int x, int dx) {
        press(bar, QPoint(x, 12));
        move(bar, QPoint(x + dx, 12));
        release(bar, QPoint(x + dx, 12));
        QCoreApplication::processEvents();
    };
    dragFrom(1, 24);  // the left handle
    dragFrom(bar->width() - 2, 24);  // the right handle
    dragFrom(bar->width() / 2, -24);  // the body
    ASSERT_EQ(calls.size(), 3);
    // Each range is worked out from the host's 5 to 9, not from the drop before: the second has
    // start 5, although the first drop had moved it to 7.
    EXPECT_EQ(calls[0], std::pair(utc(2025, 3, 7), utc(2025, 3, 9)));
    EXPECT_EQ(calls[1], std::pair(utc(2025, 3, 5), utc(2025, 3, 11)));
    EXPECT_EQ(calls[2], std::pair(utc(2025, 3, 3), utc(2025, 3, 7)));
}

TEST_F(DragBarTest, KeyboardMovesByOneDay) {
    bar->setConfig(config(5, 9));
    show();
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key_Right);
    QCoreApplication::processEvents();
    // Shift moves the end alone. The bar shows 6 to 10 after the first key, so the end goes from
    // 10 to 9 and the start stays at 6.
    QTest::keyClick(bar, Qt::Key_Left, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], std::pair(utc(2025, 3, 6), utc(2025, 3, 10)));
    EXPECT_EQ(calls[1], std::pair(utc(2025, 3, 6), utc(2025, 3, 9)));  // builds on the range shown
}

TEST(TimeScale, MonthSegmentsAreCutAtTheEdges) {
    // 60 days from 15 March are 17 in March, 30 in April and 13 in May. At 3 pixels a day that
    // makes widths of 51, 90 and 39.
    const QList<DeskScaleCell> cells = deskTimeScaleCells(utc(2025, 3, 15), 60, DeskTimeZoom::months, QLocale("en"));
    // Upper: March (cut), April, May (cut); lower: the same months by name.
    ASSERT_EQ(cells.size(), 6);
    // The cells of the upper row come first, at y 0, and then those of the lower row at y 26.
    EXPECT_EQ(cells[0], (DeskScaleCell{QRectF(0, 0, 51, 26), "Mar 2025", DeskScaleCell::header, false}));
    EXPECT_EQ(cells[1].rect, QRectF(51, 0, 90, 26));
    EXPECT_EQ(cells[2].rect, QRectF(141, 0, 39, 26));  // 13 days of May up to the end
    EXPECT_EQ(cells[3], (DeskScaleCell{QRectF(0, 26, 51, 26), "Mar", DeskScaleCell::plain, false}));
}

TEST(TimeScale, EachZoomHasItsRows) {
    const QList<DeskScaleCell> years = deskTimeScaleCells(utc(2024, 6, 1), 800, DeskTimeZoom::years, QLocale("en"));
    // 214 days are left in 2024 from 1 June, 2025 has 365, and the remaining 221 fall in 2026.
    ASSERT_EQ(years.size(), 3);  // 2024, 2025, 2026 and nothing below
    EXPECT_EQ(years[1].text, "2025");
    // 0.36 has no exact binary value, so the width, about 131.4, is compared with a tolerance.
    EXPECT_NEAR(years[1].rect.width(), 365 * 0.36, 1e-9);

    const QList<DeskScaleCell> quarters = deskTimeScaleCells(utc(2025, 1, 1), 59, DeskTimeZoom::quarters, QLocale("en"));
    ASSERT_EQ(quarters.size(), 4);
    // The 59 days are January and February, one cell for each in both rows. February starts after
    // 31 days of 1.5 pixels, at 46.5, and is 42 wide.
    EXPECT_EQ(quarters[1].rect, QRectF(31 * 1.5, 0, 28 * 1.5, 26));
    EXPECT_EQ(quarters[3].text, "Feb");

    const QList<DeskScaleCell> weeks = deskTimeScaleCells(utc(2025, 3, 28), 4, DeskTimeZoom::weeks, QLocale("en"));
    // Friday 28 to Monday 31 March: one upper cell, as all four days share a month, and one cell
    // for each day below it.
    ASSERT_EQ(weeks.size(), 1 + 4);
    EXPECT_EQ(weeks[1], (DeskScaleCell{QRectF(0, 26, 34, 26), "28", DeskScaleCell::plain, true}));
    EXPECT_EQ(weeks[2].kind, DeskScaleCell::weekend);  // Saturday
    EXPECT_EQ(weeks[3].kind, DeskScaleCell::weekend);
    EXPECT_EQ(weeks[4].text, "31");

    // A range of no days gives an empty list, not cells of zero width.
    EXPECT_TRUE(deskTimeScaleCells(utc(2025, 3, 1), 0, DeskTimeZoom::days, QLocale("en")).isEmpty());
    EXPECT_EQ(deskZoomDayWidth(DeskTimeZoom::days), 40);
    EXPECT_EQ(deskZoomDaysAfter(DeskTimeZoom::years), 3650);
}

}  // namespace
}  // namespace tallowen
