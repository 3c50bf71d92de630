// The members report and the member side panel against the stand-in's demo team, rendered to PNG: paging
// with the include-archived switch, opening a member, the figures that open the tasks tab, a task shown in
// the panel and closed again (what reloads), the live refresh registered once, the export through the save
// panel, and each tab and the projects view in light and dark, English and German.
#include <gtest/gtest.h>

#include <QTest>

#include "core/widgets/desk_task_bar.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/panels/member_panel_lists.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/reports/members_report_page.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/utils/desk_export.h"
#include "features/reporting/application/report_filters.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class ReportingStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/reporting/members"), .theme = theme, .locale = locale});
    }
    // Gives null when the page is not the one shown, so callers assert on the result before using
    // it. The wait ends once the table has rows, which is what rowNamed() needs.
    DeskRepMembersPage* loadedPage(ScreenSession& session) {
        auto* page = shownWidget<DeskRepMembersPage>(session);
        if (!page) return nullptr;
        settleFor(session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
        return page;
    }
    // Keeps the order of the request log, so the last entry is the newest query.
    QStringList queries(const QString& path, qint64 since) {
        QStringList out;
        for (const auto& r : standin->requests(path, {}, since)) out << r.query;
        return out;
    }
    int calls(const QString& path, qint64 since) { return int(standin->requests(path, {}, since).size()); }
    // An empty log gives 0, a mark from which counting can start before anything was asked.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Looks through the rows the table holds now, which is one page of the report, so a member on
    // another page gives nullopt. The row is returned by value, so it does not depend on the table
    // keeping its rows.
    static std::optional<MembersReportRow> rowNamed(DeskRepMembersPage* page, const QString& name) {
        for (const MembersReportRow& row : page->table()->rows()) {
            if (row->name == name) return row;
        }
        return std::nullopt;
    }
    // Opens Ada's panel and waits for its overview.
    DeskMemberReportPanel* openAda(ScreenSession& session, DeskRepMembersPage* page) {
        const auto ada = rowNamed(page, QStringLiteral("Ada Lindqvist"));
        if (!ada) return nullptr;
        page->openMember((*ada)->id, (*ada)->name);
        session.settle();
        DeskMemberReportPanel* panel = page->memberPanel();
        if (!panel) return nullptr;
        // The tab view is fetched and cast anew at each check instead of being held, so another
        // kind of view, or an overview without its figures yet, counts as not ready.
        settleFor(session, [panel] {
            auto* overview = qobject_cast<MemberOverviewTab*>(panel->tabView());
            return overview && overview->figures();
        }, 10000);
        return panel;
    }
};

