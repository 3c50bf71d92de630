// Every report view against the stand-in: after a first answer the service fails the read of a changed query,
// and the view shows the failure in the answer's place, naming what was asked, with Retry, and nothing of the
// answer before; Retry brings the answer. And the members-time cards, which never show figures of filters that
// are being read again or failed.
#include <gtest/gtest.h>


#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/requests/change_request_list_page.h"
#include "desktop/pages/client_portal/shared/list_frame.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/panels/member_panel_lists.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/reports/all_tasks_page.h"
#include "desktop/pages/reporting/reports/members_report_page.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "desktop/pages/reporting/time/members_time_page.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/pages/reporting/time/time_logs_page.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/time_report_providers.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Whether `done` holds once the screen settled; a settle waits for every pending read, so what has not come
// after a few seconds (scaled) is not coming.
bool readsUntil(ScreenSession& session, const std::function<bool()>& done) {
    // A condition that already holds returns at once, without a settle. After a change or a click
    // the condition must therefore be one the old state cannot meet.
    return done() || render::settleUntil(session, done, 4000);
}

// The error view shown inside `scope`, or null.
TlErrorState* shownError(QWidget* scope) {
    if (!scope) return nullptr;
    // The search goes through all descendants, and views that exist but are hidden are passed
    // over, so an error view left hidden after a good read does not count.
    for (TlErrorState* view : scope->findChildren<TlErrorState*>())
        if (view->isVisible()) return view;
    return nullptr;
}

// Whether a table inside `scope` shows rows.
bool rowsShown(QWidget* scope) {
    // Both a hidden table with rows and a visible table without rows count as nothing shown.
    // Unlike shownError, this needs a non-null scope.
    for (TlDataTableBase* table : scope->findChildren<TlDataTableBase*>())
        if (table->isVisible() && table->rowCount() > 0) return true;
    return false;
}

// What a view shows, for a failure's message: its visible error, empty and loading views and table rows.
std::string shownFaces(QWidget* scope) {
    if (!scope) return "no view";
    QStringList faces;
    if (TlErrorState* error = shownError(scope)) faces.append(QStringLiteral("an error view (%1)").arg(error->asked()));
    for (TlEmptyState* empty : scope->findChildren<TlEmptyState*>())
        if (empty->isVisible()) faces.append(QStringLiteral("an empty view"));
    for (TlSkeletonList* loading : scope->findChildren<TlSkeletonList*>())
        if (loading->isVisible()) faces.append(QStringLiteral("a loading view"));
    for (TlDataTableBase* table : scope->findChildren<TlDataTableBase*>())
        if (table->isVisible()) faces.append(QStringLiteral("a table of %1 rows").arg(table->rowCount()));
    // A view with a failed search and an emptied table reads "it shows an error view (footer), a
    // table of 0 rows".
    return ("it shows " + (faces.isEmpty() ? QStringLiteral("none of them") : faces.join(QStringLiteral(", ")))).toStdString();
}

// One report view: where it is, the view to look into, when its first answer is there, the read the service
// fails, how the query changes (from what the first answer shows) and a part of what the error then names,
// and whether anything of the answer before is shown.
struct ReadRow {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits. FailedReadsInBothLooks also finds its rows by it.
    const char* name;
    QString location;
    QByteArray method;
    // Together with the method this picks the read that addFault makes fail, so it must match the
    // read that the change sets off, not merely one made by the same page.
    QString path;
    // Called once per session, right after the start. The widget it returns is used until the test
    // ends, so it has to outlive the change and the Retry.
    std::function<QWidget*(ScreenSession&)> view;
    // Asked both for the first answer and after Retry. It must be false while an error view is
    // visible, or the wait after Retry would end before the new answer came.
    std::function<bool(QWidget* view)> answered;
    // Returns text the error must contain. An empty return asks nothing of the error's text, since
    // every string contains the empty one.
    std::function<QString(QWidget* view)> change;
    // Anything of an answer on the view (rows, figures, a total); by default a table's rows.
    std::function<bool(QWidget* view)> answerShown = rowsShown;
};

template <class W>
W* readsScreen(ScreenSession& session) {
    // Gives null both when no screen is up and when the screen is of another class, so callers can
    // tell a wrong location from a page that has not answered.
    return qobject_cast<W*>(session.app()->routerView()->screen());
}

