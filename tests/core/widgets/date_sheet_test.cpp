// The date sheet and its month calendar: the grid of a month by locale, the marks of today, the selected
// and past days, paging and keyboard moves, and what the sheet closes with (Save, Clear, dismissal).
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <time.h>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/localization_scope.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// Sets the process time zone for one test.
class DateSheetZone {
public:
    explicit DateSheetZone(const char* zone) : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~DateSheetZone() {
        if (had_) qputenv("TZ", previous_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

// A themed window in a language, holding what a test puts in it.
struct DateSheetWindow {
    explicit DateSheetWindow(const char* locale = "en") {
        new TlTheme(&window);
        new LocalizationScope(QLocale(QString::fromLatin1(locale)), &window);
        column = new QVBoxLayout(&window);
        window.resize(560, 820);
    }
    template <class W>
    W* add(W* widget) {
        column->addWidget(widget);
        window.show();
        return widget;
    }
    QWidget window;
    QVBoxLayout* column;
};

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

TEST(DateSheetCalendar, MonthGridFollowsTheLocaleWeekAndTheMonthLength) {
    struct Case {
        const char* locale;
        QDate month;
        int leading;
        int days;
        QString firstWeekday;
    };
    const Case cases[] = {
        {"en", QDate(2026, 2, 1), 0, 28, QStringLiteral("S")},  // starts on a Sunday
        {"de", QDate(2026, 2, 1), 6, 28, QStringLiteral("M")},  // the same Sunday, weeks from Monday
        {"sq", QDate(2026, 2, 1), 6, 28, QString()},
        {"en", QDate(2024, 2, 1), 4, 29, QStringLiteral("S")},  // a Thursday, leap year
        {"de", QDate(2024, 2, 1), 3, 29, QStringLiteral("M")},
        {"de", QDate(2026, 6, 1), 0, 30, QStringLiteral("M")},  // a Monday
        {"en", QDate(2026, 12, 1), 2, 31, QStringLiteral("S")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.month.toString(Qt::ISODate).toStdString());
        DateSheetWindow w(c.locale);
        auto* calendar = w.add(new TlMonthCalendar(c.month, at(2026, 12, 16), std::nullopt, {}, {}));
        EXPECT_EQ(calendar->leadingBlanks(), c.leading);
        EXPECT_EQ(calendar->days().size(), c.days);
        EXPECT_EQ(calendar->weekdayNames().size(), 7);
        if (!c.firstWeekday.isEmpty()) {
            EXPECT_EQ(calendar->weekdayNames().first(), c.firstWeekday);
        }
        // Day 1 sits in the column after the blanks; every cell is 1.05 times as wide as high.
        const QRect first = calendar->dayCell(1)->geometry();
        const QRect eighth = calendar->dayCell(8)->geometry();
        EXPECT_NEAR(first.y(), eighth.y() - first.height() - 4, 1);
        EXPECT_NEAR(double(first.width()) / first.height(), 1.05, 0.05);
    }
    // The leap-year rule and the year's turn.
    EXPECT_EQ(monthLength(1900, 2), 28);
    EXPECT_EQ(monthLength(2000, 2), 29);
    EXPECT_EQ(monthLength(2023, 2), 28);
    EXPECT_EQ(monthLength(2024, 4), 30);
    EXPECT_EQ(pagedMonth(QDate(2026, 1, 1), -1), QDate(2025, 12, 1));
    EXPECT_EQ(pagedMonth(QDate(2026, 12, 1), 1), QDate(2027, 1, 1));
}

TEST(DateSheetCalendar, MarksTodayTheSelectedDayAndPastDays) {
    DateSheetWindow w;
    auto* calendar = w.add(new TlMonthCalendar(QDate(2026, 12, 1), at(2026, 12, 16), at(2026, 12, 20), {}, {}));
    EXPECT_EQ(calendar->dayCell(16)->flags(), (CalendarDayFlags{.today = true}));
    EXPECT_EQ(calendar->dayCell(20)->flags(), (CalendarDayFlags{.selected = true}));
    EXPECT_EQ(calendar->dayCell(15)->flags(), (CalendarDayFlags{.past = true}));
    EXPECT_EQ(calendar->dayCell(17)->flags(), CalendarDayFlags{});
    EXPECT_EQ(calendar->titleLabel()->text(), QStringLiteral("December 2026"));

    // Selected wins over today; its look is the filled one, today's a ring in the accent.
    const TlColors& c = TlTheme::of(calendar).colors();
    const TlCalendarDay* day = calendar->dayCell(16);
    EXPECT_EQ(day->lookFor({.today = true, .selected = true}).fill, c.primary);
    EXPECT_EQ(day->lookFor({.today = true, .selected = true}).number, QColor(Qt::white));
    EXPECT_EQ(day->lookFor({.today = true}).ring, c.primary);
    EXPECT_EQ(day->lookFor({.today = true}).number, c.primaryText);
    EXPECT_EQ(day->lookFor({.past = true}).number, c.text3);
    EXPECT_EQ(day->lookFor({.past = true}).weight, 500);

    calendar->setSelected(at(2026, 12, 16));
    EXPECT_TRUE(calendar->dayCell(16)->flags().selected);
    EXPECT_FALSE(calendar->dayCell(20)->flags().selected);
    QAccessible::State state;
    calendar->dayCell(16)->accessibleState(state);
    EXPECT_TRUE(state.selected);
    EXPECT_EQ(calendar->dayCell(16)->accessibleNameText(), QLocale(QStringLiteral("en")).toString(QDate(2026, 12, 16), QLocale::LongFormat));
}

TEST(DateSheetCalendar, KeysMoveTheFocusedDayAcrossWeeksAndMonths) {
    DateSheetWindow w("de");
    QDate shown;
    TlMonthCalendar* calendar = nullptr;
    calendar = w.add(new TlMonthCalendar(QDate(2026, 12, 1), at(2026, 12, 16), std::nullopt,
                                         [&](const QDate& month) {
                                             shown = month;
                                             calendar->setMonth(month);
                                         },
                                         {}));
    EXPECT_EQ(calendar->tabDay()->day().date(), QDate(2026, 12, 16));  // today, with nothing selected
    const auto press = [&](int key) { QTest::keyClick(calendar->tabDay(), Qt::Key(key)); };
    const std::pair<int, QDate> moves[] = {
        {Qt::Key_Right, QDate(2026, 12, 17)},  {Qt::Key_Down, QDate(2026, 12, 24)},
        {Qt::Key_Home, QDate(2026, 12, 21)},   // Monday, the German week's first day
        {Qt::Key_End, QDate(2026, 12, 27)},    {Qt::Key_Down, QDate(2027, 1, 3)},
        {Qt::Key_PageUp, QDate(2026, 12, 3)},  {Qt::Key_Up, QDate(2026, 11, 26)},
        {Qt::Key_Left, QDate(2026, 11, 25)},
    };
    for (const auto& [key, expected] : moves) {
        press(key);
        SCOPED_TRACE(expected.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(calendar->tabDay()->day().date(), expected);
        EXPECT_EQ(calendar->month(), QDate(expected.year(), expected.month(), 1));
        // Tab reaches that day only.
        for (TlCalendarDay* day : calendar->days())
            EXPECT_EQ(day->focusPolicy() == Qt::StrongFocus, day == calendar->tabDay());
    }
    EXPECT_EQ(shown, QDate(2026, 11, 1));  // the owner was asked to page

    // The buttons page by one month and report it.
    calendar->previousButton()->click();
    EXPECT_EQ(shown, QDate(2026, 10, 1));
    calendar->nextButton()->click();
    EXPECT_EQ(shown, QDate(2026, 11, 1));
}

TEST(DateSheet, OpensEmptyWithoutADate) {
    DateSheetWindow w;
    auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), std::nullopt, at(2026, 12, 16, 15, 30)));
    EXPECT_EQ(sheet->clearButton(), nullptr);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->saveButton()->text(), QStringLiteral("Save"));
    for (TlChip* chip : sheet->presetChips()) EXPECT_FALSE(chip->isSelected());
    EXPECT_EQ(sheet->calendar()->month(), QDate(2026, 12, 1));
    EXPECT_EQ(sheet->referenceDay(), at(2026, 12, 16));
}

