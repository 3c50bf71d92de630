// The time reports and the team lead's report against the stand-in's demo team, rendered to PNG: the chart
// pictures and their names, the timesheet's short rows and its export, the members filters across teams,
// the utilization states, and a member's time logs page by page.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/reporting/time/estimate_vs_actual_page.h"
#include "desktop/pages/reporting/reports/team_lead_page.h"
#include "desktop/pages/reporting/time/members_time_page.h"
#include "desktop/pages/reporting/time/projects_time_page.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/pages/reporting/time/timesheet_page.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/time_report_providers.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/focus_marks.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class TimeReportsStandin : public render::StandinScreenTest {
protected:
    void TearDown() override {
        setDeskSaveDialog({});
        StandinScreenTest::TearDown();
    }
    template <class Page>
    Page* open(std::unique_ptr<ScreenSession>& session, const QString& location, const QString& user = "owner",
               const QString& theme = "light", const QString& locale = "en", QSize size = QSize(1400, 860)) {
        session.reset();
        session = startScreen({.location = location, .user = user, .theme = theme, .locale = locale, .size = size});
        return shownWidget<Page>(*session);
    }
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Offers every export to a fake save panel that records the name and the bytes, and saves nothing.
    void catchExports() {
        setDeskSaveDialog([this](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
            offered << fileName;
            co_return std::nullopt;
        });
    }
    QStringList offered;
};

TEST_F(TimeReportsStandin, ChartPictureIsTwiceTheCardAndNothingInThePrompt) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskEstVsActualPage>(session, "/reporting/time-sheet-estimate-vs-actual");
    ASSERT_TRUE(settleFor(*session, [page] { return page->chart() != nullptr; }, 10000));
    ASSERT_FALSE(page->rows().isEmpty());
    const QWidget* box = page->chart()->boundary();

    QString savedPath;
    QTemporaryDir dir;
    setDeskSaveDialog([&](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered << fileName;
        savedPath = dir.filePath(fileName);
        co_return std::optional<QString>(savedPath);
    });
    // The picture is drawn and compressed band by band, the compression on a worker thread, which a busy machine
    // keeps waiting; the file is there once it is whole (the save panel writes it through QSaveFile), and each
    // settle waits for the worker. The slowest step of these tests: two sanitized cores shared with others took
    // 10-20 s for it.
    page->exportMenu()->exportPng();
    TlNoticeHost* notices = TlNoticeHost::of(page);
    ASSERT_TRUE(settleFor(*session, [&] { return !savedPath.isEmpty() && QFile::exists(savedPath); }, 30000))
        << (notices && notices->hasNotice() ? notices->noticeText().toStdString() : std::string("no notice"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].startsWith("estimate-vs-actual-") && offered[0].endsWith(".png")) << offered[0].toStdString();
    const QImage saved(savedPath);
    EXPECT_EQ(saved.size(), box->size() * 2);

    // No team: the prompt, no chart and nothing to save.
    session->container().notifier(timeReportFiltersProvider).setTeams(TextSet());
    ASSERT_TRUE(settleFor(*session, [page] { return page->chart() == nullptr && page->stateView(); }, 10000));
    offered.clear();
    catchExports();
    page->exportMenu()->exportPng();
    session->settle();
    EXPECT_TRUE(offered.isEmpty());
    session->container().notifier(timeReportFiltersProvider).setTeams(std::nullopt);
}

TEST_F(TimeReportsStandin, ProjectsTimeSortsAndReadsRealSeconds) {
    // Ada logs 5,399.5 seconds on "Website Redesign" today, a reply with a fraction of a second.
    ASSERT_EQ(standin->send("POST", "/__standin/time/more-logs",
                            QStringLiteral(R"({"member_id": "%1", "count": 1, "seconds": 5399.5, "task_id": "%2"})")
                                .arg(test::seedId("team_member", 1), test::seedId("task", 2001)).toUtf8(),
                            {{"content-type", "application/json"}}).status,
              200);
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTimeProjectsPage>(session, "/reporting/time-sheet-projects");
    ASSERT_TRUE(settleFor(*session, [page] { return page->rows().size() > 2; }, 10000));
    // Largest first; "Website Redesign" carries 5,399.5 seconds, shown as 1h 30m.
    EXPECT_TRUE(page->rows()[0]->accessibleName().startsWith("Tallowen Launch, "));
    EXPECT_EQ(page->rows()[1]->accessibleName(), "Website Redesign, 1h 30m");
    // The axis ends at a round span of time above the largest, in steps of whole hours (not 5h 45m apart),
    // and the bars are measured on it: the largest reaches most of the way, not past the end.
    const auto* axis = page->findChild<DeskBarAxis*>();
    ASSERT_NE(axis, nullptr);
    const double step = axis->max() / axis->ticks();
    EXPECT_EQ(std::fmod(step, 3600.0), 0) << axis->max() << " in " << axis->ticks();
    const QList<double> first = page->rows()[0]->barWidths();
    const double full = page->rows()[0]->barArea()->width();
    EXPECT_LE(first.first(), full);
    EXPECT_GT(first.first(), full * (1 - 1.0 / axis->ticks()));   // within the last step of the axis
    EXPECT_EQ(page->rows().last()->barWidths().first(), 0);           // 0 seconds: no bar
    // Each row is one focus stop.
    EXPECT_EQ(page->rows()[1]->focusPolicy(), Qt::StrongFocus);
}

