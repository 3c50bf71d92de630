// The calendar and to-do pages against the stand-in's demo team, rendered to PNG: the calendar's week,
// month and year, the time-off dialog for oneself and for a member (its rounded corners), a day cell reached
// by keyboard, the due moments of a member's own calendar, and the to-do page's week and year.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/state/clock_provider.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/todo/desk_todo_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/calendar/application/calendar_state.h"
#include "features/todo/application/todo_controllers.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class CalendarStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme, const QString& locale) {
        return startScreen({.location = location, .theme = theme, .locale = locale});
    }
};

TEST_F(CalendarStandin, WeekMonthAndYearInBothThemes) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(QStringLiteral("/home/calendar"), theme, QStringLiteral("de"));
        auto* page = session->window()->findChild<DeskCalendarPage*>();
        ASSERT_NE(page, nullptr);
        CalendarController& calendar = session->container().notifier(calendarStateProvider);
        for (CalendarView view : {CalendarView::week, CalendarView::month, CalendarView::year}) {
            calendar.setView(view);
            session->settle();
            const QString name = view == CalendarView::week ? "week" : view == CalendarView::month ? "month" : "year";
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("calendar-%1-%2-de.png").arg(name, theme))));
        }
        // Alt+Right in the year view moves to the next year.
        const int year = calendar.state().cursor().date().year();
        QTest::keyClick(page, Qt::Key_Right, Qt::AltModifier);
        session->settle();
        EXPECT_EQ(calendar.state().cursor().date().year(), year + 1);
        EXPECT_TRUE(page->title()->text().contains(QString::number(year + 1)));
    }
}

TEST_F(CalendarStandin, TimeOffDialogForOneselfAndForAMember) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(QStringLiteral("/home/calendar"), theme, QStringLiteral("sq"));
        auto* page = session->window()->findChild<DeskCalendarPage*>();
        ASSERT_NE(page, nullptr);
        TlOverlayRoute* own = showTimeOffDialog(page, session->container());
        session->settle();
        const QImage shown = session->render();
        EXPECT_TRUE(shown.save(screenFile(QStringLiteral("timeoff-own-%1-sq.png").arg(theme))));
        // The card's corners are rounded: its very corner shows the scrim, a little further in the card.
        QWidget* card = own->body();
        ASSERT_NE(card, nullptr);
        const QPoint corner = card->mapTo(session->window(), QPoint(0, 0));
        const QColor surface = TlTheme::of(card).colors().surface;
        EXPECT_NE(shown.pixelColor(corner + QPoint(1, 1)), surface);
        EXPECT_EQ(shown.pixelColor(corner + QPoint(18, 18)), surface);
        own->close();
        session->settle();
        TlOverlayRoute* member =
            showTimeOffDialog(page, session->container(), std::nullopt, TimeOffMember{"088b6f11-a944-41ea-a361-b3331b076a91", "Ben Okafor"});
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("timeoff-member-%1-sq.png").arg(theme))));
        member->close();
        session->settle();
    }
}

// A week day with more chips than its cell can hold lists them in a scrolling list: none is cut off.
TEST_F(CalendarStandin, AWeekDayWithMoreChipsThanFitScrollsThem) {
    // Dritan's week holds days of several tasks.
    auto session = startScreen({.location = QStringLiteral("/home/calendar"), .user = QStringLiteral("member"),
                                .size = QSize(1400, 380)});
    auto* page = session->window()->findChild<DeskCalendarPage*>();
    ASSERT_NE(page, nullptr);
    session->container().notifier(calendarStateProvider).setView(CalendarView::week);
    session->settle();
    int crowded = 0;
    for (QWidget* cell : page->findChildren<QWidget*>()) {
        if (!cell->objectName().startsWith(QStringLiteral("day:")) || !cell->isVisible()) continue;
        auto* list = cell->findChild<QScrollArea*>();
        ASSERT_NE(list, nullptr) << cell->objectName().toStdString();
        EXPECT_LE(list->geometry().bottom(), cell->rect().bottom()) << cell->objectName().toStdString();
        const QList<QWidget*> chips = list->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (chips.isEmpty() || list->widget()->sizeHint().height() <= list->viewport()->height()) continue;
        ++crowded;
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
        list->ensureWidgetVisible(chips.last(), 0, 0);
        const QRect shown = QRect(chips.last()->mapTo(list->viewport(), QPoint(0, 0)), chips.last()->size());
        EXPECT_TRUE(list->viewport()->rect().contains(shown)) << cell->objectName().toStdString();
    }
    EXPECT_GT(crowded, 0) << "the window is low enough for a day's chips to need more room";
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("calendar-week-crowded-member-light-en.png"))));
}

