// The reporting overview, the projects report and the project panel against the stand-in's demo team,
// rendered to PNG: the overview's cards and a team's dialog on each tab, the projects report's sort,
// filters, inline edits (and a refused one) and grouped view, and the project panel's member drill-down.
#include <gtest/gtest.h>

#include <QApplication>

#include <QTest>

#include "core/realtime/socket_providers.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_tab_bar.h"
#include "desktop/pages/reporting/panels/project_panel.h"
#include "desktop/pages/reporting/reports/reporting_overview_page.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/report_team_project.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class TeamReportsStandin : public render::StandinScreenTest {
protected:
    // The realtime channel's pause before a live reload runs on `realtimeClock`, which the test moves.
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location,
                            .theme = theme,
                            .locale = locale,
                            .overrides = {realtimeClockProvider.overrideWithValue(static_cast<Clock*>(&realtimeClock))}});
    }
    // Returns null only when the projects page is not on show. The result of the wait for rows is
    // not passed on, so a page can come back with an empty table after ten seconds; a caller that
    // needs a certain row or count checks that itself.
    DeskRepProjectsPage* projectsPage(ScreenSession& session) {
        auto* page = shownWidget<DeskRepProjectsPage>(session);
        if (!page) return nullptr;
        settleFor(session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
        return page;
    }
    // Gives the query strings of the requests to a path since a mark, in the order of the log, so
    // last() is the newest. A request with an empty query still adds an entry, which makes the
    // list's size the number of requests.
    QStringList queries(const QString& path, qint64 since) {
        QStringList out;
        for (const auto& r : standin->requests(path, {}, since)) out << r.query;
        return out;
    }
    // The mark for queries(): the number of the newest logged request, or 0 while the log is
    // empty, since last() may not be called on an empty list.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // The sessions hold a bare pointer to this clock through the override in start(). It is a
    // member of the fixture while the sessions are locals of the test bodies, so it outlives them.
    test::FakeClock realtimeClock;

    // Returns a copy of the first row with this name, or nullopt. A reload gives the table new
    // rows and leaves the copy as it was, so call this again to see a changed value; an earlier
    // copy is still good for its id.
    static std::optional<ProjectsReportRow> rowNamed(DeskRepProjectsPage* page, const QString& name) {
        for (const ProjectsReportRow& row : page->table()->rows()) {
            if (row->name == name) return row;
        }
        return std::nullopt;
    }
};