TEST(DateSheet, PresetsAndDaysPickWithoutClosing) {
    DateSheetWindow w;
    auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), std::nullopt, at(2026, 12, 28, 9)));
    int finished = 0;
    QObject::connect(sheet, &DateSheet::finished, [&] { ++finished; });
    ASSERT_EQ(sheet->presetChips().size(), 3);
    EXPECT_EQ(sheet->presetChips().at(2)->text(), QStringLiteral("Next week"));

    // A week from the 28th lies in January: the grid turns to it and the chip shows selected.
    sheet->presetChips().at(2)->click();
    EXPECT_EQ(sheet->picked(), at(2027, 1, 4));
    EXPECT_EQ(sheet->calendar()->month(), QDate(2027, 1, 1));
    EXPECT_TRUE(sheet->presetChips().at(2)->isSelected());
    EXPECT_TRUE(sheet->calendar()->dayCell(4)->flags().selected);
    EXPECT_EQ(sheet->saveButton()->text(), QStringLiteral("Set Mon, Jan 4"));

    // A past day is dimmed and still picked.
    sheet->calendar()->previousButton()->click();
    EXPECT_EQ(sheet->month(), QDate(2026, 12, 1));
    ASSERT_TRUE(sheet->calendar()->dayCell(2)->flags().past);
    sheet->calendar()->dayCell(2)->click();
    EXPECT_EQ(sheet->picked(), at(2026, 12, 2));
    for (TlChip* chip : sheet->presetChips()) EXPECT_FALSE(chip->isSelected());
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(finished, 0);

    DateSheetResult result;
    QObject::connect(sheet, &DateSheet::finished, [&](const DateSheetResult& r) { result = r; });
    sheet->saveButton()->click();
    EXPECT_EQ(result, (DateSheetResult{at(2026, 12, 2)}));
}