// The members report with the first member's panel open on `tab`.
QWidget* memberTab(ScreenSession& s, DeskMemberReportPanel::Tab tab) {
    auto* page = readsScreen<DeskRepMembersPage>(s);
    // The first row is taken below, and first() must not be called on an empty list, so the rows
    // have to be there before going on.
    if (!page || !readsUntil(s, [&] { return page->table()->rowCount() > 0; })) return nullptr;
    const MembersReportRow row = page->table()->rows().first();
    page->openMember(row->id, row->name);
    // The panel is not taken for granted right after openMember; setTab needs it to exist.
    if (!readsUntil(s, [&] { return page->memberPanel() != nullptr; })) return nullptr;
    // Only the tab is chosen here. Waiting for its content is left to the row's own answered
    // check.
    page->memberPanel()->setTab(tab);
    return page->memberPanel();
}

QList<ReadRow> readRows() {
    // The list is built when the tests are registered, before any session exists. That is why the
    // lambdas capture nothing and get the session or the view handed in.
    QList<ReadRow> rows;
    rows.append({.name = "MembersReport", .location = "/reporting/members", .method = "GET", .path = "/api/v1/reporting/members",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskRepMembersPage>(s); },
                 .answered = [](QWidget* v) { return static_cast<DeskRepMembersPage*>(v)->table()->rowCount() > 0 && !shownError(v); },
                 .change = [](QWidget* v) {
                     // A search for the last member shown, by the first word of the name.
                     auto* page = static_cast<DeskRepMembersPage*>(v);
                     // Cuts at the first space, so "First Last" gives "First". Taking a name that
                     // is on the screen makes sure the search can find someone once Retry works.
                     const QString name = page->table()->rows().last()->name.section(u' ', 0, 0);
                     // copyWith replaces the search alone; the rest of the query stays as the page
                     // had it.
                     page->setQuery(page->query().copyWith({.search = name}));
                     return name;
                 },
                 .answerShown = [](QWidget* v) {
                     auto* page = static_cast<DeskRepMembersPage*>(v);
                     // A space in the title counts as part of an answer too, so the title has to
                     // be a single word while the error stands.
                     return rowsShown(v) || page->pager()->isVisible() || page->title()->text().contains(u' ');
                 }});
    rows.append({.name = "AllTasks", .location = "/reporting/all-tasks", .method = "POST", .path = "/api/v1/reporting/all-tasks",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskRepTasksPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     auto* page = static_cast<DeskRepTasksPage*>(v);
                     page->setQuery(page->query().copyWith({.page = 2}));
                     return QStringLiteral("2");
                 },
                 .answerShown = [](QWidget* v) {
                     auto* page = static_cast<DeskRepTasksPage*>(v);
                     // One card with anything but the dash is enough to say that figures of an
                     // answer are still up, even when the table is already empty.
                     for (ReportFigureCard* card : page->cards())
                         if (card->valueText() != QStringLiteral("—")) return true;
                     return rowsShown(v) || page->pager()->isVisible();
                 }});
    rows.append({.name = "ProjectsReport", .location = "/reporting/projects", .method = "GET", .path = "/api/v1/reporting/projects",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskRepProjectsPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     // This page takes a function from the current query to the next one instead
                     // of a finished query. At least one project must match "in", because the
                     // answer after Retry is recognised by its rows.
                     static_cast<DeskRepProjectsPage*>(v)->change(
                         [](const ProjectsReportQuery& q) { return q.copyWith({.search = QStringLiteral("in")}); });
                     return QStringLiteral("in");
                 }});
    // Same location as MembersReport, but the view is the member's panel and the failing read is
    // the panel's own. The members list behind it is read before the fault is set and is not
    // looked at.
    rows.append({.name = "MemberOverview", .location = "/reporting/members", .method = "GET",
                 .path = "/api/v1/reporting/overview/member/info",
                 .view = [](ScreenSession& s) { return memberTab(s, DeskMemberReportPanel::Tab::overview); },
                 .answered = [](QWidget* v) {
                     auto* tab = v->findChild<MemberOverviewTab*>();
                     // The tab and its figures may both be absent while the first read runs, so
                     // each is checked before the visibility is asked.
                     return tab && tab->figures() && tab->figures()->isVisible() && !shownError(v);
                 },
                 .change = [](QWidget* v) {
                     auto* panel = static_cast<DeskMemberReportPanel*>(v);
                     // Starts from the period the panel is showing and changes its duration only.
                     panel->setQuery(panel->key().period.copyWith({.duration = ReportDuration::lastQuarter}));
                     return QString();
                 },
                 .answerShown = [](QWidget* v) {
                     auto* tab = v->findChild<MemberOverviewTab*>();
                     return tab && tab->figures() && tab->figures()->isVisible();
                 }});
    rows.append({.name = "MemberTimeLogs", .location = "/reporting/members", .method = "POST",
                 .path = "/api/v1/reporting/members/single-member-timelogs",
                 .view = [](ScreenSession& s) { return memberTab(s, DeskMemberReportPanel::Tab::timeLogs); },
                 .answered = [](QWidget* v) {
                     auto* tab = v->findChild<MemberTimeLogsTab*>();
                     // Visibility of the days decides here, not a row count: the same widget may
                     // exist while the error stands in its place.
                     return tab && tab->days()->isVisible() && !shownError(v);
                 },
                 .change = [](QWidget* v) {
                     // The tab is found without a null check because the change runs only after
                     // answered has already found it.
                     v->findChild<MemberTimeLogsTab*>()->setBillable(true, false);
                     return QString();
                 },
                 .answerShown = [](QWidget* v) {
                     auto* tab = v->findChild<MemberTimeLogsTab*>();
                     return tab && tab->days()->isVisible();
                 }});
    rows.append({.name = "TimeLogs", .location = "/reporting/time-sheet-logs", .method = "POST",
                 .path = "/api/v1/reporting/time-logs",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskTimeLogsPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     // The second page of pages half as long as the first answer: it holds rows.
                     auto* page = static_cast<DeskTimeLogsPage*>(v);
                     const int shown = page->entriesTable()->rowCount();
                     // With 7 rows shown the size becomes 3 and the second page holds rows 4 to 6.
                     // The lower bound keeps the size from being 0 when one row is shown, but the
                     // second page would then be empty, so the first answer needs at least two
                     // entries.
                     page->setQuery(page->query().copyWith({.page = 2, .size = std::max(1, shown / 2)}));
                     return QStringLiteral("2");
                 }});
    rows.append({.name = "MembersTime", .location = "/reporting/time-sheet-members", .method = "POST",
                 .path = "/api/v1/reporting/time-reports/members/",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskTimeMembersPage>(s); },
                 .answered = [](QWidget* v) { return static_cast<DeskTimeMembersPage*>(v)->chart() != nullptr && !shownError(v); },
                 .change = [](QWidget* v) {
                     // Goes through the chip as a user would, so the link from the chip to the
                     // filters is tested as well.
                     static_cast<DeskTimeMembersPage*>(v)->onlyLoggedChip()->click();
                     return QString();
                 },
                 .answerShown = [](QWidget* v) {
                     auto* page = static_cast<DeskTimeMembersPage*>(v);
                     for (TimeFigureCard* card : page->figureCards())
                         if (card->valueText() != QStringLiteral("—")) return true;
                     // Reached only when all the cards show the dash; a chart still visible then
                     // counts as the old answer.
                     return page->chart() && page->chart()->isVisible();
                 }});
    rows.append({.name = "CumulativeFlow", .location = "/reporting/analytics/cumulative-flow", .method = "POST",
                 .path = "/api/v1/reporting/analytics/**/series",
                 .view = [](ScreenSession& s) -> QWidget* { return s.window()->findChild<DeskAnFlowPage*>(); },
                 .answered = [](QWidget* v) {
                     auto* page = static_cast<DeskAnFlowPage*>(v);
                     // The order is checked for being empty first, because first() needs an entry.
                     // A status without its legend row is not yet an answer.
                     return !page->statusOrder().isEmpty() && page->legendRow(page->statusOrder().first()) && !shownError(v);
                 },
                 .change = [](QWidget* v) {
                     AnalyticsReportFilters* state = static_cast<DeskAnFlowPage*>(v)->filterState();
                     // Flipping the present value, rather than setting a fixed one, makes the
                     // filters differ whatever the page starts with.
                     state->setFilters(state->filters().copyWith({.excludeWeekends = !state->filters().excludeWeekends}));
                     return QString();
                 },
                 .answerShown = [](QWidget* v) {
                     auto* page = static_cast<DeskAnFlowPage*>(v);
                     for (const QString& status : page->statusOrder())
                         if (auto* row = page->legendRow(status); row && row->isVisible()) return true;
                     return false;
                 }});
    rows.append({.name = "FinanceExpenses", .location = "/finance/expenses", .method = "GET",
                 .path = "/api/v1/finance-overview/fixed-costs",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskFinExpensesPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     // Emits the pager's own signal in place of a user's choice of 20 rows.
                     // Without a pager in the view nothing would change, no read would fail and
                     // the wait for the error would run out.
                     for (DeskPager* pager : v->findChildren<DeskPager*>()) emit pager->pageSizeRequested(20);
                     return QStringLiteral("1");
                 }});
    rows.append({.name = "PortalChangeRequests", .location = "/client-portal/change-requests", .method = "GET",
                 .path = "/api/v1/clients/portal/v2/change-requests",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskCpChangeRequestsPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     static_cast<DeskCpChangeRequestsPage*>(v)->frame()->setSearch(QStringLiteral("footer"));
                     return QStringLiteral("footer");
                 }});
    rows.append({.name = "PortalClients", .location = "/client-portal/clients", .method = "GET",
                 .path = "/api/v1/clients/portal/v2/organizations",
                 .view = [](ScreenSession& s) -> QWidget* { return readsScreen<DeskCpClientsPage>(s); },
                 .answered = [](QWidget* v) { return rowsShown(v) && !shownError(v); },
                 .change = [](QWidget* v) {
                     // As with the other searches, a client has to match, or Retry would bring an
                     // empty table and the test would fail.
                     static_cast<DeskCpClientsPage*>(v)->setSearch(QStringLiteral("North"));
                     return QStringLiteral("North");
                 }});
    return rows;
}

