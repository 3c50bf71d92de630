// Delays on the clock, the owner guard, and errors travelling through co_await.
#include "core/utils/async.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/worker_thread.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using test::FakeClock;

// What a coroutine got to: each flag is set by the coroutine itself.
struct Progress {
    bool resumedNormally = false;
    bool cancelled = false;
    int framesAlive = 0;  // locals of the coroutine still alive (0 once it unwound)
};

// Lives as a local inside a coroutine body, so the count rises when the body starts and falls when
// its locals are destroyed, by normal end or by unwinding. It keeps a reference, so the Progress
// must outlive the coroutine.
struct FrameProbe {
    explicit FrameProbe(Progress& progress) : progress(progress) { ++progress.framesAlive; }
    ~FrameProbe() { --progress.framesAlive; }
    Progress& progress;
};

// Runs up to the first suspension as soon as it is called, because QCoro tasks start eagerly. The
// clock and the progress are held by reference across the wait and must outlive it. Errors other
// than a cancellation are not caught here and end up in the task.
QCoro::Task<> pause(Clock& clock, qint64 ms, const QObject* owner, Progress& progress) {
    FrameProbe probe(progress);
    try {
        co_await clock.delay(ms, owner);
        progress.resumedNormally = true;
    } catch (const CancelledException&) {
        progress.cancelled = true;
    }
}

