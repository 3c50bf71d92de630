// The timer actions and views: switching timers asks first, the stop notice reports the elapsed time on
// this machine's clock, a clock ticks (and repaints) only while shown, the hero follows the list, and the
// page of running timers. Scripted timer commands and a fake clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTimer>
#include <QVBoxLayout>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/time/application/running_timers.h"
#include "features/time/data/time_api.h"
#include "features/time/presentation/timer_views.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using namespace std::chrono;
using test::FakeReply;

// The fake clock starts here. It moves only when a test advances it, so the elapsed times below
// are exact.
const QDateTime kTimerNow(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

// Stands in for the sign-in: it returns a fixed member of a team at once, without a request, so
// what depends on the signed-in user can load.
class TimerViewsAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"});
    }
};

// Timer commands that succeed at once; a start takes the local clock's instant.
class TimerViewsApi final : public TimeApi {
public:
    // The base receives a null second argument, which start and stop do not need because both are
    // overridden here. What is not overridden still goes through the given client, and so to the
    // scripted transport.
    TimerViewsApi(std::shared_ptr<HttpClient> client, Clock& clock, std::shared_ptr<QStringList> calls)
        : TimeApi(std::move(client), nullptr, clock), clock_(clock), calls_(std::move(calls)) {}
    // The call is recorded before the coroutine suspends, so a test can see that a command was
    // sent even while it is still under way. The sleep of 0 ms makes the result arrive by way of
    // the event loop, as a real answer would.
    QCoro::Task<QDateTime> start(QString taskId, std::optional<QString>) const override {
        calls_->push_back(QStringLiteral("start ") + taskId);
        co_await QCoro::sleepFor(milliseconds(0));
        co_return clock_.now().toLocalTime();
    }
    QCoro::Task<> stop(QString taskId, std::optional<QString>) const override {
        calls_->push_back(QStringLiteral("stop ") + taskId);
        co_await QCoro::sleepFor(milliseconds(0));
    }

private:
    // Only a reference: the clock belongs to the fixture and has to outlive this object. The list
    // of calls is shared, so the test and the API see the same entries.
    Clock& clock_;
    std::shared_ptr<QStringList> calls_;
};

// Leaving out the last argument gives project p1, while passing std::nullopt gives a timer without
// a project. The two are not the same call.
RunningTimer timerProto(const QString& taskId, const QString& name, std::optional<QString> projectId = "p1") {
    return RunningTimer({.taskId = taskId, .startTime = kTimerNow, .taskName = name, .projectId = projectId,
                         .projectName = QStringLiteral("Website")});
}

class TimerViewsTest : public ::testing::Test {
protected:
    // Routes and overrides are set before the container is built, and the running timers are
    // loaded before the test body starts, so a test never begins with a list that is still
    // loading.
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The reply is put together at each request from the present value of serviceTimers. A
        // test can change that text and invalidate the provider to act out a change made
        // elsewhere; left empty, it gives an empty list.
        transport->on("GET", "/api/v1/task-time-log/running-timers", [this](const HttpRequest&) {
            return FakeReply::json(200, "{\"done\": true, \"body\": [" + serviceTimers + "]}");
        });
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<TimerViewsAuth>(); }));
        // The capture copies the shared pointer, so the API writes to the very list that the test
        // reads.
        options.overrides.push_back(timeApiProvider.overrideWith([calls = calls](Ref ref) {
            return std::shared_ptr<TimeApi>(
                std::make_shared<TimerViewsApi>(ref.watch(dioProvider), *ref.watch(clockProvider), calls));
        }));
        container = std::make_unique<Container>(std::move(options));
        content = new QWidget;
        // Constructing the layout with the widget installs it there, which is what lets the tests
        // add their views through content->layout().
        new QVBoxLayout(content);
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(700, 700);
        window->QWidget::show();
        // Held until TearDown so that the list of timers has a listener even while no view is on
        // screen.
        keep = container->listen(runningTimersProvider, [](const auto*, const auto&) {});
        test::waitFor(container->future(runningTimersProvider));
    }
    // The widgets go first because they were given the container, then the subscription, and the
    // container last. Settling beforehand lets work already queued finish while all of them still
    // exist.
    void TearDown() override {
        settle();
        window.reset();
        keep = Subscription();
        container.reset();
    }
    // Handling events can change providers, and flushing providers can queue new events, so the
    // two take turns for ten rounds. The fake clock does not move here, so nothing that waits for
    // time to pass is brought on.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            if (container) container->flush();
        }
    }
    // An empty result can also mean that the list has no value at the moment. The state is kept in
    // a local variable because valueOrNull gives a pointer into it.
    QStringList running() {
        QStringList ids;
        const AsyncValue<QList<RunningTimer>> state = container->read(runningTimersProvider);
        if (const auto* list = state.valueOrNull())
            for (const RunningTimer& t : *list) ids << t->taskId;
        return ids;
    }
    TlOverlayRoute* topRoute() {
        TlOverlayHost* host = TlOverlayHost::find(window.get());
        return host ? host->top() : nullptr;
    }
    // The text must match exactly. Without an open dialog or a matching button the result is null,
    // so tests assert on it before they click.
    TlButton* dialogButton(const QString& text) {
        TlOverlayRoute* route = topRoute();
        if (!route) return nullptr;
        for (TlButton* button : route->findChildren<TlButton*>())
            if (button->text() == text) return button;
        return nullptr;
    }
    // Goes straight to the controller and so past the question that startTimer may ask. It serves
    // to set up a running timer.
    void startAndWait(const RunningTimer& timer) {
        test::waitFor(container->notifier(runningTimersProvider).start(timer));
        settle();
    }

    // Declared before the container so that it is destroyed after it; the providers and the API
    // hold a pointer or a reference to it.
    test::FakeClock clock{kTimerNow};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    QByteArray serviceTimers;
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    QWidget* content = nullptr;
    Subscription keep;
};

