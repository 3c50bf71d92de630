// The team timeline against the stand-in's demo team: months and days with an expanded project and an
// undated one (rendered to PNG), a bar drag that saves and reloads, and one that fails and springs back.
#include <gtest/gtest.h>

#include <QTest>

#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_button.h"
#include "desktop/pages/planner/desk_time_chart.h"
#include "desktop/pages/planner/desk_timeline_page.h"
#include "desktop/pages/planner/timeline_charts.h"
#include "tests/render/standin_screen_test.h"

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
        for (DeskDragBar* bar : page->chart()->barLayer()->findChildren<DeskDragBar*>()) {
            if (bar->config().height == 26) return bar;
        }
        return nullptr;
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
    const auto [start, end] = bar->shownRange();
    bar->beginDrag(DeskDragMode::move, 0);
    bar->updateDrag(2 * 40);
    bar->endDrag();
    session->settle();
    const auto saved = standin->requests(QStringLiteral("/api/v1/schedule-gannt-v2/timeline/projects/*/dates"), "PUT");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().body.contains(start.date().addDays(2).toString(Qt::ISODate).toUtf8()));
    // The reload brings the new dates to a new bar.
    bar = firstProjectBar(page);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->config().startDay.date(), start.date().addDays(2));
    EXPECT_EQ(bar->config().endDay.date(), end.date().addDays(2));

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

}  // namespace
}  // namespace tallowen