TEST_F(TeamReportsStandin, OverviewCardsTeamsAndTheTeamDialog) {
    // Each theme is paired with one language, so two passes cover both themes and both languages.
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        SCOPED_TRACE((theme + u' ' + locale).toStdString());
        auto session = start(QStringLiteral("/reporting/overview"), theme, locale);
        auto* page = shownWidget<DeskRepOverviewPage>(*session);
        ASSERT_NE(page, nullptr);
        // The wait's own result is dropped here; the assertion after it is what stops the test
        // when the two teams have not arrived, before first() is called on the rows.
        settleFor(*session, [page] { return page->teamsTable()->rows().size() == 2; }, 10000);
        ASSERT_EQ(page->teamsTable()->rows().size(), 2);
        ASSERT_EQ(page->cards().size(), 3);
        page->openTeam(page->teamsTable()->rows().first());
        session->settle();
        auto* dialog = session->window()->findChild<RepTeamDialog*>();
        ASSERT_NE(dialog, nullptr);
        const std::pair<RepTeamDialog::Tab, const char*> tabs[] = {{RepTeamDialog::Tab::overview, "overview"},
                                                                   {RepTeamDialog::Tab::projects, "projects"},
                                                                   {RepTeamDialog::Tab::members, "members"}};
        for (const auto& [tab, name] : tabs) {
            dialog->setTab(tab);
            session->settle();
            // A tab without a table skips this wait. Where there is one, having rows is not
            // enough: the picture is taken only once arrival() has reached 1 as well.
            if (auto* table = dialog->tabView()->findChild<TlDataTableBase*>()) {
                settleFor(*session, [table] { return table->rowCount() > 0 && table->arrival() >= 1; }, 10000);
                session->settle();
            }
            EXPECT_TRUE(session->render().save(screenFile(
                QStringLiteral("overview-team-%1-%2-%3.png").arg(QString::fromLatin1(name), theme, locale))));
        }
        // The second pass is there for the pictures; what follows runs once, in the light pass.
        if (theme != u"light") continue;
        // The status distribution has all seven rows and the health one four, "All" first.
        dialog->setTab(RepTeamDialog::Tab::overview);
        session->settle();
        const QList<RepDistribution*> charts = dialog->findChildren<RepDistribution*>();
        // The charts are told apart by their position among the dialog's children: the first is
        // the status distribution, the third the health one. A chart added or moved in the dialog
        // shifts these indexes. The legend sizes are the rows plus "All": 7 + 1 = 8 and 4 + 1 = 5.
        ASSERT_EQ(charts.size(), 3);
        EXPECT_EQ(charts[0]->legendTexts().size(), 8);
        EXPECT_TRUE(charts[0]->legendTexts().first().startsWith("All ("));
        EXPECT_EQ(charts[2]->legendTexts().size(), 5);

        // With "Include archived projects" off the projects tab leaves the archived ones out, and shows the
        // service's fixed statuses in the interface language.
        const auto projectNames = [&] {
            QStringList names;
            // The table is looked up on each call, as switching tabs can replace it. Without a
            // projects table the list is simply empty, which the waits below read as not loaded
            // yet.
            if (auto* table = dialog->findChild<TlDataTable<TeamProjectRow>*>())
                for (const TeamProjectRow& row : table->rows()) names << row.name;
            return names;
        };
        dialog->setTab(RepTeamDialog::Tab::projects);
        // This wait has to succeed: an empty list would also pass the check that the archived
        // project is missing.
        ASSERT_TRUE(settleFor(*session, [&] { return !projectNames().isEmpty(); }, 10000));
        EXPECT_FALSE(projectNames().contains(QStringLiteral("Office Move 2025"))) << projectNames().join(u'|').toStdString();
        if (locale == u"de") {
            QStringList pills;
            for (const TlPill* pill : dialog->tabView()->findChildren<TlPill*>()) pills << pill->label();
            EXPECT_TRUE(pills.contains(QStringLiteral("In Bearbeitung"))) << pills.join(u'|').toStdString();
            for (const char* english : {"In progress", "Planned", "Completed"})
                EXPECT_FALSE(pills.contains(QString::fromLatin1(english))) << english;
        }

        // Include archived reloads the dialog's overview, members and projects.
        dialog->setTab(RepTeamDialog::Tab::members);
        session->settle();
        // Marked after the members tab has settled, so that only requests made from the switch of
        // the archived setting onwards count. The projects check further down uses the same mark.
        qint64 since = lastSeq();
        session->container().notifier(includeArchivedProvider).set(true);
        session->settle();
        EXPECT_FALSE(queries(QStringLiteral("/api/v1/reporting/overview/members/*"), since).isEmpty());
        EXPECT_FALSE(queries(QStringLiteral("/api/v1/reporting/overview/statistics"), since).isEmpty());

        // A project row closes the dialog and opens the project panel keyed "p:".
        dialog->setTab(RepTeamDialog::Tab::projects);
        session->settle();
        auto* projects = dialog->findChild<TlDataTable<TeamProjectRow>*>();
        ASSERT_NE(projects, nullptr);
        settleFor(*session, [&] { return projectNames().contains(QStringLiteral("Office Move 2025")); }, 10000);
        // value(0) gives an empty string when no request was made, so the comparison fails instead
        // of reading past the end of the list. It looks at the first projects request after the
        // switch, which must already carry the flag.
        EXPECT_EQ(queries(QStringLiteral("/api/v1/reporting/overview/projects/*"), since).value(0), "archived=true");
        ASSERT_TRUE(projectNames().contains(QStringLiteral("Office Move 2025")));
        // A completed or cancelled project is never overdue, however long ago it ended ("Office Move 2025" ended
        // 200 days ago): its days-left cell is "--".
        int closed = 0;
        for (const TeamProjectRow& row : projects->rows()) {
            if (row.statusName != u"Completed" && row.statusName != u"Cancelled") continue;
            ++closed;
            EXPECT_FALSE(row.isOverdue) << row.name.toStdString();
            EXPECT_FALSE(row.daysLeft.has_value()) << row.name.toStdString();
        }
        // Without this count the loop would also pass if the table held no completed or cancelled
        // project at all.
        EXPECT_GE(closed, 3);
        projects->clickRow(0, Qt::NoModifier);
        projects->openRequested(0);
        session->settle();
        // The checks go through the page from here on, because opening the project closes the
        // dialog that `dialog`, `projects` and projectNames() depend on.
        EXPECT_TRUE(page->panelKey().startsWith("p:"));
        EXPECT_NE(page->projectPanel(), nullptr);
        session->container().notifier(includeArchivedProvider).set(false);
    }
}