// GoogleTest finds this by the type's namespace, so it must stay beside ReadRow. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const ReadRow& row, std::ostream* os) {
    *os << row.name;
}

// Serves the parameterised test and the plain ones below. The plain ones have no parameter, so
// they must not call GetParam().
class ReportReads : public render::StandinScreenTest, public ::testing::WithParamInterface<ReadRow> {};

TEST_P(ReportReads, AFailedReadOfAChangedQueryShowsTheFailureInTheAnswersPlaceAndRetryBringsTheAnswer) {
    const ReadRow& row = GetParam();
    auto session = startScreen({.location = row.location, .size = QSize(1440, 900)});
    QWidget* view = row.view(*session);
    ASSERT_NE(view, nullptr);
    // The first answer must be up before the fault is set. Otherwise the first read could fail
    // too, and there would be no old answer whose removal could be checked.
    ASSERT_TRUE(readsUntil(*session, [&] { return row.answered(view); })) << "no first answer: " << shownFaces(view);

    const QString fault = standin->addFault({.method = row.method, .path = row.path, .status = 500, .sticky = true});
    // Without a fault in place the changed query would simply be answered, and the wait below
    // would fail with a misleading message.
    ASSERT_FALSE(fault.isEmpty());
    const QString asked = row.change(view);
    TlErrorState* error = nullptr;
    // The condition also stores the view it finds, so error points to the one seen by the last
    // check and is used from here on.
    ASSERT_TRUE(readsUntil(*session, [&] { return (error = shownError(view)) != nullptr; }))
        << "no error view: " << shownFaces(view);
    // Checked while the error is visible: an error view beside the old rows or figures is still a
    // failure.
    EXPECT_FALSE(row.answerShown(view)) << "the answer before stays under the changed query";
    ASSERT_NE(error->retryButton(), nullptr);
    // For the change requests, for example, the error has to contain "footer", so the reader knows
    // which query failed.
    EXPECT_TRUE(error->asked().contains(asked)) << error->asked().toStdString();

    // The fault has to go before the click, or Retry would run into the same failure.
    ASSERT_TRUE(standin->removeFault(fault));
    error->retryButton()->click();
    EXPECT_TRUE(readsUntil(*session, [&] { return row.answered(view); }))
        << "Try again did not bring the answer: " << shownFaces(view);
    EXPECT_EQ(shownError(view), nullptr);
}