TEST_F(TimeReportsStandin, TimesheetShortRowsTotalsAndExport) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTimesheetPage>(session, "/reporting/time-sheet-overview");
    ASSERT_TRUE(settleFor(*session, [page] { return page->table()->rowCount() > 1; }, 10000));
    const QList<TlColumnSpec>& columns = page->table()->columnSpecs();
    ASSERT_GE(columns.size(), 3);
    EXPECT_EQ(columns.first().key, "project");
    EXPECT_EQ(columns.last().key, "total");
    EXPECT_EQ(page->table()->keyOf(page->table()->rowCount() - 1), "-1");  // the totals row closes the table

    catchExports();
    page->exportSheet();
    settleFor(*session, [this] { return !offered.isEmpty(); }, 10000);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].startsWith("timesheet-") && offered[0].endsWith(".xlsx")) << offered[0].toStdString();
    const auto exports = standin->requests("/api/v1/reporting-export/allocation/export", "GET", 0);
    ASSERT_EQ(exports.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(exports[0].query).startsWith("teams=")) << exports[0].query.toStdString();
    EXPECT_FALSE(exports[0].query.contains("categories"));

    // While the body is none, nothing is offered and nothing asked.
    session->container().notifier(timeReportFiltersProvider).setTeams(TextSet());
    settleFor(*session, [page] { return page->stateView() != nullptr; }, 10000);
    offered.clear();
    page->exportSheet();
    session->settle();
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(standin->requests("/api/v1/reporting-export/allocation/export", "GET", 0).size(), 1);
    session->container().notifier(timeReportFiltersProvider).setTeams(std::nullopt);
}

TEST_F(TimeReportsStandin, MembersChoiceDecidesByMembershipAndStatesAreNamed) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTimeMembersPage>(session, "/reporting/time-sheet-members");
    ASSERT_TRUE(settleFor(*session, [page] { return page->rows().size() > 4; }, 10000));
    // Eve, the guest, has no capacity and so no state: muted, named "Not set", not "Over-utilized".
    TimeBarRow* eve = nullptr;
    for (TimeBarRow* row : page->rows())
        if (row->accessibleName().startsWith("Eve Guest")) eve = row;
    ASSERT_TRUE(eve);
    EXPECT_TRUE(eve->toolTip().startsWith("Not set\n")) << eve->toolTip().toStdString();

    // A kept id of another team with all but one current member: as many ids as offered, yet not all.
    const QList<DeskFilterOption> options = page->membersFilter()->options();
    ASSERT_GT(options.size(), 2);
    QSet<QString> chosen{QStringLiteral("someone-of-another-team")};
    for (qsizetype i = 1; i < options.size(); ++i) chosen.insert(options[i].id);
    const qint64 since = lastSeq();
    emit page->membersFilter()->changed(chosen);
    settleFor(*session, [&] { return !standin->requests("/api/v1/reporting/time-reports/members/", "POST", since).isEmpty(); },
              10000);
    const auto sent = standin->requests("/api/v1/reporting/time-reports/members/", "POST", since);
    ASSERT_FALSE(sent.isEmpty());
    const QJsonArray members = QJsonDocument::fromJson(sent.last().body).object().value("members").toArray();
    EXPECT_EQ(members.size(), options.size());
    EXPECT_FALSE(members.contains(options[0].id));
    EXPECT_TRUE(members.contains(QStringLiteral("someone-of-another-team")));

    // Hiding the utilization hides the cards only.
    const int rows = int(page->rows().size());
    session->container().notifier(memberTimeFiltersProvider).update([](const MemberTimeFilters& f) {
        return f.copyWith({.memberIds = std::optional<TextSet>(), .hideUtilization = true});
    });
    settleFor(*session, [page] { return !page->cards()->isVisible(); }, 10000);
    EXPECT_FALSE(page->cards()->isVisible());
    EXPECT_EQ(page->rows().size(), rows);
    session->container().notifier(memberTimeFiltersProvider).update([](const MemberTimeFilters&) { return MemberTimeFilters(); });
}