TEST_F(TeamReportsStandin, ProjectsSortFiltersAndColumns) {
    auto session = start(QStringLiteral("/reporting/projects"));
    DeskRepProjectsPage* page = projectsPage(*session);
    ASSERT_NE(page, nullptr);
    const QString path = QStringLiteral("/api/v1/reporting/projects");
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.page = 2}); });
    session->settle();
    qint64 since = lastSeq();
    // The page is on page 2 at this point, so index=1 below shows that a new sort goes back to the
    // first page. The column's id "status" also differs from the name it is sent under,
    // "status_id".
    page->table()->sortRequested(TlSort{QStringLiteral("status"), true});
    session->settle();
    QStringList asked = queries(path, since);
    ASSERT_FALSE(asked.isEmpty());
    // One action may cause more than one request; the last one is the state the page ended on.
    EXPECT_TRUE(asked.last().contains("field=status_id")) << asked.last().toStdString();
    EXPECT_TRUE(asked.last().contains("index=1")) << asked.last().toStdString();

    // "No category" goes out as its own none id; priorities are offered in reverse after "No priority".
    since = lastSeq();
    page->filter(QStringLiteral("category"))->changed({QStringLiteral("__none__")});
    session->settle();
    asked = queries(path, since);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().contains("categories=__no_category__")) << asked.last().toStdString();
    const QList<DeskFilterOption> priorities = page->filter(QStringLiteral("priority"))->options();
    ASSERT_EQ(priorities.size(), 4);
    EXPECT_EQ(priorities[0].id, "__none__");
    EXPECT_EQ(priorities[1].label, "High");
    EXPECT_EQ(priorities[3].label, "Low");
    // The owner is in two teams: the team filter is offered.
    EXPECT_FALSE(page->filter(QStringLiteral("team"))->isHidden());

    // Clear filters keeps the search and the page size, on page 1.
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.size = 20, .search = QStringLiteral("in")}); });
    session->settle();
    // The category filter chosen above is still on, which is what makes the button show. The click
    // must bring the filter count to 0 while leaving the search "in" and the size 20 alone.
    EXPECT_FALSE(page->clearButton()->isHidden());
    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    session->settle();
    EXPECT_EQ(page->query().filterCount(), 0);
    EXPECT_EQ(page->query()->search, "in");
    EXPECT_EQ(page->query()->size, 20);
    EXPECT_EQ(page->query()->page, 1);
    EXPECT_TRUE(page->clearButton()->isHidden());

    // "update" shows between "category" and "client"; the name column always stays.
    QSet<QString> hidden = page->hidden();
    hidden.remove(QStringLiteral("update"));
    hidden.remove(QStringLiteral("client"));
    page->setHidden(hidden);
    // setHidden() takes an unordered set, so the order checked here has to come from the page's
    // own column list and not from the order in which the two ids were removed.
    const QStringList shown = page->shownColumns();
    EXPECT_EQ(shown.indexOf("update"), shown.indexOf("category") + 1);
    EXPECT_EQ(shown.indexOf("client"), shown.indexOf("update") + 1);
    const QStringList all = DeskRepProjectsPage::allColumns();
    page->setHidden(QSet<QString>(all.begin(), all.end()));
    EXPECT_EQ(page->shownColumns(), QStringList{"name"});

    // Archived on: back to page 1, and the pager still moves.
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.page = 1, .size = 10, .search = QString()}); });
    session->container().notifier(includeArchivedProvider).set(true);
    session->settle();
    EXPECT_EQ(page->query()->page, 1);
    // Marked once the reload for the archived setting is done, so what is logged from here belongs
    // to the move to page 2.
    since = lastSeq();
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.page = 2}); });
    settleFor(*session, [&] { return !queries(path, since).isEmpty(); }, 10000);
    asked = queries(path, since);
    ASSERT_FALSE(asked.isEmpty());
    // Both parts must be in the same request: turning the page has to keep the archived setting.
    EXPECT_TRUE(asked.last().contains("index=2") && asked.last().contains("archived=true")) << asked.last().toStdString();
    session->container().notifier(includeArchivedProvider).set(false);
}