// The names come out as EveryReportView/ReportReads, then the test's name, then the row's, as in
// "/MembersReport", which lets one view be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(EveryReportView, ReportReads, ::testing::ValuesIn(readRows()),
                         [](const ::testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

// How a failed read of a changed query looks, in both looks, in German.
TEST_F(ReportReads, FailedReadsInBothLooks) {
    // Kept in a local for the whole test, because the iterators found below point into it.
    const QList<ReadRow> all = readRows();
    for (const char* shown : {"MembersReport", "AllTasks", "MemberTimeLogs"}) {
        // A row renamed in readRows has to be renamed in the list above as well; the assertion
        // after the search stops the test before an end iterator is used.
        const auto row = std::find_if(all.begin(), all.end(), [&](const ReadRow& r) { return QLatin1String(r.name) == QLatin1String(shown); });
        ASSERT_NE(row, all.end());
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            SCOPED_TRACE((QString::fromLatin1(shown) + u' ' + theme).toStdString());
            // Three views in two themes make six passes, and each starts from a reset service, so
            // nothing done to it in one pass reaches the next picture.
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = row->location, .theme = theme, .locale = QStringLiteral("de"),
                                        .size = QSize(1440, 900)});
            QWidget* view = row->view(*session);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(readsUntil(*session, [&] { return row->answered(view); }));
            const QString fault = standin->addFault({.method = row->method, .path = row->path, .status = 500, .sticky = true});
            // The returned text is dropped: this test is for the pictures, and the wording is
            // checked by the parameterised test.
            row->change(view);
            ASSERT_TRUE(readsUntil(*session, [&] { return shownError(view) != nullptr; }));
            // The error view can be found while other reads are still pending; settling first
            // keeps a half-loaded page out of the picture.
            session->settle();
            // The first pass writes report-read-failed-membersreport-light-de.png. A picture that
            // cannot be saved fails the test but does not end the loop.
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("report-read-failed-%1-%2-de.png").arg(QString::fromLatin1(shown).toLower(), theme))));
            standin->removeFault(fault);
        }
    }
}

