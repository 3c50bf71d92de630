// The offline banner over a scripted transport and the fake clock: it opens with the offline flag, probes every
// 15 s, on "Try again" and on resume (one probe at a time), and reloads the main data once the service answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "core/network/network_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "desktop/shell/desk_offline_banner.h"
#include "features/projects/application/project_list_state.h"
#include "features/time/application/running_timers.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// Counts its loads: a reload after the service comes back shows here.
class CountingProjects : public ProjectsController {
public:
    explicit CountingProjects(int* builds) : builds_(builds) {}
    QCoro::Task<ProjectPage> build() override {
        ++*builds_;
        co_return ProjectPage{};
    }

private:
    int* builds_;
};

// The same for the running timers, the last of the reloaded values.
class CountingTimers : public RunningTimersController {
public:
    explicit CountingTimers(int* builds) : builds_(builds) {}
    QCoro::Task<QList<RunningTimer>> build() override {
        ++*builds_;
        co_return QList<RunningTimer>{};
    }

private:
    int* builds_;
};

class OfflineBannerTest : public ::testing::Test {
protected:
    OfflineBannerTest() {
        transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t1"})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(
            projectsProvider.overrideWith([this] { return std::make_unique<CountingProjects>(&projectBuilds); }));
        options.overrides.push_back(
            runningTimersProvider.overrideWith([this] { return std::make_unique<CountingTimers>(&timerBuilds); }));
        container = std::make_unique<Container>(std::move(options));
        projects = container->listen(projectsProvider, [](const auto*, const auto&) {});
        timers = container->listen(runningTimersProvider, [](const auto*, const auto&) {});
        window = std::make_unique<QWidget>();
        theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        new QVBoxLayout(window.get());
        window->resize(900, 200);
    }
    void TearDown() override {
        window.reset();
        settle();
    }
    void make() {
        banner = new DeskOfflineBanner(*container, clock);
        window->layout()->addWidget(banner);
        window->show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 20; ++i) {
            if (container) container->flush();
            test::runTurns(2);
        }
    }
    void setOffline(bool offline) {
        container->notifier(isOfflineProvider).set(offline);
        settle();
    }
    int probes() const { return transport->count("GET", "/csrf-token"); }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    test::FakeClock clock;
    int projectBuilds = 0;
    int timerBuilds = 0;
    std::unique_ptr<Container> container;
    Subscription projects;
    Subscription timers;
    TlTheme* theme = nullptr;
    std::unique_ptr<QWidget> window;
    DeskOfflineBanner* banner = nullptr;
};

TEST_F(OfflineBannerTest, OpensAtOnceProbesEvery15SecondsAndReloadsOnRecovery) {
    make();
    EXPECT_FALSE(banner->isOpen());
    EXPECT_FALSE(banner->retryButton()->isVisibleTo(banner));
    const int loadsBefore = projectBuilds;
    const int timersBefore = timerBuilds;

    transport->setDown(true);
    setOffline(true);
    EXPECT_TRUE(banner->isOpen());
    EXPECT_TRUE(banner->retryButton()->isVisibleTo(banner));
    EXPECT_EQ(probes(), 0);
    clock.advance(14999);
    settle();
    EXPECT_EQ(probes(), 0);
    clock.advance(1);
    settle();
    EXPECT_EQ(probes(), 1);
    EXPECT_TRUE(banner->isOpen());  // a failed probe changes nothing
    EXPECT_FALSE(banner->isChecking());
    clock.advance(15000);
    settle();
    EXPECT_EQ(probes(), 2);
    EXPECT_EQ(projectBuilds, loadsBefore);

    // The service answers the next probe: the banner closes, the data reloads once, the timer stops.
    transport->setDown(false);
    clock.advance(15000);
    settle();
    EXPECT_EQ(probes(), 3);
    EXPECT_FALSE(container->read(isOfflineProvider));
    EXPECT_FALSE(banner->isOpen());
    EXPECT_FALSE(banner->retryButton()->isVisibleTo(banner));
    EXPECT_EQ(projectBuilds, loadsBefore + 1);
    EXPECT_EQ(timerBuilds, timersBefore + 1);
    clock.advance(60000);
    settle();
    EXPECT_EQ(probes(), 3);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(OfflineBannerTest, OneProbeAtATimeFromRetryTimerAndResume) {
    make();
    transport->setDown(true);
    setOffline(true);
    transport->hold("GET", "/csrf-token");
    banner->retryButton()->click();
    banner->retryButton()->click();  // the button takes no press while checking
    container->notifier(appResumedProvider).fire();
    banner->probe();
    clock.advance(15000);  // the timer's tick too
    settle();
    EXPECT_TRUE(banner->isChecking());
    EXPECT_TRUE(banner->retryButton()->isLoading());
    EXPECT_EQ(probes(), 1);
    transport->release("GET", "/csrf-token");
    settle();
    EXPECT_FALSE(banner->isChecking());
    EXPECT_FALSE(banner->retryButton()->isLoading());

    // Resume while offline probes at once; while online it sends nothing.
    container->notifier(appResumedProvider).fire();
    settle();
    EXPECT_EQ(probes(), 2);
    transport->setDown(false);
    setOffline(false);
    container->notifier(appResumedProvider).fire();
    settle();
    EXPECT_EQ(probes(), 2);
}

TEST_F(OfflineBannerTest, TheStripSlidesOver200MillisecondsUnlessMotionIsReduced) {
    theme->setReduceMotion(false);
    make();
    setOffline(true);
    EXPECT_EQ(banner->lastSlideMs(), 200);
    setOffline(false);
    EXPECT_EQ(banner->lastSlideMs(), 200);
    theme->setReduceMotion(true);
    setOffline(true);
    EXPECT_EQ(banner->lastSlideMs(), 0);
    EXPECT_TRUE(banner->retryButton()->isVisibleTo(banner));
}

// The banner keeps its room while it is shut: opening it (and shutting it) moves nothing above it, so a
// click aimed at the composer at the page's foot lands on the composer.
TEST_F(OfflineBannerTest, OpeningMovesNothingAboveIt) {
    auto* composer = new QWidget;
    composer->setMinimumHeight(60);
    window->layout()->addWidget(composer);
    make();
    const QRect before = composer->geometry();
    const QPoint aimed = composer->geometry().bottomLeft() + QPoint(20, -5);
    ASSERT_EQ(window->childAt(aimed), composer);
    setOffline(true);
    ASSERT_TRUE(banner->isOpen());
    EXPECT_GT(banner->height(), 30);
    EXPECT_EQ(composer->geometry(), before);
    EXPECT_EQ(window->childAt(aimed), composer);
    setOffline(false);
    EXPECT_EQ(composer->geometry(), before);
}

TEST_F(OfflineBannerTest, CreatedWhileOfflineStartsTheTimerAndReloadsNothing) {
    transport->setDown(true);
    container->notifier(isOfflineProvider).set(true);
    const int loadsBefore = projectBuilds;
    make();
    EXPECT_TRUE(banner->isOpen());
    EXPECT_EQ(probes(), 0);
    clock.advance(15000);
    settle();
    EXPECT_EQ(probes(), 1);
    EXPECT_EQ(projectBuilds, loadsBefore);
}

}  // namespace
}  // namespace tallowen