TEST_F(TeamReportsStandin, InlineEditsGoOverTheChannelAndReload) {
    auto session = start(QStringLiteral("/reporting/projects"));
    DeskRepProjectsPage* page = projectsPage(*session);
    ASSERT_NE(page, nullptr);
    const auto atlas = rowNamed(page, QStringLiteral("Atlas Initiative"));
    ASSERT_TRUE(atlas);
    // A status choice sends {"project_id", "status_id"}; the reload shows the server's value.
    QString wanted, first;
    // The choices are found by label because their ids come from the service. `wanted` is the
    // status that will be accepted; `first`, the first option with an id, is the one refused
    // later.
    for (const DeskFilterOption& option : page->filter(QStringLiteral("status"))->options()) {
        if (option.label == u"Completed") wanted = option.id;
        if (first.isEmpty()) first = option.id;
    }
    ASSERT_FALSE(wanted.isEmpty());
    const qsizetype before = sentPayloads(*standin, QStringLiteral("36")).size();
    // The first argument picks the field to edit: 0 goes out as status_id here, and 4 as end_date
    // further down.
    page->edit(0, (*atlas)->id, wanted);
    // The row is looked up anew on each try, since the copy in `atlas` keeps the old status. The
    // loop ends when the reloaded table shows the new one.
    settleFor(*session, [&] {
        const auto row = rowNamed(page, QStringLiteral("Atlas Initiative"));
        return row && (*row)->statusName == u"Completed";
    }, 10000);
    const QList<QByteArray> sent = sentPayloads(*standin, QStringLiteral("36"));
    // Comparing with the count from before the edit shows that a message was added, so last() is
    // this edit's message and not an earlier one.
    ASSERT_GT(sent.size(), before);
    // The whole text is compared, so the order of the keys, the spacing and the absence of further
    // fields all count.
    EXPECT_EQ(sent.last(), "{\"project_id\":\"" + (*atlas)->id.toUtf8() + "\",\"status_id\":\"" + wanted.toUtf8() + "\"}");
    EXPECT_EQ((*rowNamed(page, QStringLiteral("Atlas Initiative")))->statusName, "Completed");

    // A refused choice leaves the cell as it was.
    ASSERT_EQ(standin->send("POST", "/__standin/reporting/refuse-next-command", "{}", {{"Content-Type", "application/json"}})
                  .status, 200);
    // The refusal comes back over the socket, outside what a settle waits for; the page says so in a notice.
    page->edit(0, (*atlas)->id, first);
    TlNoticeHost* notices = TlNoticeHost::of(page);
    ASSERT_NE(notices, nullptr);
    // The notice has to come first. Until the answer is in, the cell reads "Completed" whatever
    // the page does with a refusal, so checking it earlier would prove nothing.
    ASSERT_TRUE(settleFor(*session, [&] { return notices->hasNotice(); }, 10000));
    session->settle();
    EXPECT_EQ((*rowNamed(page, QStringLiteral("Atlas Initiative")))->statusName, "Completed");

    // The end date goes out as the day's text.
    page->edit(4, (*atlas)->id, QStringLiteral("2024-02-29"));
    // The chosen day exists only in leap years, so a date rebuilt with another year or moved by a
    // day would not come out as the same text.
    settleFor(*session, [&] { return !sentPayloads(*standin, QStringLiteral("35")).isEmpty(); }, 10000);
    const QList<QByteArray> dates = sentPayloads(*standin, QStringLiteral("35"));
    ASSERT_FALSE(dates.isEmpty());
    EXPECT_TRUE(dates.last().contains("\"end_date\":\"2024-02-29\"")) << dates.last().toStdString();

    // One session at a time: the language is the application's, and a session still open kept it English in the
    // German picture.
    session.reset();
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        auto shown = start(QStringLiteral("/reporting/projects"), theme, locale);
        DeskRepProjectsPage* grouped = projectsPage(*shown);
        ASSERT_NE(grouped, nullptr);
        grouped->setGrouped(true);
        grouped->setGroupBy(ProjectsGroupBy::health);
        // stateView() is what the view shows in place of its content, so the picture waits until
        // the grouped view exists and has none.
        settleFor(*shown, [grouped] { return grouped->groupedView() && !grouped->groupedView()->stateView(); }, 10000);
        shown->settle();
        EXPECT_TRUE(shown->render().save(screenFile(QStringLiteral("projects-grouped-%1-%2.png").arg(theme, locale))));
    }
}

