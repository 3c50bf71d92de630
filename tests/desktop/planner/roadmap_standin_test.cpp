// The roadmap tab against the stand-in's demo project: by phase with arrows and by status with the
// statuses dialog, and the phase dialog (rendered to PNG); a refused reorder and a refused cycle.
#include <gtest/gtest.h>

#include <QMap>
#include <QTest>

#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/pages/project/roadmap/desk_roadmap.h"
#include "desktop/pages/project/roadmap/roadmap_dialogs.h"
#include "features/tasks/application/task_detail_controller.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kRoadmapDemo = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class RoadmapStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale) {
        return startScreen({.location = QStringLiteral("/projects/") + kRoadmapDemo + QStringLiteral("?tab=roadmap"),
                            .theme = theme,
                            .locale = locale});
    }
    // Two open tasks of the roadmap with bars.
    static std::pair<QString, QString> twoTasks(DeskRoadmap* tab) {
        QStringList open;
        for (const RoadmapPosition& p : tab->positions()) {
            for (const RoadmapGroupView& g : tab->groups())
                for (const RoadmapTask& t : g.tasks)
                    if (t.id == p.taskId && !t.isDone && !open.contains(t.id)) open << t.id;
        }
        if (open.size() < 2) return {};
        return {open.at(0), open.at(1)};
    }
};

TEST_F(RoadmapStandin, ByPhaseWithArrowsByStatusWithItsDialogAndThePhaseDialog) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(theme, locale);
            auto* tab = session->window()->findChild<DeskRoadmap*>();
            ASSERT_NE(tab, nullptr);
            ASSERT_NE(tab->chart(), nullptr);
            const auto [a, b] = twoTasks(tab);
            ASSERT_FALSE(a.isEmpty());
            // A dependency for the arrow: b waits for a.
            if (theme == QStringLiteral("light") && locale == QStringLiteral("en")) {
                tab->addLink(b, a);
                session->settle();
            }
            tab->setZoom(DeskTimeZoom::weeks);
            session->settle();
            EXPECT_FALSE(tab->links().arrows.isEmpty());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("roadmap-phase-%1-%2.png").arg(theme, locale))));
            tab->setGrouping(RoadmapGroup::status);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("roadmap-status-%1-%2.png").arg(theme, locale))));
            TlOverlayRoute* statuses = showRoadmapStatusesDialog(tab, session->container(), kRoadmapDemo);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("roadmap-statuses-%1-%2.png").arg(theme, locale))));
            statuses->close();
            session->settle();
            TlOverlayRoute* phase = openRoadmapEditDialog(tab, QStringLiteral("Add phase"), {}, std::nullopt, true, true);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("roadmap-phase-dialog-%1-%2.png").arg(theme, locale))));
            phase->close();
            session->settle();
        }
    }
}

// The roadmap and the board agree on the phases: every task stands under the one phase that the rest of the
// client reads for it (the board's phase columns, the task panel), so both count the same tasks per phase.
TEST_F(RoadmapStandin, EveryTaskStandsUnderThePhaseTheBoardGivesIt) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* tab = session->window()->findChild<DeskRoadmap*>();
    ASSERT_NE(tab, nullptr);
    QMap<QString, QStringList> phasesOf;
    for (const RoadmapGroupView& group : tab->groups())
        for (const RoadmapTask& task : group.tasks) phasesOf[task.id] << (group.phase ? group.key : QString());
    ASSERT_FALSE(phasesOf.isEmpty());
    for (auto it = phasesOf.cbegin(); it != phasesOf.cend(); ++it) {
        EXPECT_EQ(it->size(), 1) << it.key().toStdString();
        const TaskDetail detail =
            test::waitFor(session->container().future(taskDetailProvider(TaskDetailKey{kRoadmapDemo, it.key()})));
        EXPECT_EQ(detail->phaseId.value_or(QString()), it->value(0)) << it.key().toStdString();
    }
}

TEST_F(RoadmapStandin, ACycleIsRefusedWithNothingSentAndARefusedReorderReturns) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* tab = session->window()->findChild<DeskRoadmap*>();
    ASSERT_NE(tab, nullptr);
    const auto [a, b] = twoTasks(tab);
    ASSERT_FALSE(a.isEmpty());
    tab->addLink(b, a);
    session->settle();
    ASSERT_EQ(standin->requests(QStringLiteral("/api/v1/task-dependencies"), "POST").size(), 1);
    // a waiting for b would close the loop: refused here, nothing sent.
    tab->addLink(a, b);
    session->settle();
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/task-dependencies"), "POST").size(), 1);

    // b waits for an open task, so the service refuses to move it.
    int group = -1, index = -1;
    for (int g = 0; g < tab->groups().size() && group < 0; ++g) {
        const auto& tasks = tab->groups().at(g).tasks;
        for (int t = 0; t < tasks.size(); ++t) {
            if (tasks.at(t).id == b && tasks.size() >= 2) {
                group = g;
                index = t;
                break;
            }
        }
    }
    ASSERT_GE(group, 0);
    QStringList before;
    for (const RoadmapTask& t : tab->groups().at(group).tasks) before << t.id;
    tab->moveTask(group, index, index > 0 ? -1 : 1);
    session->settle();
    QStringList after;
    for (const RoadmapTask& t : tab->groups().at(group).tasks) after << t.id;
    EXPECT_EQ(after, before);
    auto* host = session->window()->findChild<TlNoticeHost*>();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->noticeText().contains(QStringLiteral("Finish the tasks this one depends on first.")))
        << host->noticeText().toStdString();
}

}  // namespace
}  // namespace tallowen