TEST(Delay, ResumesWhenTheTimeHasPassed) {
    FakeClock clock;
    QObject owner;
    Progress progress;
    auto task = pause(clock, 300, &owner, progress);
    // The probe already exists although nobody has awaited the task: the call itself ran the body
    // as far as the delay.
    EXPECT_EQ(progress.framesAlive, 1);
    // Stops one millisecond short of the 300, so that the next step pins the exact moment of
    // resuming.
    clock.advance(299);
    EXPECT_FALSE(progress.resumedNormally);
    clock.advance(1);
    EXPECT_TRUE(progress.resumedNormally);
    EXPECT_FALSE(progress.cancelled);
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(Delay, OwnerDestructionCancelsAtOnceAndNothingResumesLater) {
    FakeClock clock;
    auto owner = std::make_unique<QObject>();
    Progress progress;
    auto task = pause(clock, 300, owner.get(), progress);
    clock.advance(100);
    // Neither the clock nor an event loop runs between this line and the checks below, so the
    // cancellation has to be delivered from within the destruction itself.
    owner.reset();
    // Unwound from the owner's destruction: not left hanging, timer dropped.
    EXPECT_TRUE(progress.cancelled);
    EXPECT_EQ(progress.framesAlive, 0);
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Moves to 1100 ms, well past the 300 at which the delay was due; a timer left behind would
    // show up here.
    clock.advance(1000);
    EXPECT_FALSE(progress.resumedNormally);
}

TEST(Delay, DetachedTaskWithoutOwnerFinishesAndFreesItself) {
    FakeClock clock;
    Progress progress;
    { auto dropped = pause(clock, 50, nullptr, progress); }
    // The task object is gone by now, yet the coroutine is still suspended with its locals intact.
    // Dropping a task detaches it and does not cancel it.
    EXPECT_EQ(progress.framesAlive, 1);
    clock.advance(50);
    EXPECT_TRUE(progress.resumedNormally);
    EXPECT_EQ(progress.framesAlive, 0);
}

// Passes no owner to the delay, so the destruction of an owner elsewhere does not cut this wait
// short. In the guard tests the inner task therefore runs to its own end, and the cancellation can
// come from the guard alone.
QCoro::Task<int> answerLater(Clock& clock, qint64 ms, int answer) {
    co_await clock.delay(ms);
    co_return answer;
}

QCoro::Task<int> failLater(Clock& clock, qint64 ms) {
    co_await clock.delay(ms);
    throw std::runtime_error("inner failed");
}

// Records by which way guardedCall left its await. The flag afterAwait is separate from value,
// since a value of 0 could be either a result or the untouched default.
struct GuardedRun {
    int value = 0;
    bool afterAwait = false;
    std::string error;
    bool cancelled = false;
};

// Takes the inner task by value, so the coroutine frame owns it for the whole wait, while run
// stays a reference and must outlive the call. The guard is built before the await, when the owner
// still exists. Handlers are tried in order: a cancellation is recorded by the first one and
// leaves error empty.
QCoro::Task<> guardedCall(QObject* owner, QCoro::Task<int> inner, GuardedRun& run) {
    OwnerGuard guard(owner);
    try {
        run.value = co_await guard(std::move(inner));
        run.afterAwait = true;
    } catch (const CancelledException&) {
        run.cancelled = true;
    } catch (const std::exception& e) {
        run.error = e.what();
    }
}

TEST(OwnerGuard, PassesResultsAndErrorsThroughWhileTheOwnerLives) {
    FakeClock clock;
    QObject owner;
    GuardedRun ok;
    GuardedRun failed;
    // Both calls start at once and register their delays at 10 ms on the same clock, so a single
    // advance completes the two of them.
    auto first = guardedCall(&owner, answerLater(clock, 10, 42), ok);
    auto second = guardedCall(&owner, failLater(clock, 10), failed);
    clock.advance(10);
    EXPECT_EQ(ok.value, 42);
    EXPECT_TRUE(ok.afterAwait);
    EXPECT_EQ(failed.error, "inner failed");
    EXPECT_FALSE(failed.cancelled);
}

TEST(OwnerGuard, ThrowsCancellationOnceTheOwnerIsGoneWhateverTheTaskEndedWith) {
    FakeClock clock;
    auto owner = std::make_unique<QObject>();
    GuardedRun succeeded;
    GuardedRun failed;
    auto first = guardedCall(owner.get(), answerLater(clock, 10, 42), succeeded);
    auto second = guardedCall(owner.get(), failLater(clock, 10), failed);
    // Destroyed while both inner tasks are still waiting. They go on to end at 10 ms, one with 42
    // and one with an error, and the guard replaces either outcome with a cancellation: value
    // stays 0 and error stays empty.
    owner.reset();
    clock.advance(10);
    for (const GuardedRun* run : {&succeeded, &failed}) {
        EXPECT_TRUE(run->cancelled);
        EXPECT_FALSE(run->afterAwait);
        EXPECT_EQ(run->value, 0);
        EXPECT_TRUE(run->error.empty());
    }
}

TEST(OwnerGuard, CheckAndOneOffForm) {
    auto owner = std::make_unique<QObject>();
    OwnerGuard guard(owner.get());
    EXPECT_TRUE(guard.alive());
    EXPECT_NO_THROW(guard.check());
    owner.reset();
    EXPECT_FALSE(guard.alive());
    EXPECT_THROW(guard.check(), CancelledException);

    FakeClock clock;
    auto doomed = std::make_unique<QObject>();
    // The qualified name is needed because the local variable guard hides the function of the same
    // name.
    auto task = tallowen::guard(doomed.get(), answerLater(clock, 5, 7));
    doomed.reset();
    clock.advance(5);
    // The task has already ended during the advance. Waiting for it here collects the stored
    // exception.
    EXPECT_THROW(test::waitFor(std::move(task)), CancelledException);
}

// What a page's callbacks heard.
struct PageHeard {
    std::optional<int> value;
    std::optional<AppException::Kind> failure;
    // Tests whether the optionals are filled, not what they hold, so a delivered value of 0 counts
    // as heard.
    bool any() const { return value || failure; }
};

// Both callbacks write through a reference to heard, so it has to outlive the work, including work
// that ends after the page is gone.
void runForPage(QObject* page, QCoro::Task<int> work, PageHeard& heard) {
    runFor(page, std::move(work), [&heard](int v) { heard.value = v; },
           [&heard](const AppException& e) { heard.failure = e.kind(); });
}

QCoro::Task<int> cancelLater(Clock& clock, qint64 ms) {
    co_await clock.delay(ms);
    throw CancelledException();
}

TEST(RunFor, CallsBackOnlyWhileTheOwnerLivesAndNeverForACancellation) {
    FakeClock clock;
    QObject page;
    PageHeard ok, failed, cancelled;
    runForPage(&page, answerLater(clock, 10, 42), ok);
    runForPage(&page, failLater(clock, 10), failed);
    runForPage(&page, cancelLater(clock, 10), cancelled);
    EXPECT_FALSE(ok.any());
    clock.advance(10);
    EXPECT_EQ(ok.value, 42);
    EXPECT_EQ(failed.failure, AppException::Kind::Unknown);  // any error arrives mapped
    EXPECT_FALSE(cancelled.any());

    auto closing = std::make_unique<QObject>();
    PageHeard late, lateFailure;
    runForPage(closing.get(), answerLater(clock, 10, 7), late);
    runForPage(closing.get(), failLater(clock, 10), lateFailure);
    // Both runs are still waiting at this point. They finish on the next advance, and neither the
    // result nor the error may reach a callback.
    closing.reset();
    clock.advance(10);
    EXPECT_FALSE(late.any());
    EXPECT_FALSE(lateFailure.any());

    bool done = false;
    // The clock is handed over as a parameter instead of being captured. The closure is a
    // temporary that dies with this statement, and captures read after the delay would dangle,
    // whereas parameters are kept in the coroutine frame.
    runFor(&page, [](Clock& c) -> QCoro::Task<> { co_await c.delay(5); }(clock), [&] { done = true; });
    clock.advance(5);
    EXPECT_TRUE(done);
}

// Has no handler: the error leaves the co_await, skips the addition and becomes this task's own
// error.
QCoro::Task<int> middle(Clock& clock) {
    const int value = co_await failLater(clock, 20);
    co_return value + 1;
}

QCoro::Task<std::string> outer(Clock& clock) {
    try {
        co_await middle(clock);
        co_return "no error";
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
}

TEST(Coroutines, ExceptionsTravelThroughEveryAwait) {
    FakeClock clock;
    auto task = outer(clock);
    clock.advance(20);
    EXPECT_EQ(test::waitFor(std::move(task)), "caught: inner failed");

    // Uncaught at the top, it reaches whoever waits for the task.
    auto failing = middle(clock);
    // The second delay counts from the current time of 20 ms, so it is due at 40.
    clock.advance(20);
    EXPECT_THROW(test::waitFor(std::move(failing)), std::runtime_error);
}

TEST(Coroutines, WaitForRunsTheEventLoopWithARealClockAndTimesOut) {
    SystemClock clock;
    // Under the real clock the 5 ms pass only if waitFor lets the event loop run; blocking the
    // thread would keep the timer from firing.
    EXPECT_EQ(test::waitFor(answerLater(clock, 5, 9)), 9);

    // Declared before the owner, and so destroyed after it, because the unwinding coroutine still
    // writes its cancelled flag and its probe count here.
    Progress progress;
    FakeClock frozen;  // never advanced: the task cannot finish
    QObject owner;     // destroyed first: the abandoned coroutine then unwinds instead of leaking
    EXPECT_THROW(test::waitFor(pause(frozen, 10, &owner, progress), std::chrono::milliseconds(20)),
                 std::runtime_error);
}

// Work handed to a worker thread: the waiting coroutine goes on, on its own thread, with the result or the
// work's own exception, and the interface thread's events go on meanwhile.
TEST(WorkerThread, TheWorkRunsElsewhereWhileTheCallerWaitsAndItsOutcomeComesBack) {
    QThread* const here = QThread::currentThread();
    // Atomic because it is written on the worker thread and read on this one; release crosses the
    // other way. The two plain variables below are touched on the test's own thread.
    std::atomic<QThread*> workedOn = nullptr;
    std::atomic<bool> release = false;
    bool tickedWhileWaiting = false;
    QThread* resumedOn = nullptr;
    // Captures by reference, which works across the suspension because this named closure and the
    // locals it refers to live until the end of the test.
    auto read = [&]() -> QCoro::Task<int> {
        const int value = co_await onWorkerThread<int>([&] {
            workedOn = QThread::currentThread();
            while (!release) QThread::msleep(1);
            return 42;
        });
        resumedOn = QThread::currentThread();
        co_return value;
    };
    // A timer on this thread fires while the work runs, and only then lets the work finish.
    QTimer::singleShot(20, [&] {
        tickedWhileWaiting = true;
        release = true;
    });
    // If the work ran on this thread, its loop would block the timer that has to set release, and
    // the wait could not end.
    EXPECT_EQ(test::waitFor(read()), 42);
    EXPECT_TRUE(tickedWhileWaiting);
    EXPECT_NE(workedOn.load(), here);
    EXPECT_EQ(resumedOn, here);

    auto failing = []() -> QCoro::Task<int> {
        // The return type has to be written out: a body that just throws would be deduced as void.
        co_return co_await onWorkerThread<int>([]() -> int { throw RequestException(QStringLiteral("bad row")); });
    };
    try {
        // Uses try and catch instead of EXPECT_THROW because the message must be checked too, to
        // show that the exception crossed the threads whole.
        test::waitFor(failing());
        ADD_FAILURE() << "the work's exception was lost";
    } catch (const RequestException& error) {
        EXPECT_EQ(error.message(), std::optional<QString>(QStringLiteral("bad row")));
    }
}

}  // namespace
}  // namespace tallowen