TEST_F(TimerViewsTest, StartingBesideAnotherTimerAsksAndOnlyAConfirmationSwitches) {
    startAndWait(timerProto("t1", "Write the brief"));
    calls->clear();

    // Starting the running task's own timer never asks.
    launch("test", startTimer(content, *container, timerProto("t1", "Write the brief")));
    settle();
    EXPECT_EQ(topRoute(), nullptr);
    settle();

    launch("test", startTimer(content, *container, timerProto("t2", "Review")));
    settle();
    ASSERT_NE(topRoute(), nullptr);
    const QString cancel = QStringLiteral("Cancel");
    ASSERT_NE(dialogButton(cancel), nullptr);
    dialogButton(cancel)->click();
    // A dialog that is closing may still be the top route for a while, so either state counts as
    // dismissed. Settling inside the condition is what lets the click take effect between the
    // checks.
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !topRoute() || topRoute()->isClosing(); }));
    settle();
    EXPECT_EQ(running(), QStringList{"t1"});
    EXPECT_FALSE(calls->contains("start t2"));

    launch("test", startTimer(content, *container, timerProto("t2", "Review")));
    settle();
    ASSERT_NE(dialogButton(QStringLiteral("Stop and start")), nullptr);
    dialogButton(QStringLiteral("Stop and start"))->click();
    ASSERT_TRUE(test::waitUntil([&] { settle(); return running() == QStringList{"t2"} && calls->contains("start t2"); }));
    // value(0) gives an empty string when no stop was recorded, so a missing call fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(calls->filter("stop").value(0), "stop t1");
}