TEST(DateSheet, StartsOnTheLocalDayOfAUtcInstant) {
    DateSheetZone zone("America/New_York");
    DateSheetWindow w;
    const QDateTime utc = QDateTime::fromString(QStringLiteral("2026-03-01T02:30:00Z"), Qt::ISODate);  // 21:30 on 28 February in New York
    auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), utc, at(2026, 3, 10, 12)));
    EXPECT_EQ(sheet->picked(), at(2026, 2, 28));
    EXPECT_EQ(sheet->calendar()->month(), QDate(2026, 2, 1));
    EXPECT_TRUE(sheet->calendar()->dayCell(28)->flags().selected);
    ASSERT_NE(sheet->clearButton(), nullptr);
}

TEST(DateSheet, TomorrowIsTheNextDayAlsoWhenTheClocksChange) {
    DateSheetZone zone("Europe/Berlin");
    // 25 October 2026 has 25 hours in Berlin, 29 March 2026 only 23.
    for (const QDate& day : {QDate(2026, 10, 25), QDate(2026, 3, 29)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        DateSheetWindow w;
        auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), std::nullopt, QDateTime(day, QTime(10, 0))));
        sheet->presetChips().at(1)->click();
        EXPECT_EQ(sheet->picked(), QDateTime(day.addDays(1), QTime(0, 0)));
        EXPECT_TRUE(sheet->calendar()->dayCell(day.addDays(1).day())->flags().selected);
        sheet->presetChips().at(2)->click();
        EXPECT_EQ(sheet->picked(), QDateTime(day.addDays(7), QTime(0, 0)));
    }
}

