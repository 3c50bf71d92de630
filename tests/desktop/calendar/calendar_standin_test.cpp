// The calendar and to-do pages against the stand-in's demo team, rendered to PNG: the calendar's week,
// month and year, the time-off dialog for oneself and for a member, and the to-do page's week and year.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/pages/calendar/desk_time_off_dialog.h"
#include "desktop/pages/todo/desk_todo_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/home/application/calendar_state.h"
#include "tests/render/screen_session.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class CalendarStandin : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSession::installSettleDriver();
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
    }
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme, const QString& locale) {
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(QStringLiteral("owner"));
        options.theme = theme;
        options.locale = locale;
        options.size = QSize(1400, 860);
        auto session = ScreenSession::start(options);
        session->go(location);
        return session;
    }
    static QString file(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }

    std::optional<test::StandinClient> standin;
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
            EXPECT_TRUE(session->render().save(file(QStringLiteral("calendar-%1-%2-de.png").arg(name, theme))));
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
        EXPECT_TRUE(session->render().save(file(QStringLiteral("timeoff-own-%1-sq.png").arg(theme))));
        own->close();
        session->settle();
        TlOverlayRoute* member =
            showTimeOffDialog(page, session->container(), std::nullopt, TimeOffMember{"088b6f11-a944-41ea-a361-b3331b076a91", "Ben Okafor"});
        session->settle();
        EXPECT_TRUE(session->render().save(file(QStringLiteral("timeoff-member-%1-sq.png").arg(theme))));
        member->close();
        session->settle();
    }
}

TEST_F(CalendarStandin, TodoWeekAndYear) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(QStringLiteral("/home/todo"), theme, QStringLiteral("sq"));
        auto* page = session->window()->findChild<DeskTodoPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(session->render().save(file(QStringLiteral("todo-week-%1-sq.png").arg(theme))));
        page->setPeriod(TodoPeriod::year);
        session->settle();
        EXPECT_TRUE(session->render().save(file(QStringLiteral("todo-year-%1-sq.png").arg(theme))));
    }
}

}  // namespace
}  // namespace tallowen