TEST_F(TeamReportsStandin, ProjectPanelMemberDrillDown) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        SCOPED_TRACE((theme + u' ' + locale).toStdString());
        auto session = start(QStringLiteral("/reporting/projects"), theme, locale);
        DeskRepProjectsPage* page = projectsPage(*session);
        ASSERT_NE(page, nullptr);
        page->change([](const ProjectsReportQuery& q) { return q.copyWith({.search = QStringLiteral("Launch")}); });
        // Waits for exactly one row and not just for some: the rows from before the search are
        // still a filled table, and first() would then open another project.
        settleFor(*session, [page] { return page->table()->rows().size() == 1; }, 10000);
        ASSERT_EQ(page->table()->rows().size(), 1);
        page->openProject(page->table()->rows().first());
        session->settle();
        DeskProjectReportPanel* panel = page->projectPanel();
        ASSERT_NE(panel, nullptr);
        settleFor(*session, [panel] {
            // The cast gives null while another tab is on show, and figures() is empty until the
            // data has come; both simply keep the wait going.
            auto* overview = qobject_cast<ProjectOverviewTab*>(panel->tabView());
            return overview && overview->figures();
        }, 10000);
        const QString suffix = theme + u'-' + locale;
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-panel-overview-%1.png").arg(suffix))));
        panel->setTab(DeskProjectReportPanel::Tab::tasks);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-panel-tasks-%1.png").arg(suffix))));
        panel->setTab(DeskProjectReportPanel::Tab::members);
        auto* members = qobject_cast<ProjectMembersTab*>(panel->tabView());
        ASSERT_NE(members, nullptr);
        settleFor(*session, [members] { return !members->table()->rows().isEmpty(); }, 10000);
        ASSERT_FALSE(members->table()->rows().isEmpty());
        if (theme == u"light") {
            // An unmatched search shows the empty state without asking the service again.
            const qint64 since = lastSeq();
            members->setSearch(QStringLiteral("  ZZZ "));
            session->settle();
            EXPECT_NE(members->stateView(), nullptr);
            members->setSearch(QString());
            session->settle();
            EXPECT_EQ(members->stateView(), nullptr);
            // The mark was taken before the first setSearch(), so this covers both the search and
            // its clearing: neither may ask for the members again.
            EXPECT_TRUE(queries(QStringLiteral("/api/v1/reporting/overview/project/members/*"), since).isEmpty());
        }
        panel->selectMember(members->table()->rows().first());
        session->settle();
        ProjectMemberTasksView* view = panel->memberView();
        ASSERT_NE(view, nullptr);
        settleFor(*session, [view] { return !view->table()->rows().isEmpty(); }, 10000);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-panel-member-%1.png").arg(suffix))));
        // Opening a task needs a row to open, and the way back is followed in the light pass only.
        if (theme != u"light" || view->table()->rows().isEmpty()) continue;
        // Member, task, close: the member's list again, reloaded.
        panel->openTask(view->table()->rows().first()->id);
        session->settle();
        ASSERT_NE(panel->taskPanel(), nullptr);
        // Marked with the task already open, so the list's first load is not counted and a request
        // after Escape can only be the reload. The list is then asked for through the panel again,
        // not through `view`.
        const qint64 since = lastSeq();
        QTest::keyClick(panel->taskPanel(), Qt::Key_Escape);
        session->settle();
        EXPECT_EQ(panel->taskPanel(), nullptr);
        ASSERT_NE(panel->memberView(), nullptr);
        settleFor(*session, [&] { return !queries(QStringLiteral("/api/v1/reporting/overview/member/tasks/*"), since).isEmpty(); },
                  10000);
        EXPECT_FALSE(queries(QStringLiteral("/api/v1/reporting/overview/member/tasks/*"), since).isEmpty());
    }
}

