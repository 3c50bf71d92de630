// The team timeline against the stand-in's demo team: months and days with an expanded project and an
// undated one (rendered to PNG), a bar drag that saves and reloads, and one that fails and springs back.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/pages/planner/desk_timeline_page.h"
#include "desktop/widgets/time_chart/timeline_charts.h"
#include "l10n/gen/app_localizations.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/focus_marks.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class TimelineStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale) {
        return startScreen({.location = QStringLiteral("/planner/timeline"), .theme = theme, .locale = locale});
    }
    // The first project bar in view.
    static DeskDragBar* firstProjectBar(DeskTimelinePage* page) {
        // A height of 26 marks a project bar here; bars of another height in the same layer are
        // passed over. First means first in child order, not leftmost or topmost. Without a match
        // the result is null, so callers assert it before use.
        for (DeskDragBar* bar : page->chart()->barLayer()->findChildren<DeskDragBar*>()) {
            if (bar->config().height == 26) return bar;
        }
        return nullptr;
    }

    // The controls over the chart come in reading order, each named, and all before the first row.
    static void expectControlsInReadingOrder(DeskTimelinePage* page) {
        const QList<QWidget*> stops = test::chainStops(page);
        const qsizetype row = stops.indexOf(page->chart()->nameOf(0));
        // indexOf gives -1 for a name that is not in the chain. ASSERT leaves this helper and not
        // the test that called it, so the caller runs on after a failure here.
        ASSERT_GE(row, 0);
        const QList<QWidget*> controls{page->zoomSwitch(), page->rangeButton()};
        for (QWidget* control : controls) {
            const QList<QWidget*> own = tlTabStops(control);
            ASSERT_FALSE(own.isEmpty()) << control->metaObject()->className();
            for (QWidget* stop : own) {
                const qsizetype at = stops.indexOf(stop);
                // A stop missing from the chain has index -1, which would pass the comparison with
                // row below, so it is ruled out first.
                EXPECT_GE(at, 0) << control->metaObject()->className();
                EXPECT_LT(at, row) << control->metaObject()->className() << " comes before the rows";
            }
        }
        for (DeskMultiFilter* filter : page->findChildren<DeskMultiFilter*>()) {
            const qsizetype at = stops.indexOf(filter);
            EXPECT_GE(at, 0);
            EXPECT_LT(at, row) << "a filter comes before the rows";
        }
        test::expectNamedInReadingOrder(page, stops, row);
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(stops[row]);
        EXPECT_TRUE(first && !first->text(QAccessible::Name).isEmpty()) << "the first row is named";
    }
};

