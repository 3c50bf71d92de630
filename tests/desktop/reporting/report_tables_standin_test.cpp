// The tables of the report pages (and of the other pages whose cells are made from the catalogue) bind rows
// long after the build that made their columns has returned: while they scroll, when the window grows, when
// the keyboard cursor moves, and between a change of language and the page's own rebuild. Each page is shown
// with the stand-in's demo team, everything is loaded again, and every row of every table is bound; then the
// language changes while something bound to that change before the page scrolls every table again.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QSet>

#include "core/state/team_data_reset.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"
#include "desktop/utils/desk_project_tab.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/projects_report.h"
#include "l10n/localization_scope.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

// The tables shown in the window that have rows.
QList<TlDataTableBase*> filledTables(QWidget* window) {
    QList<TlDataTableBase*> tables;
    for (TlDataTableBase* table : window->findChildren<TlDataTableBase*>())
        if (table->isVisible() && table->rowCount() > 0) tables << table;
    return tables;
}

// Binds every row of every shown table in turn, as a person moving the keyboard cursor down, scrolling down
// and back with the wheel, and to the right would.
void bindEveryRow(QWidget* window) {
    for (TlDataTableBase* table : filledTables(window)) {
        for (int row = 0; row < table->rowCount(); ++row) table->reveal(row);
        QScrollBar* bar = table->verticalScrollBar();
        for (int step = 10; step >= 0; --step) bar->setValue(bar->maximum() * step / 10);
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        table->horizontalScrollBar()->setValue(0);
    }
}

class ReportTablesStandin : public render::StandinScreenTest {
protected:
    // The velocity report opens with the default template's last 14 days, in which the demo project completed
    // no sprint (its last one ended on the 31st of December): the last 90 days hold its sprints.
    static void widenVelocity(ScreenSession& session) {
        auto* page = shownWidget<DeskAnVelocityPage>(session);
        ASSERT_NE(page, nullptr);
        AnalyticsReportFilters* state = page->filterState();
        settleFor(session, [state] { return !state->filters().projectIds.isEmpty(); }, 10000);
        state->setFilters(state->filters().copyWith({.period = AnalyticsPeriod::last90}));
    }

    // Shows each location, loads everything again and binds every row; then changes the language (to German and
    // back, one location after the other) while the tables are bound again before the page makes its columns
    // anew.
    void visit(const QStringList& locations, bool reload) {
        auto session = startScreen({.size = QSize(1400, 760)});
        LocalizationScope* scope = LocalizationScope::find(session->window());
        ASSERT_NE(scope, nullptr);
        // Connected before any of the pages is made, so it runs before their own rebuilds.
        QObject::connect(scope, &LocalizationScope::localeChanged, session->window(),
                         [window = session->window()] { bindEveryRow(window); });
        bool german = false;
        for (const QString& location : locations) {
            SCOPED_TRACE(location.toStdString());
            session->go(location);
            if (location.endsWith(QLatin1String("/velocity"))) widenVelocity(*session);
            ASSERT_TRUE(settleFor(*session, [&] { return !filledTables(session->window()).isEmpty(); }, 10000));
            if (reload) {
                TeamDataReset::instance().invalidateAll(session->container());
                session->settle();
                bindEveryRow(session->window());
            }
            german = !german;
            scope->setLocale(QLocale(german ? QLocale::German : QLocale::English));
            session->settle();
            bindEveryRow(session->window());
        }
    }
};

TEST_F(ReportTablesStandin, ReportTablesBindRowsAfterAReloadAndAChangeOfLanguage) {
    visit({QStringLiteral("/reporting/overview"), QStringLiteral("/reporting/projects"),
           QStringLiteral("/reporting/members"), QStringLiteral("/reporting/all-tasks"),
           QStringLiteral("/reporting/progress-tracking"), QStringLiteral("/reporting/time-sheet-logs"),
           QStringLiteral("/team-lead-reports/overview"), QStringLiteral("/reporting/analytics/velocity"),
           QStringLiteral("/reporting/analytics/project-health"),
           QStringLiteral("/reporting/analytics/planned-vs-actual-tasks"),
           QStringLiteral("/reporting/analytics/utilization"), QStringLiteral("/reporting/analytics/budget-tracking")},
          true);
}