TEST_F(TimeReportsStandin, TeamLeadSeesMembersAndPagesALog) {
    // Carla leads Dritan, who logs 45 entries today besides his own.
    ASSERT_EQ(standin->send("POST", "/__standin/time/more-logs",
                            QStringLiteral(R"({"member_id": "%1", "count": 45})").arg(test::seedId("team_member", 4)).toUtf8(),
                            {{"content-type", "application/json"}}).status,
              200);
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTeamLeadPage>(session, "/team-lead-reports/overview", "lead");
    ASSERT_TRUE(settleFor(*session, [page] { return page->chartRows().size() == 1; }, 10000));
    EXPECT_EQ(page->figureCards()[3]->valueText(), "1");
    ASSERT_EQ(page->timeTable()->rowCount(), 1);
    const QString dritan = page->timeTable()->keyOf(0);
    EXPECT_EQ(dritan, test::seedId("team_member", 4));
    page->showLogs(dritan, QStringLiteral("Dritan Hoxha"));
    DeskTeamLeadLogsDialog* dialog = page->logsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(settleFor(*session, [dialog] { return dialog->table()->rowCount() == 20; }, 10000));
    dialog->setPage(3);
    ASSERT_TRUE(settleFor(*session, [dialog] { return dialog->table()->rowCount() > 0 && dialog->page() == 3; }, 10000));
    const auto asked = standin->requests("/api/v1/team-lead-reports/member-time-logs/" + dritan, "GET", 0);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().query.contains("page=3&limit=20")) << asked.last().query.toStdString();
}

// At 1280 px in German the time table's last activity day and its "Details anzeigen" button stay whole: the
// member's name gives way (cut with a tooltip), not the day or the button.
TEST_F(TimeReportsStandin, TeamLeadTimeTableKeepsTheDayAndTheButtonWhole) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTeamLeadPage>(session, "/team-lead-reports/overview", "lead", "light", "de", QSize(1280, 800));
    ASSERT_TRUE(settleFor(*session, [page] { return page->timeTable()->rowCount() == 1; }, 10000));
    TlDataTable<LedTimeRow>* table = page->timeTable();
    const QList<double> shown = table->shownWidths();
    const QList<TlColumnSpec>& specs = table->columnSpecs();
    ASSERT_EQ(shown.size(), specs.size());
    for (int i = 0; i < specs.size(); ++i) {
        if (specs[i].key == u"last") EXPECT_DOUBLE_EQ(shown[i], 150);
        if (specs[i].key == u"open") EXPECT_GE(shown[i], specs[i].width);
    }
    ASSERT_TRUE(table->rowWidget(0));
    for (TlButton* button : table->rowWidget(0)->findChildren<TlButton*>())
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
}

// Every stop of the pages, the filters and the chart rows among them, shows a focus mark and has a name.
TEST_F(TimeReportsStandin, PagesAreWalkedByTabWithMarksAndNames) {
    const std::pair<const char*, const char*> places[] = {
        {"/reporting/time-sheet-estimate-vs-actual", "owner"}, {"/reporting/time-sheet-projects", "owner"},
        {"/reporting/time-sheet-members", "owner"}, {"/team-lead-reports/overview", "lead"}};
    for (const auto& [place, user] : places) {
        SCOPED_TRACE(place);
        std::unique_ptr<ScreenSession> session = startScreen({.location = place, .user = user});
        session->window()->activateWindow();
        QApplication::setActiveWindow(session->window());
        session->settle();
        QWidget* screen = session->app()->routerView()->screen();
        ASSERT_NE(screen, nullptr);
        screen->setFocus(Qt::OtherFocusReason);
        const test::TabWalk walk = test::walkTabStops(session->window(), screen, 60);
        EXPECT_GT(walk.stops, 3);
        EXPECT_TRUE(walk.unmarked.isEmpty()) << walk.unmarked.join(", ").toStdString();
        QStringList unnamed;
        QSet<QWidget*> seen;
        screen->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : session->window(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (!w || seen.contains(w)) break;
            seen.insert(w);
            if (!screen->isAncestorOf(w) || !w->isVisible()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) unnamed << QString::fromLatin1(w->metaObject()->className());
        }
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    }
}

TEST_F(TimeReportsStandin, PagesRender) {
    const std::pair<const char*, const char*> places[] = {
        {"/reporting/time-sheet-estimate-vs-actual", "owner"}, {"/reporting/time-sheet-overview", "owner"},
        {"/reporting/time-sheet-projects", "owner"},           {"/reporting/time-sheet-members", "owner"},
        {"/team-lead-reports/overview", "lead"}};
    const std::pair<QString, QString> looks[] = {{"light", "en"}, {"dark", "de"}};
    for (const auto& [place, user] : places) {
        for (const auto& [theme, locale] : looks) {
            {
                std::unique_ptr<ScreenSession> session =
                    startScreen({.location = place, .user = user, .theme = theme, .locale = locale});
                session->settle();
                QString name = QString::fromUtf8(place).mid(1).replace(u'/', u'-');
                EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("%1-%2-%3.png").arg(name, theme, locale))));
                if (QString::fromUtf8(place) == u"/team-lead-reports/overview") {
                    auto* page = shownWidget<DeskTeamLeadPage>(*session);
                    settleFor(*session, [page] { return page->timeTable()->rowCount() > 0; }, 10000);
                    page->showLogs(page->timeTable()->keyOf(0), QStringLiteral("Dritan Hoxha"));
                    DeskTeamLeadLogsDialog* dialog = page->logsDialog();
                    settleFor(*session, [dialog] { return dialog->table()->rowCount() > 0; }, 10000);
                    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("team-lead-logs-%1-%2.png").arg(theme, locale))));
                }
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