TEST_F(TeamReportsStandin, GroupsFoldAndShowMoreByTens) {
    auto session = start(QStringLiteral("/reporting/projects"));
    DeskRepProjectsPage* page = projectsPage(*session);
    ASSERT_NE(page, nullptr);
    page->setGrouped(true);
    page->setGroupBy(ProjectsGroupBy::health);
    RepGroupedProjects* view = page->groupedView();
    ASSERT_NE(view, nullptr);
    settleFor(*session, [view] { return !view->groups().isEmpty(); }, 10000);
    session->settle();
    // "On track" holds 25 projects; the health named "Not set" is shown as it is.
    const auto idOf = [view](const QString& name) {
        // Matches the group's raw name and not the text on its card. That is what lets the two
        // groups at the end of the test, both shown as "Not set", be told apart.
        for (const ProjectsReportGroup& g : view->groups()) {
            if (g->name == name) return g->id;
        }
        return QString();
    };
    const QString onTrack = idOf(QStringLiteral("On track"));
    ASSERT_NE(view->card(onTrack), nullptr);
    // Stays 0 if the group is missing, so the check for 25 below fails in that case too.
    qsizetype rows = 0;
    for (const ProjectsReportGroup& g : view->groups()) {
        if (g->id == onTrack) rows = g->rows.size();
    }
    ASSERT_EQ(rows, 25);
    // With 25 rows the steps are 10 shown and 15 left, 20 shown and 5 left, then 25 shown and no
    // button. The number on the button is what is left, not the size of the next step.
    EXPECT_EQ(view->shownRows(onTrack), 10);
    // Looks the button up each time, since the card's content changes with every step; null means
    // that the card offers nothing more.
    const auto more = [&] { return view->card(onTrack)->findChild<TlButton*>(QStringLiteral("showMore")); };
    ASSERT_NE(more(), nullptr);
    EXPECT_EQ(more()->text(), "Show more (15)");
    view->showMore(onTrack);
    session->settle();
    EXPECT_EQ(view->shownRows(onTrack), 20);
    ASSERT_NE(more(), nullptr);
    EXPECT_EQ(more()->text(), "Show more (5)");
    // Folding keeps the raised limit.
    view->toggle(onTrack);
    session->settle();
    // A folded group counts as showing 0 rows, while its limit of 20 is kept and applies again on
    // opening.
    EXPECT_EQ(view->shownRows(onTrack), 0);
    view->toggle(onTrack);
    session->settle();
    EXPECT_EQ(view->shownRows(onTrack), 20);
    view->showMore(onTrack);
    session->settle();
    // Another ten would make 30; the count stops at the 25 rows there are.
    EXPECT_EQ(view->shownRows(onTrack), 25);
    EXPECT_EQ(more(), nullptr);
    auto* notSet = view->card(idOf(QStringLiteral("Not set")));
    ASSERT_NE(notSet, nullptr);
    // This group's name is the text "Not set" itself. The other one is named "not_set" and must be
    // turned into the same words, so the two cards read alike but have separate ids.
    EXPECT_EQ(notSet->findChild<ReportFoldLine*>()->text(), "Not set");
    auto* none = view->card(idOf(QStringLiteral("not_set")));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->findChild<ReportFoldLine*>()->text(), "Not set");
}