TEST_F(ReportingStandin, PagesTheMembersWithTheArchivedSwitch) {
    // The demo team's five and eight more: two pages of ten.
    ASSERT_EQ(standin->send("POST", "/__standin/team/people", R"({"count": 8})", {{"content-type", "application/json"}}).status,
              200);
    // Started after the eight people were added, so the first load already has them: 5 + 8 = 13
    // members, ten on the first page and three on the second.
    auto session = start();
    DeskRepMembersPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title()->text(), "13 members");
    EXPECT_EQ(page->table()->rows().size(), 10);
    const auto eve = rowNamed(page, QStringLiteral("Eve Guest"));
    ASSERT_TRUE(eve);
    EXPECT_EQ((*eve)->tasks, 0);  // the member without tasks: "--" in the progress column

    // The switch lives in the session's container and not in the page, so it is set there and the
    // page has to take it over into its own query.
    session->container().notifier(includeArchivedProvider).set(true);
    session->settle();
    EXPECT_TRUE(page->query()->archived);
    // Taken once the switch has settled, so the requests that the switch itself caused stay out of
    // the list below.
    const qint64 since = lastSeq();
    page->setQuery(page->query().copyWith({.page = 2}));
    // Three rows mark the arrival of page 2, since 13 - 10 = 3; the first page had ten.
    settleFor(*session, [page] { return page->table()->rows().size() == 3; }, 10000);
    const QStringList asked = queries(QStringLiteral("/api/v1/reporting/members"), since);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().contains("index=2")) << asked.last().toStdString();
    EXPECT_TRUE(asked.last().contains("archived=true")) << asked.last().toStdString();
    session->container().notifier(includeArchivedProvider).set(false);
    session->settle();
    // The query stood at page 2, so a 1 here shows that turning the switch goes back to the first
    // page.
    EXPECT_EQ(page->query()->page, 1);

    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // Each combination gets a session of its own, which ends with the loop's turn. The
            // service keeps the added people throughout.
            auto shown = start(theme, locale);
            DeskRepMembersPage* members = loadedPage(*shown);
            ASSERT_NE(members, nullptr);
            // The progress bars' parts are named beside the filters, in the language shown, whole.
            const AppLocalizations& l10n = tlCatalogue(members);
            ASSERT_NE(members->legend(), nullptr);
            // The expected names come from the page's own catalogue, so the same check holds in
            // English and German; their order is part of it.
            EXPECT_EQ(members->legend()->labels(),
                      (QStringList{l10n.deskRoColDone(), l10n.deskRoColOngoing(), l10n.deskRoColTodo()}));
            EXPECT_TRUE(members->legend()->isVisible());
            // A layout can squeeze a widget below its size hint, so being visible is not enough to
            // show that the names fit.
            EXPECT_GE(members->legend()->width(), members->legend()->sizeHint().width());
            EXPECT_TRUE(shown->render().save(screenFile(QStringLiteral("members-report-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(ReportingStandin, FiguresOpenTheTasksTabAndATaskReloadsWhatItChanges) {
    auto session = start();
    DeskRepMembersPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    DeskMemberReportPanel* panel = openAda(*session, page);
    ASSERT_NE(panel, nullptr);
    auto* overview = qobject_cast<MemberOverviewTab*>(panel->tabView());
    ASSERT_NE(overview, nullptr);

    // "Completed tasks" opens the tasks tab filtered; its own menu shows "Completed" checked.
    ReportStatLine* completed = overview->figures()->lines().at(3);
    // A real click, so the line's own action is tested and not just showTasks(). It replaces the
    // overview with the tasks tab, which is why the tab view is fetched again below.
    QTest::mouseClick(completed, Qt::LeftButton);
    session->settle();
    EXPECT_EQ(panel->tab(), DeskMemberReportPanel::Tab::tasks);
    EXPECT_EQ(panel->taskFilter(), MemberTaskFilter::completed);
    auto* tasks = qobject_cast<MemberTasksTab*>(panel->tabView());
    ASSERT_NE(tasks, nullptr);
    // Waits for the table and not for rows, because what is checked next is the filter and not the
    // tasks it lets through.
    settleFor(*session, [tasks] { return tasks->table()->isVisible(); }, 10000);
    // Gathers all checked choices, so a second one left checked would fail the comparison as well.
    QStringList checked;
    for (const DeskChoice& choice : tasks->filterChip()->children()) {
        if (choice.selected) checked << choice.label;
    }
    EXPECT_EQ(checked, QStringList{"Completed"});
    EXPECT_TRUE(tasks->filterChip()->isActive());

    // A task opens in the panel; closing it reloads overview, tasks and activity, not the time logs.
    panel->showTasks(MemberTaskFilter::all);
    session->settle();
    // Fetched again after showTasks(), because the panel may have made a new view for the changed
    // filter.
    tasks = qobject_cast<MemberTasksTab*>(panel->tabView());
    ASSERT_NE(tasks, nullptr);
    settleFor(*session, [tasks] { return !tasks->table()->rows().isEmpty(); }, 10000);
    ASSERT_FALSE(tasks->table()->rows().isEmpty());
    // Copied out of the table, since the next step leaves the tasks tab while the ids are still
    // needed to open the task.
    const MemberTaskRow first = tasks->table()->rows().first();
    // Showing the time logs once gets them loaded, so the zero at the end of this test means they
    // were not asked for again, rather than not yet wanted.
    panel->setTab(DeskMemberReportPanel::Tab::timeLogs);
    session->settle();
    panel->openTask(first->projectId, first->id);
    session->settle();
    ASSERT_NE(panel->taskPanel(), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("member-panel-task-light-en.png"))));
    panel->setTab(DeskMemberReportPanel::Tab::overview);  // where closing the task returns
    const qint64 since = lastSeq();
    // The key goes to the task panel itself. Both it and the member panel around it could close on
    // Escape, so the checks below look at each.
    QTest::keyClick(panel->taskPanel(), Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(panel->taskPanel(), nullptr);
    EXPECT_NE(page->memberPanel(), nullptr);  // Escape closed the task, not the panel
    settleFor(*session, [&] { return calls(QStringLiteral("/api/v1/reporting/overview/member/info"), since) > 0; }, 10000);
    EXPECT_GE(calls(QStringLiteral("/api/v1/reporting/overview/member/info"), since), 1);
    EXPECT_EQ(calls(QStringLiteral("/api/v1/reporting/members/single-member-timelogs"), since), 0);
}

TEST_F(ReportingStandin, OneEventReloadsEachFamilyOnceAfterManyRebuilds) {
    auto session = start();
    DeskRepMembersPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    DeskMemberReportPanel* panel = openAda(*session, page);
    ASSERT_NE(panel, nullptr);
    // Switches back and forth so that the tab views are built many times. If each build registered
    // for live events again, the one event below would reload the data several times.
    for (int i = 0; i < 10; ++i) {
        panel->setTab(i % 2 ? DeskMemberReportPanel::Tab::tasks : DeskMemberReportPanel::Tab::overview);
        session->settle();
    }
    // The loop's last turn, i = 9, leaves the tasks tab open, so the overview is brought back
    // before the event; the request counted below is for its data.
    panel->setTab(DeskMemberReportPanel::Tab::overview);
    session->settle();
    const qint64 since = lastSeq();
    // A status change of one of the team's tasks, as the service announces it.
    ASSERT_EQ(standin->send("POST", "/__standin/realtime/emit", R"({"event": "8", "payload": "x"})",
                            {{"Content-Type", "application/json"}})
                  .status, 200);
    settleFor(*session, [&] { return calls(QStringLiteral("/api/v1/reporting/overview/member/info"), since) > 0; }, 10000);
    // The wait above ends at the first request. Settling once more gives a repeated one time to
    // arrive, without which the exact count below would prove little.
    session->settle();
    EXPECT_EQ(calls(QStringLiteral("/api/v1/reporting/overview/member/info"), since), 1);
}

TEST_F(ReportingStandin, PanelTabsProjectsAndExports) {
    // Light in English and dark in German: both themes and both languages, at half the cost of all four.
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        {
            SCOPED_TRACE((theme + u' ' + locale).toStdString());
            auto session = start(theme, locale);
            DeskRepMembersPage* page = loadedPage(*session);
            ASSERT_NE(page, nullptr);
            DeskMemberReportPanel* panel = openAda(*session, page);
            ASSERT_NE(panel, nullptr);
            // Gives names such as "member-panel-overview-dark-de.png", so the two runs do not
            // overwrite each other's pictures.
            const QString suffix = theme + u'-' + locale;
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("member-panel-overview-%1.png").arg(suffix))));
            // The overview is not listed because the panel opens on it and its picture is already
            // taken.
            const std::pair<DeskMemberReportPanel::Tab, const char*> tabs[] = {
                {DeskMemberReportPanel::Tab::timeLogs, "time-logs"},
                {DeskMemberReportPanel::Tab::activity, "activity"},
                {DeskMemberReportPanel::Tab::tasks, "tasks"}};
            for (const auto& [tab, name] : tabs) {
                panel->setTab(tab);
                session->settle();
                EXPECT_TRUE(session->render().save(
                    screenFile(QStringLiteral("member-panel-%1-%2.png").arg(QString::fromLatin1(name), suffix))));
            }
            panel->openProjects();
            session->settle();
            ASSERT_NE(panel->projectsView(), nullptr);
            // Waits for rows so that the picture shows a filled table.
            settleFor(*session, [panel] { return !panel->projectsView()->table()->rows().isEmpty(); }, 10000);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("member-panel-projects-%1.png").arg(suffix))));
            QTest::keyClick(panel->projectsView(), Qt::Key_Escape);
            session->settle();
            EXPECT_FALSE(panel->projectsShown());
        }
    }

    // The export goes through the save panel under a dated name; a cancelled save writes nothing.
    auto session = start();
    DeskRepMembersPage* page = loadedPage(*session);
    ASSERT_NE(page, nullptr);
    QStringList offered;
    // Takes the place of the save dialog and notes the name offered; nullopt is the answer of a
    // person who cancels. The arguments are taken by value because a coroutine keeps its own
    // copies of them, while a reference could outlive its string.
    setDeskSaveDialog([&offered](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered << fileName;
        co_return std::nullopt;
    });
    page->exportMembers();
    settleFor(*session, [&] { return !offered.isEmpty(); }, 10000);
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the
    // replacement would then stay set with a reference to a list that no longer exists.
    setDeskSaveDialog({});
    ASSERT_EQ(offered.size(), 1);
    // The start and the end of the name are compared, because the date between them changes from
    // day to day.
    EXPECT_TRUE(offered[0].startsWith("members-report-")) << offered[0].toStdString();
    EXPECT_TRUE(offered[0].endsWith(".xlsx"));
}

}  // namespace
}  // namespace tallowen