// A day cell takes the focus from the keyboard, shows its mark and adds a task on Return; a task due at
// 23:30 UTC sits on the local day of that moment, and an undated one on none.
TEST_F(CalendarStandin, DayCellsByKeyboardAndDueMomentsOnTheirLocalDay) {
    auto session = startScreen({.location = QStringLiteral("/home/calendar"),
                                .user = QStringLiteral("cal@calendar.tallowen.test"),
                                .theme = QStringLiteral("dark"),
                                .locale = QStringLiteral("de")});
    auto* page = session->window()->findChild<DeskCalendarPage*>();
    ASSERT_NE(page, nullptr);
    session->container().notifier(calendarStateProvider).setView(CalendarView::month);
    session->settle();

    const QDate utcToday = session->container().read(clockProvider)->now().toUTC().date();
    const QDate dawn = QDateTime(utcToday.addDays(3), QTime(23, 30), Qt::UTC).toLocalTime().date();
    const auto chipsOf = [page](QDate day) {
        QStringList names;
        if (QWidget* cell = page->findChild<QWidget*>(QStringLiteral("day:") + day.toString(Qt::ISODate))) {
            for (const QWidget* chip : cell->findChildren<QWidget*>()) names << chip->accessibleName();
        }
        return names;
    };
    EXPECT_TRUE(chipsOf(dawn).contains(QStringLiteral("Walk the quay at dawn")));
    // East of UTC the moment is on the next local day, and only there.
    if (dawn != utcToday.addDays(3)) {
        EXPECT_FALSE(chipsOf(utcToday.addDays(3)).contains(QStringLiteral("Walk the quay at dawn")));
    }
    for (QDate day = dawn.addDays(-20); day <= dawn.addDays(20); day = day.addDays(1))
        EXPECT_FALSE(chipsOf(day).contains(QStringLiteral("Collect the parking permits")));

    QWidget* cell = page->findChild<QWidget*>(QStringLiteral("day:") + utcToday.toString(Qt::ISODate));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->focusPolicy() & Qt::TabFocus);
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    cell->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cell, Qt::Key_Tab);
    QTest::keyClick(cell->window()->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    session->settle();
    EXPECT_EQ(QApplication::focusWidget(), cell);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("calendar-day-focus-dark-de.png"))));
    QTest::keyClick(cell, Qt::Key_Return);
    session->settle();
    TlOverlayRoute* sheet = session->window()->findChild<TlOverlayRoute*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("calendar-day-quick-add-dark-de.png"))));
}

TEST_F(CalendarStandin, TodoWeekAndYear) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(QStringLiteral("/home/todo"), theme, QStringLiteral("sq"));
        auto* page = session->window()->findChild<DeskTodoPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("todo-week-%1-sq.png").arg(theme))));
        page->setPeriod(TodoPeriod::year);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("todo-year-%1-sq.png").arg(theme))));
    }
}

// By keyboard alone: Tab goes through the periods, the field and the rows in reading order (the list itself
// is no stop), ticking a to-do or opening a month keeps the focus on the same control, which stays, and
// a renewal that brings the same to-dos leaves the list alone.
TEST_F(CalendarStandin, TodoByKeyboard) {
    auto session = start(QStringLiteral("/home/todo"), QStringLiteral("light"), QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskTodoPage*>();
    ASSERT_NE(page, nullptr);
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    const QList<QAbstractButton*> periods = page->findChild<DeskSegmented*>()->segments();
    ASSERT_EQ(periods.size(), 4);
    periods.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walk;
    for (int i = 0; i < 4 + 1 + 4; ++i) {
        walk << QApplication::focusWidget();
        QTest::keyClick(walk.last(), Qt::Key_Tab);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(walk.at(i), periods.at(i)) << i;
    EXPECT_EQ(walk.at(4), page->addField()->lineEdit());
    const auto rowOf = [](QWidget* w) { return w && w->parentWidget() ? w->parentWidget()->objectName() : QString(); };
    for (int i = 5; i < walk.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rowOf(walk.at(i)).startsWith(QLatin1String("todo:")));
        EXPECT_FALSE(walk.at(i)->accessibleName().isEmpty());
        EXPECT_FALSE(walk.at(i)->accessibleDescription().isEmpty());  // the to-do it acts on
    }

    // Space on the second row's tick: the row stays, ticked, and its tick keeps the focus.
    QWidget* tick = walk.at(7);
    const QString row = rowOf(tick);
    const QString before = tick->accessibleName();
    tick->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tick, Qt::Key_Space);
    session->settle();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, tick);
    EXPECT_EQ(rowOf(focused), row);
    EXPECT_NE(focused->accessibleName(), before);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("todo-tick-focus-light-de.png"))));

    // The minute's renewal brings the same to-dos: the list on screen stays (nothing is made or painted anew).
    QWidget* list = page->panelContent();
    session->container().invalidate(*todoPeriodProvider(page->period()));
    session->settle();
    EXPECT_EQ(page->panelContent(), list);
    EXPECT_EQ(QApplication::focusWidget(), focused);

    // In the year view Return on a month opens it, and the month keeps the focus.
    page->setPeriod(TodoPeriod::year);
    session->settle();
    QList<QWidget*> months;
    for (QWidget* w : page->panelContent()->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("month:"))) months << w;
    ASSERT_FALSE(months.isEmpty());
    const QString month = months.last()->objectName();
    months.last()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(months.last(), Qt::Key_Return);
    session->settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), month);
}

}  // namespace
}  // namespace tallowen