TEST_F(TeamReportsStandin, PanelTaskGroupsAndLiveReload) {
    auto session = start(QStringLiteral("/reporting/projects"));
    DeskRepProjectsPage* page = projectsPage(*session);
    ASSERT_NE(page, nullptr);
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.search = QStringLiteral("Launch")}); });
    settleFor(*session, [page] { return page->table()->rows().size() == 1; }, 10000);
    ASSERT_EQ(page->table()->rows().size(), 1);
    // Kept as a copy because the project's id is needed until the end of the test, for the room
    // and for the announcements.
    const ProjectsReportRow launch = page->table()->rows().first();
    page->openProject(launch);
    session->settle();
    DeskProjectReportPanel* panel = page->projectPanel();
    ASSERT_NE(panel, nullptr);
    panel->setTab(DeskProjectReportPanel::Tab::tasks);
    auto* tasks = qobject_cast<ProjectTasksTab*>(panel->tabView());
    ASSERT_NE(tasks, nullptr);
    settleFor(*session, [tasks] { return !tasks->shownGroups().isEmpty(); }, 10000);
    // At least two groups are needed for the search below to have one to drop.
    ASSERT_GE(tasks->shownGroups().size(), 2);
    // A search drops the groups left without a task; a header counts only what it shows.
    const QString firstGroup = tasks->shownGroups().first().first;
    tasks->toggleGroup(firstGroup);
    EXPECT_TRUE(tasks->collapsed().contains(firstGroup));
    tasks->setSearch(QStringLiteral("LAUNCH PLAN"));
    session->settle();
    ASSERT_EQ(tasks->shownGroups().size(), 1);
    EXPECT_EQ(tasks->shownGroups().first().second, 1);
    tasks->setSearch(QStringLiteral("no such task"));
    session->settle();
    EXPECT_TRUE(tasks->shownGroups().isEmpty());
    EXPECT_NE(tasks->stateView(), nullptr);
    tasks->setSearch(QString());
    // Another grouping opens every group.
    tasks->setGrouping(ProjectTaskGrouping::priority);
    settleFor(*session, [tasks] { return !tasks->shownGroups().isEmpty(); }, 10000);
    // The first group was folded above and not opened again, so an empty set shows that the change
    // of grouping cleared it.
    EXPECT_TRUE(tasks->collapsed().isEmpty());

    // A task opened from the Tasks tab by Return: Escape comes back to the Tasks tab, not to the Overview.
    settleFor(*session, [tasks] { return !tasks->table()->rows().isEmpty(); }, 10000);
    ASSERT_FALSE(tasks->table()->rows().isEmpty());
    tasks->table()->setFocus(Qt::TabFocusReason);
    // Down gives the table a current row, which Return then opens.
    QTest::keyClick(tasks->table(), Qt::Key_Down);
    QTest::keyClick(tasks->table(), Qt::Key_Return);
    ASSERT_TRUE(settleFor(*session, [panel] { return panel->taskPanel() != nullptr; }, 10000));
    // The key goes to whatever has the focus, as it would from a real keyboard, since the opened
    // task may have taken it. The panel stands in when nothing has the focus, because keyClick()
    // needs a widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : panel, Qt::Key_Escape);
    session->settle();
    EXPECT_EQ(panel->taskPanel(), nullptr);
    EXPECT_EQ(panel->tab(), DeskProjectReportPanel::Tab::tasks);
    // Fetched again, as the tab's earlier view may have been replaced while the task was open.
    tasks = qobject_cast<ProjectTasksTab*>(panel->tabView());
    ASSERT_NE(tasks, nullptr);

    // A burst of the project's update announcements reloads the figures once.
    panel->setTab(DeskProjectReportPanel::Tab::overview);
    settleFor(*session, [panel] {
        auto* overview = qobject_cast<ProjectOverviewTab*>(panel->tabView());
        return overview && overview->figures();
    }, 10000);
    // The panel follows the project's room: the announcements below go to it.
    ASSERT_TRUE(settleFor(*session, [&] { return test::inProjectRoom(*standin, launch->id); }, 10000));
    const qint64 since = lastSeq();
    // The id goes in twice, as the payload's project and as the room. For an id of x the text is
    // {"event": "22", "payload": {"project_id": "x"}, "room": "x"}.
    const QByteArray announce = R"({"event": "22", "payload": {"project_id": ")" + launch->id.toUtf8() + R"("}, "room": ")" +
                            launch->id.toUtf8() + R"("})";
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(standin->send("POST", "/__standin/realtime/emit", announce, {{"Content-Type", "application/json"}}).status,
                  200);
    }
    const AsyncValue<SocketPtr> socket = session->container().read(socketProvider);
    ASSERT_TRUE(socket.hasData() && socket.value());
    // All three announcements must be in before the clock moves. One that arrived after the pause
    // had run out would start a pause of its own and cause a second reload.
    ASSERT_TRUE(test::heardEverythingSent(*standin, *socket.value()));
    const QString info = QStringLiteral("/api/v1/reporting/overview/project/info/*");
    // The clock stands still during the burst, so the pause can be tested to the millisecond: one
    // short of it nothing may have been asked, and the single millisecond added next makes the
    // reload due.
    realtimeClock.advance(kLiveRefreshQuietMs - 1);
    session->settle();
    EXPECT_TRUE(queries(info, since).isEmpty()) << "reloaded before the quiet time passed";
    realtimeClock.advance(1);
    settleFor(*session, [&] { return !queries(info, since).isEmpty(); }, 10000);
    // The whole burst is heard and its one pause has run: nothing further is due.
    realtimeClock.advance(kLiveRefreshQuietMs);
    session->settle();
    // A count of 3 would mean one reload for each announcement; the burst has to end in a single
    // one.
    EXPECT_EQ(queries(info, since).size(), 1);
}

}  // namespace
}  // namespace tallowen