TEST(DateSheet, ClearSaveAndDismissCloseWithTheirResults) {
    DateSheetWindow w;
    const QDateTime now = at(2026, 12, 16, 15, 30);
    // The sheet of the open overlay (closed ones may still be fading out).
    const auto sheetOf = [&]() -> DateSheet* {
        for (DateSheet* sheet : w.window.findChildren<DateSheet*>()) {
            TlOverlayRoute* route = TlOverlayRoute::of(sheet);
            if (route && !route->isClosing()) return sheet;
        }
        return nullptr;
    };

    // Clear: a record without a date.
    auto cleared = showDateSheet(&w.window, at(2026, 12, 20, 9), now, QStringLiteral("Due date"));
    ASSERT_NE(sheetOf(), nullptr);
    ASSERT_NE(sheetOf()->clearButton(), nullptr);
    sheetOf()->clearButton()->click();
    EXPECT_EQ(test::waitFor(std::move(cleared)), std::optional<DateSheetResult>(DateSheetResult{}));

    // Save: the picked day.
    auto saved = showDateSheet(&w.window, std::nullopt, now, QStringLiteral("Start date"));
    ASSERT_NE(sheetOf(), nullptr);
    sheetOf()->calendar()->dayCell(18)->click();
    sheetOf()->saveButton()->click();
    EXPECT_EQ(test::waitFor(std::move(saved)), std::optional<DateSheetResult>(DateSheetResult{at(2026, 12, 18)}));

    // Dismissal after a pick: nothing.
    auto dismissed = showDateSheet(&w.window, at(2026, 12, 20, 9), now, QStringLiteral("Due date"));
    ASSERT_NE(sheetOf(), nullptr);
    sheetOf()->calendar()->dayCell(24)->click();
    TlOverlayRoute::of(sheetOf())->close();
    EXPECT_EQ(test::waitFor(std::move(dismissed)), std::nullopt);
}

// Bounds of a due date: 1 January of last year to 1 January five years ahead.
TEST(DateSheet, OffersOnlyTheDaysWithinItsBounds) {
    DateSheetWindow w;
    const DateSheetBounds bounds{QDate(2025, 1, 1), QDate(2031, 1, 1)};
    auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), std::nullopt, at(2031, 1, 1, 9), bounds));
    TlMonthCalendar* calendar = sheet->calendar();
    EXPECT_EQ(calendar->month(), QDate(2031, 1, 1));
    EXPECT_TRUE(calendar->dayCell(1)->isEnabled());
    EXPECT_FALSE(calendar->dayCell(2)->isEnabled());
    EXPECT_FALSE(calendar->nextButton()->isEnabled());  // no month beyond the last day's
    EXPECT_TRUE(calendar->previousButton()->isEnabled());
    // Today is the last day: tomorrow and next week lie beyond it.
    EXPECT_FALSE(sheet->presetChips().at(0)->isHidden());
    EXPECT_TRUE(sheet->presetChips().at(1)->isHidden());
    EXPECT_TRUE(sheet->presetChips().at(2)->isHidden());
    sheet->pick(at(2031, 1, 2));
    EXPECT_EQ(sheet->picked(), std::nullopt);
    // The keys stop at the last day.
    QTest::keyClick(calendar->tabDay(), Qt::Key_Right);
    EXPECT_EQ(calendar->tabDay()->day().date(), QDate(2031, 1, 1));
    EXPECT_EQ(calendar->month(), QDate(2031, 1, 1));
}

// A stored date before the first day opens the first day's month, and stays the sheet's date (Save keeps
// it) until another day is picked.
TEST(DateSheet, AStoredDateOutsideTheBoundsOpensTheNearestMonthAndStays) {
    DateSheetWindow w;
    const DateSheetBounds bounds{QDate(2025, 1, 1), QDate(2031, 1, 1)};
    auto* sheet = w.add(new DateSheet(QStringLiteral("Due date"), at(2023, 6, 10), at(2026, 5, 4, 9), bounds));
    EXPECT_EQ(sheet->calendar()->month(), QDate(2025, 1, 1));
    EXPECT_EQ(sheet->picked(), at(2023, 6, 10));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(sheet->calendar()->previousButton()->isEnabled());
    EXPECT_EQ(sheet->calendar()->tabDay()->day().date(), QDate(2025, 1, 1));
    DateSheetResult result;
    QObject::connect(sheet, &DateSheet::finished, [&](const DateSheetResult& r) { result = r; });
    sheet->saveButton()->click();
    EXPECT_EQ(result, (DateSheetResult{at(2023, 6, 10)}));

    auto* later = w.add(new DateSheet(QStringLiteral("Due date"), at(2040, 2, 3), at(2026, 5, 4, 9), bounds));
    EXPECT_EQ(later->calendar()->month(), QDate(2031, 1, 1));
    later->calendar()->dayCell(1)->click();
    EXPECT_EQ(later->picked(), at(2031, 1, 1));
}

}  // namespace
}  // namespace tallowen
