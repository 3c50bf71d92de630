// The kit's date-range picker: picking a range by keyboard and pointer, the bounds, the months, and
// its texts following the window's language.
#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_icon_button.h"
#include "l10n/localization_scope.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using test::KitTest;

class DateRangePickerTest : public KitTest {
protected:
    TlDateRangePicker* picker(const QDate& first, const QDate& last, std::optional<QDate> start = {},
                              std::optional<QDate> end = {}) {
        auto* p = add(new TlDateRangePicker(first, last, start, end));
        show();
        settle();
        return p;
    }
    static void key(TlDateRangePicker* p, Qt::Key k) { QTest::keyClick(p->grid(), k); }
};

TEST_F(DateRangePickerTest, SecondPickEndsTheRangeAndAnEarlierDayStartsAgain) {
    TlDateRangePicker* p = picker(QDate(2000, 1, 1), QDate(2100, 1, 1), QDate(2025, 3, 10));
    EXPECT_EQ(p->grid()->focusDay(), QDate(2025, 3, 10));
    EXPECT_FALSE(p->saveButton()->isEnabled());  // a start alone cannot be saved

    p->pick(QDate(2025, 3, 4));  // before the start: a new start
    EXPECT_EQ(p->start(), QDate(2025, 3, 4));
    EXPECT_EQ(p->end(), std::nullopt);
    p->pick(QDate(2025, 3, 4));  // the same day again: a one-day range
    EXPECT_EQ(p->end(), QDate(2025, 3, 4));
    EXPECT_TRUE(p->saveButton()->isEnabled());
    p->pick(QDate(2025, 3, 20));  // after a whole range: starts again
    EXPECT_EQ(p->start(), QDate(2025, 3, 20));
    EXPECT_EQ(p->end(), std::nullopt);

    // By pointer: a click on a day's cell picks it.
    const QRectF cell = p->grid()->cellRect(QDate(2025, 3, 25));
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(p->grid(), Qt::LeftButton, {}, cell.center().toPoint());
    EXPECT_EQ(p->end(), QDate(2025, 3, 25));

    QSignalSpy accepted(p, &TlDateRangePicker::accepted);
    p->saveButton()->click();
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.first().at(0).toDate(), QDate(2025, 3, 20));
    EXPECT_EQ(accepted.first().at(1).toDate(), QDate(2025, 3, 25));
}

// Without a start the picker opens on today of the window's clock, which it only finds once it stands in the
// window (it is made before it joins it); the day it marks as today is the same.
TEST_F(DateRangePickerTest, WithoutAStartItOpensOnTodayOfTheWindowsClock) {
    test::FakeClock clock(QDateTime(QDate(2031, 6, 15), QTime(9, 0), QTimeZone::utc()));
    tlSetClock(window.get(), &clock);
    TlDateRangePicker* p = picker(QDate(2000, 1, 1), QDate(2100, 1, 1));
    EXPECT_EQ(p->grid()->focusDay(), QDate(2031, 6, 15));
    EXPECT_EQ(p->grid()->month(), QDate(2031, 6, 1));
    // A start given opens on the start, whatever the clock says.
    TlDateRangePicker* started = picker(QDate(2000, 1, 1), QDate(2100, 1, 1), QDate(2025, 3, 10));
    EXPECT_EQ(started->grid()->focusDay(), QDate(2025, 3, 10));
    tlSetClock(window.get(), nullptr);
}

TEST_F(DateRangePickerTest, KeysMoveByDayWeekAndMonthWithinTheBounds) {
    TlDateRangePicker* p = picker(QDate(2025, 1, 15), QDate(2025, 3, 10), QDate(2025, 1, 31));
    TlMonthGrid* grid = p->grid();
    struct Step {
        Qt::Key key;
        QDate focus;
    };
    const Step steps[] = {
        {Qt::Key_Right, QDate(2025, 2, 1)},     // across the month's end: the grid turns the page
        {Qt::Key_Down, QDate(2025, 2, 8)},      // a week
        {Qt::Key_PageDown, QDate(2025, 3, 8)},  // a month
        {Qt::Key_Down, QDate(2025, 3, 10)},     // stops at the last day
        {Qt::Key_PageUp, QDate(2025, 2, 10)},
        {Qt::Key_PageUp, QDate(2025, 1, 15)},   // stops at the first day
        {Qt::Key_Up, QDate(2025, 1, 15)},
    };
    for (const Step& step : steps) {
        key(p, step.key);
        EXPECT_EQ(grid->focusDay(), step.focus) << int(step.key);
        EXPECT_EQ(grid->month(), QDate(step.focus.year(), step.focus.month(), 1));
    }
    // Days outside the bounds cannot be clicked; the month buttons stop at the bounds' months.
    EXPECT_EQ(grid->dayAt(grid->cellRect(QDate(2025, 1, 14)).center().toPoint()), std::nullopt);
    EXPECT_FALSE(p->findChildren<TlIconButton*>().first()->isEnabled());

    // Space picks the focused day, Return the next one.
    key(p, Qt::Key_Space);
    key(p, Qt::Key_End);
    key(p, Qt::Key_Return);
    EXPECT_EQ(p->start(), QDate(2025, 1, 15));
    ASSERT_TRUE(p->end().has_value());
    EXPECT_GT(*p->end(), QDate(2025, 1, 15));
    EXPECT_LE(p->start()->daysTo(*p->end()), 6);
}

TEST_F(DateRangePickerTest, TextsFollowTheWindowsLanguage) {
    auto* scope = new LocalizationScope(QLocale("en"), window.get());
    TlDateRangePicker* p = picker(QDate(2000, 1, 1), QDate(2100, 1, 1), QDate(2025, 3, 5), QDate(2025, 3, 19));
    const QList<TlIconButton*> months = p->findChildren<TlIconButton*>();
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0]->accessibleName(), "Previous month");
    EXPECT_EQ(months[1]->accessibleName(), "Next month");
    EXPECT_EQ(p->saveButton()->text(), "Save");
    scope->setLocale(QLocale("de"));
    EXPECT_EQ(months[0]->accessibleName(), "Vorheriger Monat");
    EXPECT_EQ(months[1]->toolTip(), "Nächster Monat");
    EXPECT_EQ(p->cancelButton()->text(), "Abbrechen");
}

}  // namespace
}  // namespace tallowen