// The projects report with 50 rows a page, scrolled by the wheel after its reload.
TEST_F(ReportTablesStandin, ProjectsReportScrollsFiftyRowsAfterAReload) {
    auto session = startScreen({.location = QStringLiteral("/reporting/projects"), .size = QSize(1400, 760)});
    auto* page = shownWidget<DeskRepProjectsPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000));
    page->change([](const ProjectsReportQuery& q) { return q.copyWith({.page = 1, .size = 50}); });
    session->settle();
    session->container().invalidateFamily(&projectsReportProvider);
    session->settle();
    ASSERT_FALSE(page->table()->rows().isEmpty());
    QScrollBar* bar = page->table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (int step = 0; step <= 20; ++step) bar->setValue(bar->maximum() * step / 20);
}

// Once the screen is settled, the rows of the time entries table are there to be seen, whatever order the
// page's replies came in: the header over no rows under "1–3 of 3" was rows whose entrance had not played.
TEST_F(ReportTablesStandin, TimeEntriesRowsAreSeenOnceTheScreenSettles) {
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        // No quiet time at all: the screen counts as settled at the first turn with nothing under way, as a
        // busy machine makes it when a turn of the event loop outlasts the quiet time.
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(QStringLiteral("owner"));
        options.size = QSize(1280, 800);
        options.settleMs = 0;
        auto session = ScreenSession::start(options);
        session->go(QStringLiteral("/projects/time-entries"));
        ASSERT_FALSE(filledTables(session->window()).isEmpty());
        const QImage picture = session->render();
        for (TlDataTableBase* table : filledTables(session->window())) {
            // What the picture shows where the first row stands: its text, not the table's bare surface.
            const QRect first = table->viewport()->rect().intersected(
                QRect(0, 0, table->viewport()->width(), int(table->rowHeight())));
            const QPoint origin = table->viewport()->mapTo(session->window(), QPoint());
            QSet<QRgb> colours;
            for (int y = first.top(); y <= first.bottom(); y += 2)
                for (int x = first.left(); x <= first.right(); x += 2) colours.insert(picture.pixel(origin + QPoint(x, y)));
            EXPECT_GT(colours.size(), 3) << "the first row shows nothing";
            EXPECT_EQ(table->arrival(), 1.0);
            for (int row = 0; row < table->rowCount(); ++row) {
                const TlTableRow* shown = table->rowWidget(row);
                if (!shown) continue;
                const TlLayer* layer = TlLayer::find(shown);
                EXPECT_TRUE(!layer || layer->opacity() == 1.0) << "row " << row << " at " << layer->opacity();
            }
        }
    }
}

// The billable state is a state column: in German, at 1280 px, "Nicht abrechenbar" shows whole ("Nicht
// abrechen…" in its 130 px).
TEST_F(ReportTablesStandin, GermanTimeEntriesShowTheirBillableStatesWhole) {
    auto session = startScreen({.location = QStringLiteral("/projects/time-entries"), .locale = QStringLiteral("de"),
                                .size = QSize(1280, 800)});
    const QList<TlDataTableBase*> tables = filledTables(session->window());
    ASSERT_FALSE(tables.isEmpty());
    TlDataTableBase* table = tables.first();
    int column = -1;
    for (int i = 0; i < table->columnSpecs().size(); ++i)
        if (table->columnSpecs().at(i).key == QStringLiteral("billable")) column = i;
    ASSERT_GE(column, 0);
    int seen = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const TlTableRow* shown = table->rowWidget(row);
        auto* label = shown ? qobject_cast<TlLabel*>(shown->cellWidgetAt(column)) : nullptr;
        if (!label) continue;
        ++seen;
        EXPECT_FALSE(label->isCut()) << label->text().toStdString();
    }
    EXPECT_GT(seen, 0);
}

TEST_F(ReportTablesStandin, OtherTablesMadeFromTheCatalogueBindRowsAfterAChangeOfLanguage) {
    visit({QStringLiteral("/client-portal/invoices"), QStringLiteral("/client-portal/quotes"),
           QStringLiteral("/client-portal/clients"), QStringLiteral("/client-portal/audit-log"),
           QStringLiteral("/admin-center/security"), QStringLiteral("/home/my-team"), QStringLiteral("/projects/files"),
           deskProjectLocation(kDemoProject, DeskProjectTab::taskList),
           deskProjectLocation(kDemoProject, DeskProjectTab::members),
           deskProjectLocation(kDemoProject, DeskProjectTab::releases),
           deskProjectLocation(kDemoProject, DeskProjectTab::finance)},
          false);
}

}  // namespace
}  // namespace tallowen