TEST_F(TimelineStandin, MonthsAndDaysWithAnExpandedAndAnUndatedProject) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(theme, locale);
            auto* page = session->window()->findChild<DeskTimelinePage*>();
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->chart(), nullptr);
            ASSERT_FALSE(page->shown().isEmpty());
            page->toggle(page->shown().first().id);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("timeline-months-%1-%2.png").arg(theme, locale))));
            page->setZoom(DeskTimeZoom::days);
            session->settle();
            // Bring the first project without both dates into view and hover its strip to show the preview.
            int undatedRow = -1;
            // Walks the chart's rows and the shown projects side by side. A row 44 high counts as
            // a project and moves project on; other rows, such as those under the project expanded
            // above, move row alone. If project 0 has two such rows below it, project 1 is found
            // at row 3. The walk ends when either list runs out, which leaves undatedRow at -1 if
            // none matched.
            for (int row = 0, project = 0; row < page->chart()->rowCount() && project < page->shown().size(); ++row) {
                if (page->chart()->rowHeight(row) != 44) continue;
                const TimelineProject& p = page->shown().at(project++);
                if (!timelineParse(p.start) || !timelineParse(p.end)) {
                    undatedRow = row;
                    break;
                }
            }
            ASSERT_GE(undatedRow, 0) << "the demo team has a project without both dates";
            page->chart()->ensureRowVisible(undatedRow);
            session->settle();
            auto* undated = page->chart()->stripOf(undatedRow)->findChild<TimelineUndated*>();
            ASSERT_NE(undated, nullptr);
            undated->hoverAt(undated->button()->x() + 200.0);
            ASSERT_TRUE(undated->hoverDay());
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("timeline-days-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(TimelineStandin, ADraggedBarSavesAndReloadsAndAFailedOneSpringsBack) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskTimelinePage*>();
    ASSERT_NE(page, nullptr);
    page->setZoom(DeskTimeZoom::days);
    session->settle();
    DeskDragBar* bar = firstProjectBar(page);
    ASSERT_NE(bar, nullptr);
    // Copied before the drag, so that the old dates can still be compared once the bar has been
    // replaced.
    const auto [start, end] = bar->shownRange();
    // The drag starts at 0 and ends at 80 pixels, two days at 40 pixels a day. The zoom set above
    // matters: another day width would give another number of days.
    bar->beginDrag(DeskDragMode::move, 0);
    bar->updateDrag(2 * 40);
    bar->endDrag();
    session->settle();
    const auto saved = standin->requests(QStringLiteral("/api/v1/schedule-gannt-v2/timeline/projects/*/dates"), "PUT");
    ASSERT_EQ(saved.size(), 1);
    // The body is searched for the new start; the new end is checked on the reloaded bar below.
    EXPECT_TRUE(saved.first().body.contains(start.date().addDays(2).toString(Qt::ISODate).toUtf8()));
    // The reload brings the new dates to a new bar.
    bar = firstProjectBar(page);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->config().startDay.date(), start.date().addDays(2));
    EXPECT_EQ(bar->config().endDay.date(), end.date().addDays(2));

    // From here a save is answered with status 500. The fault has to be in place before the drag,
    // or the save would succeed and nothing would spring back.
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = QStringLiteral("/api/v1/schedule-gannt-v2/timeline/projects/*/dates"),
                                    .status = 500}).isEmpty());
    const auto before = bar->shownRange();
    bar->beginDrag(DeskDragMode::end, 0);
    bar->updateDrag(3 * 40);
    bar->endDrag();
    session->settle();
    bar = firstProjectBar(page);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->shownRange(), before);
    EXPECT_FALSE(bar->pending());
}

TEST_F(TimelineStandin, RowsMoveTheFocusByKeyboard) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskTimelinePage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->chart(), nullptr);
    page->chart()->focusRow(0);
    QWidget* first = page->chart()->nameOf(0);
    ASSERT_NE(first, nullptr);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(session->window()->focusWidget(), page->chart()->nameOf(1));
    // Space expands the focused project: its tasks (or a note) follow it.
    const int rows = page->chart()->rowCount();
    QTest::keyClick(page->chart()->nameOf(1), Qt::Key_Space);
    session->settle();
    EXPECT_GT(page->chart()->rowCount(), rows);
}

TEST_F(TimelineStandin, TabReachesTheControlsInReadingOrderBeforeTheRows) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskTimelinePage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->chart(), nullptr);
    expectControlsInReadingOrder(page);
    // Picking a range and clearing it keeps the keyboard on the range control.
    QWidget* range = tlTabStops(page->rangeButton()).first();
    range->setFocus(Qt::TabFocusReason);
    std::optional<QDate> start;
    // The range begins on the first readable start among the shown projects and spans 31 days with
    // both ends, for example 1 to 31 March. A range away from the projects could leave no chart to
    // check.
    for (const TimelineProject& p : page->shown())
        if (!start) start = timelineParse(p.start);
    ASSERT_TRUE(start);
    page->setRange(std::pair(*start, start->addDays(30)));
    session->settle();
    ASSERT_NE(page->chart(), nullptr);
    expectControlsInReadingOrder(page);
    EXPECT_EQ(session->window()->focusWidget(), range);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("timeline-range-light-de.png"))));
    const QList<QWidget*> stops = test::chainStops(page);
    const qsizetype at = stops.indexOf(range);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, stops.size());
    QWidget* clear = stops[at + 1];
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(clear);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text(QAccessible::Name), tlCatalogue(page).clear());
    clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clear, Qt::Key_Space);
    session->settle();
    EXPECT_FALSE(page->range());
    EXPECT_FALSE(clear->isVisible());
    // Clearing hides the widget that had the focus, so the focus needs a new place: the range
    // control.
    EXPECT_EQ(session->window()->focusWidget(), range);
    // A filter that leaves nothing: the empty state in place of the chart.
    page->setSelections({.projects = {QStringLiteral("none")}});
    session->settle();
    EXPECT_EQ(page->chart(), nullptr);
    EXPECT_NE(page->stateView(), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("timeline-empty-light-de.png"))));
}

}  // namespace
}  // namespace tallowen