// The members-time cards say "—" while a report of changed filters is read (the chart keeps its bars, marked as
// kept) and after that read failed; never the figures of the filters before.
TEST_F(ReportReads, TheMembersTimeCardsNeverShowTheFiguresOfTheFiltersBefore) {
    auto session = startScreen({.location = "/reporting/time-sheet-members", .size = QSize(1440, 900)});
    auto* page = readsScreen<DeskTimeMembersPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(readsUntil(*session, [&] { return page->chart() != nullptr; }));
    const QString dash = QStringLiteral("—");
    // Guards the checks below: if the cards started with dashes, finding dashes later would prove
    // nothing.
    ASSERT_NE(page->figureCards().first()->valueText(), dash);
    // True only when all the cards show the dash, so expecting it to be false asks for at least
    // one real figure, not for all of them.
    const auto cardsDashed = [&] {
        for (TimeFigureCard* card : page->figureCards())
            if (card->valueText() != dash) return false;
        return true;
    };

    // Read again, slowly: the figures go, the bars stay dimmed.
    const QString slow = standin->addFault({.method = "POST", .path = "/api/v1/reporting/time-reports/members/", .delayMs = 400});
    page->onlyLoggedChip()->click();
    // Events are processed by hand instead of settling. A settle would wait out the delayed read,
    // and the state in between, which is tested here, would be gone.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cardsDashed());
    ASSERT_NE(page->chart(), nullptr);
    // The dimming is on the layer of the chart's parent, not on the chart itself, so the parent is
    // what is asked here and again after the read.
    EXPECT_LT(TlLayer::of(page->chart()->parentWidget())->opacity(), 1.0);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("members-time-reading-light-en.png"))));
    // Now the delayed read may finish: the figures come back and the opacity returns to exactly 1.
    session->settle();
    EXPECT_FALSE(cardsDashed());
    EXPECT_EQ(TlLayer::of(page->chart()->parentWidget())->opacity(), 1.0);

    // A failed read: the failure in place of the chart, and still no figures.
    const QString failing = standin->addFault({.method = "POST", .path = "/api/v1/reporting/time-reports/members/", .status = 500,
                                               .sticky = true});
    // The second click changes the filters once more. The test needs this to start a new read,
    // which then meets the failing fault.
    page->onlyLoggedChip()->click();
    ASSERT_TRUE(readsUntil(*session, [&] { return shownError(page) != nullptr; }));
    EXPECT_TRUE(cardsDashed());
    // Unlike the slow read, which keeps the old chart dimmed, a failed one leaves no chart at all.
    EXPECT_EQ(page->chart(), nullptr);
    standin->removeFault(failing);
    Q_UNUSED(slow);
}

}  // namespace
}  // namespace tallowen