TEST_F(TimerViewsTest, StoppingReportsTheElapsedTimeInWholeMinutes) {
    // The three cases cover less than a minute, which reads 0m; whole hours, where the minutes are
    // left out; and 65 minutes, where the minutes are padded to two digits, 1h 05m.
    const struct {
        qint64 ms;
        const char* notice;
    } cases[] = {{40'000, "Logged 0m"}, {2 * 3600'000, "Logged 2h"}, {65 * 60'000, "Logged 1h 05m"}};
    for (const auto& c : cases) {
        // The clock runs on from one case to the next, but each start takes its present instant.
        // The third timer starts at 11:00:40 and stops at 12:05:40, which gives 1h 05m; counted
        // from 09:00 it would be over three hours.
        startAndWait(timerProto("t1", "Write the brief"));
        clock.advance(c.ms);
        launch("test", stopTimer(content, *container, QStringLiteral("t1")));
        ASSERT_TRUE(test::waitUntil([&] { settle(); return running().isEmpty() && window->hasNotice(); })) << c.notice;
        EXPECT_EQ(window->noticeText(), QString::fromUtf8(c.notice));
        // Without this the next round could find the old notice and compare its text with the new
        // case.
        window->dismiss();
        settle();
    }
    // No timer of that task here: the service is still told, and nothing is reported.
    clock.advance(10'000);
    settle();
    // Takes down whether a notice is showing instead of assuming that there is none. One that is
    // already leaving counts as gone, both here and in the comparison at the end.
    const bool before = window->hasNotice() && !window->isLeaving();
    calls->clear();
    launch("test", stopTimer(content, *container, QStringLiteral("t9")));
    ASSERT_TRUE(test::waitUntil([&] { settle(); return calls->contains("stop t9"); }));
    settle();
    EXPECT_EQ(window->hasNotice() && !window->isLeaving(), before);
}

TEST_F(TimerViewsTest, AClockTicksOnlyWhileShownAndAFutureStartReadsZero) {
    // The start lies 30 s ahead of the clock, as can happen when two machines disagree. The
    // elapsed time is then negative and must show as zero.
    RunningTimer future = timerProto("t1", "Write the brief").startedAt(kTimerNow.addSecs(30));
    auto* clockView = new TimerClock(*container, future, tlTextRoles().section.withTabular());
    content->layout()->addWidget(clockView);
    settle();
    EXPECT_EQ(clockView->text(), "00:00:00");
    EXPECT_TRUE(clockView->isTicking());

    // From 7 s before the clock's instant, ten steps of one second lead to 00:00:17.
    clockView->setTimer(timerProto("t1", "Write the brief").startedAt(kTimerNow.addSecs(-7)));
    const int before = clockView->paintCount();
    for (int i = 0; i < 10; ++i) {
        clock.advance(1000);
        settle();
        // Paints at once, so ten ticks cannot merge into fewer paints. The count is checked as at
        // least ten because other causes may add to it.
        window->repaint();
    }
    EXPECT_EQ(clockView->text(), "00:00:17");
    EXPECT_GE(clockView->paintCount() - before, 10);

    clockView->hide();
    settle();
    EXPECT_FALSE(clockView->isTicking());
    // Nothing else watches the tick: it is gone, and no timer of its stays scheduled.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// A running chip's pulse and the clocks of its timer step on one beat of the scope's clock: a beat paints at most
// one frame of the window, each second of the clocks comes in one of them, and each clock paints once a second.
TEST_F(TimerViewsTest, ThePulseAndTheClocksOfATimerChangeInOneFrame) {
    // The window's animations are put on the same fake clock as the providers. Otherwise the pulse
    // would not move with the steps below.
    tlSetClock(window.get(), &clock);
    startAndWait(timerProto("t1", "Write the brief"));
    // Taken from the list and not built by hand, so the second clock counts from the same start as
    // the chip's own.
    const RunningTimer timer = container->read(runningTimersProvider).valueOrNull()->first();
    auto* chip = new TimerChip(*container, timerProto("t1", "Write the brief"));
    auto* other = new TimerClock(*container, timer, tlTextRoles().section.withTabular());
    content->layout()->addWidget(chip);
    content->layout()->addWidget(other);
    settle();
    ASSERT_TRUE(chip->isRunning());
    ASSERT_TRUE(other->isTicking());

    // Watches every event of the application. Qt sends a window an UpdateRequest to paint what its
    // widgets have marked as changed, so one such event at a window counts as one frame. It
    // returns false so that the event still arrives and the painting happens.
    struct Tally : QObject {
        int frames = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow())
                ++frames;
            return false;
        }
    } tally;
    const int chipClock = chip->clock()->paintCount(), otherClock = other->paintCount();
    qApp->installEventFilter(&tally);
    // Thirty beats of 100 ms make three seconds. Each clock's text changes three times in that
    // span, hence exactly three paints and a final 00:00:03.
    for (int beat = 0; beat < 30; ++beat) {
        const int before = tally.frames;
        clock.advance(100);
        QApplication::processEvents();
        EXPECT_LE(tally.frames - before, 1) << "beat " << beat;
    }
    qApp->removeEventFilter(&tally);
    // The seconds alone would account for no more than three frames, so a higher count has to come
    // from the pulse.
    EXPECT_GT(tally.frames, 3);  // the pulse moves on most beats
    EXPECT_EQ(chip->clock()->paintCount() - chipClock, 3);
    EXPECT_EQ(other->paintCount() - otherClock, 3);
    EXPECT_EQ(other->text(), "00:00:03");
    EXPECT_EQ(chip->clock()->text(), "00:00:03");
}

TEST_F(TimerViewsTest, TheHeroFollowsTheListAndThePageListsEveryTimer) {
    QStringList went;
    auto* hero = new RunningTimerHero(*container, [&](const QString& location) { went << location; });
    content->layout()->addWidget(hero);
    settle();
    EXPECT_FALSE(hero->isVisible());  // no timer: no space taken

    RunningTimer sub = timerProto("t1", "Copy");
    // The parent task's name is what puts "Landing page" before the task's own name in the title
    // below.
    sub = sub.copyWith([](RunningTimerFields& f) { f.parentTaskName = QStringLiteral("Landing page"); });
    startAndWait(sub);
    ASSERT_TRUE(hero->isVisible());
    EXPECT_EQ(hero->header()->text(), "Timer running");
    EXPECT_EQ(hero->title()->text(), QString::fromUtf8("Landing page · Copy"));
    EXPECT_FALSE(hero->allButton()->isVisible());
    EXPECT_TRUE(hero->projectPill()->isVisible());

    // A second timer started elsewhere: the service lists both.
    serviceTimers = R"({"task_id": "t1", "task_name": "Copy", "project_id": "p1", "start_time": "2026-01-15T08:00:00Z"},
                       {"task_id": "t2", "task_name": "Review", "start_time": "2026-01-15T08:40:00Z"})";
    // Changing the scripted reply tells nobody; the list is read again only because it is
    // invalidated here.
    container->invalidate(runningTimersProvider);
    ASSERT_TRUE(test::waitUntil([&] { settle(); return running().size() == 2; }));
    EXPECT_EQ(hero->header()->text(), "2 timers running");
    EXPECT_TRUE(hero->allButton()->isVisible());
    EXPECT_FALSE(hero->projectPill()->isVisible());  // the service gave no project name
    // The clock stands at 09:00, so the timer started at 08:00 shows one hour. The hero shows that
    // one, t1, while the screen's second clock below belongs to t2 and reads 20 minutes.
    EXPECT_EQ(hero->clock()->text(), "01:00:00");
    hero->allButton()->click();
    EXPECT_EQ(went, QStringList{"/timers"});

    auto* screen = new RunningTimersScreen(*container, [&](const QString& location) { went << location; });
    content->layout()->addWidget(screen);
    settle();
    const QList<TimerClock*> clocks = screen->findChildren<TimerClock*>();
    ASSERT_EQ(clocks.size(), 2);
    EXPECT_EQ(clocks[1]->text(), "00:20:00");
    // A timer without a project opens nothing.
    went.clear();
    // The callback must not be called for this timer, since a path needs the project's id. That is
    // why went holds only the location of the second call.
    openTimerTask(timerProto("t2", "Review", std::nullopt), [&](const QString& location) { went << location; });
    openTimerTask(timerProto("t1", "Copy"), [&](const QString& location) { went << location; });
    EXPECT_EQ(went, QStringList{"/projects/p1/tasks/t1"});
}

TEST_F(TimerViewsTest, TheChipStartsAndStopsItsTask) {
    auto* chip = new TimerChip(*container, timerProto("t1", "Write the brief"));
    content->layout()->addWidget(chip);
    settle();
    EXPECT_FALSE(chip->isRunning());
    EXPECT_EQ(chip->accessibleNameText(), "Start timer");
    // No other timer is running, so the start goes through without a question and the chip only
    // has to wait for the command.
    chip->click();
    ASSERT_TRUE(test::waitUntil([&] { settle(); return chip->isRunning(); }));
    EXPECT_EQ(chip->accessibleNameText(), "Stop timer");
    EXPECT_TRUE(chip->clock()->isVisible());
    chip->click();
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !chip->isRunning(); }));
    // Compares the whole list, so a command sent twice or in the wrong order fails as well.
    EXPECT_EQ(*calls, (QStringList{"start t1", "stop t1"}));
}

}  // namespace
}  // namespace tallowen
