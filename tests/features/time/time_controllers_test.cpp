// The controllers and values of time: running timers (one at a time, the roll-back and the reload after a
// failed start), the one-second tick, a task's time logs, logging from the personal pages and the loggable
// tasks. Scripted HTTP replies, scripted timer commands and a fake clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QMap>
#include <QStringList>

#include "core/state/app_lifecycle.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/time/application/running_timers.h"
#include "features/time/application/my_time_entry.h"
#include "features/time/application/task_time.h"
#include "features/time/data/time_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using namespace std::chrono;
using test::FakeReply;

// The instant the fake clock starts at, and the base for the start times in these tests.
const QDateTime kNow(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

// The signed-in user without a session check.
class ScriptedAuth final : public AuthController {
public:
    // The user is held through a shared pointer and read on each build, so a test changes the
    // session by writing to the pointer and invalidating the provider. An empty optional means
    // signed out.
    explicit ScriptedAuth(std::shared_ptr<std::optional<AuthUser>> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return *user_; }

private:
    std::shared_ptr<std::optional<AuthUser>> user_;
};

// The timer commands as the test scripts them; every call is written to `calls` ("stop t1", "start t3").
class ScriptedTimeApi final : public TimeApi {
public:
    // Both containers are shared with the fixture, so a test can script a failure after the scope
    // is built and read the calls afterwards. The base gets a null second argument, which the two
    // overrides below do not touch.
    ScriptedTimeApi(std::shared_ptr<HttpClient> client, Clock& clock, std::shared_ptr<QStringList> calls,
                    std::shared_ptr<QMap<QString, std::exception_ptr>> failures)
        : TimeApi(std::move(client), nullptr, clock), calls(std::move(calls)), failures(std::move(failures)) {}

    // Returns five seconds before kNow on purpose: the tests can then tell the service's start
    // time from the clock's, which the controller shows first.
    QCoro::Task<QDateTime> start(QString taskId, std::optional<QString> parentTaskId) const override {
        // A parent is added after a < sign, so stopping t2 under t0 is written as "stop t2<t0".
        calls->push_back(QStringLiteral("start ") + taskId + (parentTaskId ? u'<' + *parentTaskId : QString()));
        // A command with no scripted failure yields a null pointer here, which means success. The
        // key leaves out the parent.
        const std::exception_ptr failure = failures->value(QStringLiteral("start ") + taskId);
        // Suspends until a later pass of the event loop, so the caller gets control back with the
        // command still open and can look at the state shown in the meantime.
        co_await QCoro::sleepFor(milliseconds(0));
        if (failure) std::rethrow_exception(failure);
        co_return kNow.addSecs(-5).toLocalTime();
    }
    // Works like start, with its own keys, so a test can let the stops succeed and the following
    // start fail.
    QCoro::Task<> stop(QString taskId, std::optional<QString> parentTaskId) const override {
        calls->push_back(QStringLiteral("stop ") + taskId + (parentTaskId ? u'<' + *parentTaskId : QString()));
        const std::exception_ptr failure = failures->value(QStringLiteral("stop ") + taskId);
        co_await QCoro::sleepFor(milliseconds(0));
        if (failure) std::rethrow_exception(failure);
    }

    std::shared_ptr<QStringList> calls;
    // Keyed by command and task id, such as "start t3".
    std::shared_ptr<QMap<QString, std::exception_ptr>> failures;
};

// Builds the service's list of running timers, each started at 08:00, one hour before kNow. Only
// t2 has a parent, t0, which lets the tests check that a stop passes the parent on. Ids are
// inserted unescaped, so they must be plain text.
QByteArray timersReply(const QStringList& taskIds) {
    QByteArrayList items;
    for (const QString& id : taskIds) {
        items << R"({"task_id": ")" + id.toUtf8() + R"(", "start_time": "2026-01-15T08:00:00Z", "parent_task_id": )" +
                     (id == "t2" ? QByteArray(R"("t0")") : QByteArray("null")) + "}";
    }
    return R"({"done": true, "body": [)" + items.join(',') + "]}";
}

class TimeControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // Answers with serviceTimers as it is when the request arrives, so a test can change what
        // the service reports between two loads.
        transport->on("GET", "/api/v1/task-time-log/running-timers",
                      [this](const HttpRequest&) { return FakeReply::json(200, timersReply(serviceTimers)); });
        // Three logs of 60, 90 and 30 seconds, the last as a string, 180 in total, next to 600
        // seconds of sub-tasks. The reply stays the same after a delete or an add; the tests look
        // at the counter to see whether a reload took place.
        transport->on("GET", "/api/v1/task-time-log/task/t1", [this](const HttpRequest&) {
            ++taskLogLoads;
            return FakeReply::json(200, R"({"done": true, "body": {"logs": [
                {"id": "l1", "created_at": "2026-01-15T08:00:00Z", "time_spent": 60},
                {"id": "l2", "created_at": "2026-01-15T07:00:00Z", "time_spent": 90},
                {"id": "l3", "created_at": "2026-01-15T06:00:00Z", "time_spent": "30"}],
                "subtasks_total_time_spent": 600}})");
        });
        transport->on("GET", "/api/v1/tasks/list/v3/p1", [this](const HttpRequest&) {
            ++listLoads;
            return FakeReply::json(200, R"({"done": true, "body": {"groups": []}})");
        });
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // Copies the shared pointer, not the user, so later changes to the optional reach the next
        // build.
        options.overrides.push_back(
            authControllerProvider.overrideWith([user = user] { return std::make_unique<ScriptedAuth>(user); }));
        // Only start and stop are replaced; the other operations still go through the HTTP client
        // and so through the scripted transport.
        options.overrides.push_back(timeApiProvider.overrideWith([calls = calls, failures = failures](Ref ref) {
            return std::shared_ptr<TimeApi>(
                std::make_shared<ScriptedTimeApi>(ref.watch(dioProvider), *ref.watch(clockProvider), calls, failures));
        }));
        // Passed by address, so homeTasks must outlive the container. It is declared before it for
        // that reason.
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&homeTasks));
        container = std::make_unique<Container>(std::move(options));
    }
    // The subscriptions belong to the container's providers, so they are released before it is
    // destroyed.
    void TearDown() override {
        subscriptions.clear();
        container.reset();
    }

    // The callback does nothing; what counts is that the provider keeps a listener until TearDown.
    template <class P>
    void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [](const auto*, const auto&) {}));
    }
    // Events and flushes alternate because each can give rise to more of the other, such as a
    // reply that changes a provider others depend on.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    RunningTimersController& timers() { return container->notifier(runningTimersProvider); }
    // Gives an empty list also when the state has no value yet, so tests that expect no timers
    // wait for the load first. The local state keeps the list alive while its pointer is in use.
    QStringList timerIds() {
        QStringList ids;
        const AsyncValue<QList<RunningTimer>> state = container->read(runningTimersProvider);
        if (const auto* list = state.valueOrNull()) {
            for (const RunningTimer& t : *list) ids << t->taskId;
        }
        return ids;
    }
    int timerLoads() { return transport->count("GET", "/api/v1/task-time-log/running-timers"); }
    // The ids are set before the provider is watched, because the first load already reads them.
    // Returns once the list is in, so a test starts from known timers.
    void loadTimers(QStringList running) {
        serviceTimers = std::move(running);
        watch(runningTimersProvider);
        test::waitFor(container->future(runningTimersProvider));
    }

    test::FakeClock clock{kNow};
    std::shared_ptr<std::optional<AuthUser>> user = std::make_shared<std::optional<AuthUser>>(
        AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"}));
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    std::shared_ptr<QMap<QString, std::exception_ptr>> failures = std::make_shared<QMap<QString, std::exception_ptr>>();
    QStringList serviceTimers;
    // Loads of the logs of t1 alone. Tests compare it with a value taken earlier, as the first
    // load counts too.
    int taskLogLoads = 0;
    int listLoads = 0;
    // Stands for the home page's task list, which task and time changes make stale.
    FutureProvider<int> homeTasks{[this](Ref) -> QCoro::Task<int> { co_return ++homeLoads; }};
    // Goes up by one on each run of homeTasks, which is how a test sees that the home list was
    // made stale.
    int homeLoads = 0;
    std::unique_ptr<Container> container;
    // Comes after the container, so it would also be destroyed first without TearDown.
    std::vector<Subscription> subscriptions;
};

// Its start time is a minute before kNow, so a test can see that the controller puts its own start
// time in place of the one handed in.
RunningTimer timerOn(const char* taskId) {
    return RunningTimer({.taskId = taskId, .startTime = kNow.addSecs(-60), .taskName = "Task"});
}

TEST_F(TimeControllersTest, SignedOutThereAreNoTimersAndNothingIsAsked) {
    *user = std::nullopt;
    // The user is cleared before the first watch, so no earlier load for a signed-in user can add
    // to the count.
    watch(runningTimersProvider);
    EXPECT_TRUE(test::waitFor(container->future(runningTimersProvider)).isEmpty());
    EXPECT_EQ(timerLoads(), 0);
}

TEST_F(TimeControllersTest, StartingStopsTheOthersFirstAndReloadsEveryTasksLogs) {
    loadTimers({"t1", "t2"});
    watch(taskTimeProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(taskTimeProvider(TaskKey{"p1", "t1"})));
    // Taken after the first load is complete, so the difference below is due to the start alone.
    const int logLoads = taskLogLoads;

    // The coroutine runs up to its first suspension before it returns, so the list has already
    // changed here, with no event processed.
    auto running = timers().start(timerOn("t3"));
    // At once: only the new timer, started now.
    ASSERT_EQ(timerIds(), QStringList{"t3"});
    // The start time shown goes through two values: kNow from the clock while the command is open,
    // then kNow less five seconds once the service has answered.
    EXPECT_EQ(container->read(runningTimersProvider).value().first()->startTime, kNow.toLocalTime());
    test::waitFor(std::move(running));
    // The stops go out in list order and the start comes last, so two timers do not run at once on
    // the service. The stop of t2 names its parent.
    EXPECT_EQ(*calls, (QStringList{"stop t1", "stop t2<t0", "start t3"}));
    EXPECT_EQ(container->read(runningTimersProvider).value().first()->startTime, kNow.addSecs(-5).toLocalTime());
    settle();
    // One reload of the open task's logs, though two timers were stopped.
    EXPECT_EQ(taskLogLoads, logLoads + 1);
}

// The task already has the running timer, so only a start is sent. As nothing was stopped, no new
// log can exist and the logs are not loaded again.
TEST_F(TimeControllersTest, RestartingTheSameTaskStopsNothing) {
    loadTimers({"t1"});
    watch(taskTimeProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(taskTimeProvider(TaskKey{"p1", "t1"})));
    const int logLoads = taskLogLoads;
    test::waitFor(timers().start(timerOn("t1")));
    EXPECT_EQ(*calls, QStringList{"start t1"});
    EXPECT_EQ(timerIds(), QStringList{"t1"});
    settle();
    EXPECT_EQ(taskLogLoads, logLoads);
}

// Once a stop has gone through, the earlier list is no longer true, so it cannot simply be put
// back. The controller has to ask the service which timers still run.
TEST_F(TimeControllersTest, AFailedStartAfterStoppingReloadsFromTheService) {
    loadTimers({"t1", "t2"});
    watch(taskTimeProvider(TaskKey{"p1", "t1"}));
    test::waitFor(container->future(taskTimeProvider(TaskKey{"p1", "t1"})));
    const int logLoads = taskLogLoads;
    const int loads = timerLoads();
    (*failures)["start t3"] = std::make_exception_ptr(RequestException(QStringLiteral("Task is archived")));
    // The service: both stops went through, so nothing runs any more.
    serviceTimers = {};
    // The error still reaches the caller, besides the reload.
    EXPECT_THROW(test::waitFor(timers().start(timerOn("t3"))), RequestException);
    EXPECT_EQ(*calls, (QStringList{"stop t1", "stop t2<t0", "start t3"}));
    test::waitFor(container->future(runningTimersProvider));
    EXPECT_EQ(timerLoads(), loads + 1);
    EXPECT_TRUE(timerIds().isEmpty());  // not t1 and t2 again: they are stopped
    settle();
    // The stopped timers have logged their time even though the start failed, so the task's logs
    // are loaded here too.
    EXPECT_EQ(taskLogLoads, logLoads + 1);
}

// With the first stop refused, nothing has changed on the service: neither the stop of t2 nor the
// start of t3 is sent, and the earlier list can be restored without a request.
TEST_F(TimeControllersTest, AFailureBeforeAnyStopPutsTheListBack) {
    loadTimers({"t1", "t2"});
    const AsyncValue<QList<RunningTimer>> before = container->read(runningTimersProvider);
    (*failures)["stop t1"] = std::make_exception_ptr(NetworkException());
    const int loads = timerLoads();
    EXPECT_THROW(test::waitFor(timers().start(timerOn("t3"))), NetworkException);
    EXPECT_EQ(*calls, QStringList{"stop t1"});
    // Compares the whole state, not just the ids, so the start times and the order must come back
    // as well.
    EXPECT_EQ(container->read(runningTimersProvider), before);
    EXPECT_EQ(timerLoads(), loads);
}

TEST_F(TimeControllersTest, Stopping) {
    loadTimers({"t1", "t2"});
    auto stopping = timers().stop("t2");
    // The timer leaves the list before the service has answered.
    EXPECT_EQ(timerIds(), QStringList{"t1"});
    test::waitFor(std::move(stopping));
    // The parent t0 is taken from the timer in the list, since the caller passes only the task id.
    EXPECT_EQ(*calls, QStringList{"stop t2<t0"});

    // A task without a timer: the stop still goes out, without a parent, and the list stays.
    test::waitFor(timers().stop("t9"));
    EXPECT_EQ(calls->last(), "stop t9");
    EXPECT_EQ(timerIds(), QStringList{"t1"});

    // A refused stop puts the timer back.
    (*failures)["stop t1"] = std::make_exception_ptr(RequestException());
    EXPECT_THROW(test::waitFor(timers().stop("t1")), RequestException);
    // Restored after the failure, although it had been removed when the stop was sent.
    EXPECT_EQ(timerIds(), QStringList{"t1"});
}

TEST_F(TimeControllersTest, TimersReloadWhenTheApplicationComesBackAndWhenTheUserChanges) {
    loadTimers({"t1"});
    const int loads = timerLoads();
    // Stands for the application coming to the front; the timers may have changed elsewhere
    // meanwhile, so one more load is expected.
    container->notifier(appResumedProvider).fire();
    settle();
    test::waitFor(container->future(runningTimersProvider));
    EXPECT_EQ(timerLoads(), loads + 1);

    *user = AuthUser({.id = "u2", .name = "Ben", .teamId = "team1"});
    serviceTimers = {"t5"};
    // Writing to the shared user is not noticed by itself; the invalidation makes the auth
    // controller build again, and the timers follow the new user.
    container->invalidate(authControllerProvider);
    settle();
    test::waitFor(container->future(runningTimersProvider));
    EXPECT_EQ(timerIds(), QStringList{"t5"});
}

TEST_F(TimeControllersTest, ATasksLogs) {
    const TaskKey key{"p1", "t1"};
    watch(taskTimeProvider(key));
    watch(taskListProvider("p1"));
    watch(homeTasks);
    const TaskTimeLogs logs = test::waitFor(container->future(taskTimeProvider(key)));
    // 60, 90 and 30 seconds make the three minutes.
    EXPECT_EQ(totalLogged(logs), minutes(3));  // the sub-tasks' 600 s not counted
    // Lets the first loads of the three watched providers finish, so that the two counts below are
    // true starting points.
    settle();
    const int lists = listLoads;
    const int homes = homeLoads;

    // Deleting shows the list without the log at once; a refusal puts it back in its place.
    transport->on("DELETE", "/api/v1/task-time-log/l2", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    TaskTimeController& controller = container->notifier(taskTimeProvider(key));
    // Held without waiting, so that the next check sees the list while the request is still open.
    auto refused = controller.remove(logs.logs[1]);
    EXPECT_EQ(container->read(taskTimeProvider(key)).value().logs.size(), 2);
    EXPECT_THROW(test::waitFor(std::move(refused)), RequestException);
    // Equality covers the order, so l2 has to be back between l1 and l3.
    EXPECT_EQ(container->read(taskTimeProvider(key)).value(), logs);
    settle();
    // A refused delete changed nothing, so the project's task list is not made stale.
    EXPECT_EQ(listLoads, lists);

    transport->on("DELETE", "/api/v1/task-time-log/l2", FakeReply::json(200, R"({"done": true})"));
    const int loads = taskLogLoads;
    test::waitFor(controller.remove(logs.logs[1]));
    EXPECT_EQ(container->read(taskTimeProvider(key)).value().logs.size(), 2);
    // Only the list of logs is edited locally; the sub-task total must survive that.
    EXPECT_EQ(container->read(taskTimeProvider(key)).value().subtaskSeconds, 600);
    settle();
    // The local list is already right after a delete, so it is kept. The task list and the home
    // page show values derived from logged time and are loaded once more each.
    EXPECT_EQ(taskLogLoads, loads);  // not loaded again
    EXPECT_EQ(listLoads, lists + 1);
    EXPECT_EQ(homeLoads, homes + 1);

    // Adding waits for the service, then loads the logs again.
    transport->on("POST", "/api/v1/task-time-log", FakeReply::json(200, R"({"done": true})"));
    test::waitFor(controller.add(QString("Review"), minutes(5), kNow));
    settle();
    // An added log gets its id from the service, so here the logs have to be fetched again, unlike
    // after a delete.
    EXPECT_EQ(taskLogLoads, loads + 1);
    EXPECT_EQ(listLoads, lists + 2);
    EXPECT_EQ(homeLoads, homes + 2);
    transport->on("PUT", "/api/v1/task-time-log/l1", FakeReply::json(200, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(controller.edit(logs.logs[0], std::nullopt, minutes(1), kNow)), RequestException);
    settle();
    // The edit was refused, so the count stays where the add left it.
    EXPECT_EQ(taskLogLoads, loads + 1);
}

TEST_F(TimeControllersTest, LoggingFromThePersonalPagesReloadsThePersonalValuesOnly) {
    for (const char* path : {"/api/v1/task-time-log/my-summary", "/api/v1/task-time-log/my-weekly-breakdown",
                             "/api/v1/task-time-log/recent-logs"}) {
        transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": []})"));
    }
    transport->on("POST", "/api/v1/task-time-log", FakeReply::json(200, R"({"done": true})"));
    // No timer runs, but the provider is watched, which is why its request appears among the
    // expected paths.
    loadTimers({});
    watch(myTimeSummaryProvider);
    watch(myWeekProvider);
    watch(recentTimeLogsProvider);
    watch(taskTimeProvider(TaskKey{"p1", "t1"}));
    settle();
    test::waitFor(container->future(recentTimeLogsProvider));
    test::waitFor(container->future(taskTimeProvider(TaskKey{"p1", "t1"})));
    // Drops the requests of the first loads, so the list below holds just what the entry caused.
    transport->clearRequests();
    const int logLoads = taskLogLoads;

    test::waitFor(container->read(myTimeEntryProvider)->log("t1", "p1", minutes(30), kNow, std::nullopt));
    settle();
    test::waitFor(container->future(recentTimeLogsProvider));
    QStringList paths;
    for (const HttpRequest& r : transport->requests()) {
        // The write's cross-site token is fetched once per scope, whenever the first write comes.
        if (r.url.path() != "/csrf-token") paths << QString::fromLatin1(r.method) + u' ' + r.url.path();
    }
    // The order in which the providers reload does not matter here. Duplicates are kept, so
    // loading a value twice would fail the comparison.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"GET /api/v1/task-time-log/my-summary", "GET /api/v1/task-time-log/my-weekly-breakdown",
                                  "GET /api/v1/task-time-log/recent-logs", "GET /api/v1/task-time-log/running-timers",
                                  "POST /api/v1/task-time-log"}));
    // The logs of t1 are watched and the entry is for t1, yet they are not loaded again from this
    // path.
    EXPECT_EQ(taskLogLoads, logLoads);
}

// A stopped timer logged its time: the personal totals that count it load again at once, as after an entry.
TEST_F(TimeControllersTest, AStoppedTimerReloadsTheTotalsThatCountIt) {
    const QStringList totals{"/api/v1/task-time-log/my-summary", "/api/v1/task-time-log/my-weekly-breakdown",
                             "/api/v1/task-time-log/recent-logs"};
    for (const QString& path : totals) transport->on("GET", path, FakeReply::json(200, R"({"done": true, "body": []})"));
    loadTimers({"t1", "t2"});
    watch(myTimeSummaryProvider);
    watch(myWeekProvider);
    watch(recentTimeLogsProvider);
    settle();
    test::waitFor(container->future(recentTimeLogsProvider));
    // The counts come as text in the order of totals, so one comparison covers all three and a
    // failure shows which differs.
    const auto loads = [&] {
        QStringList counted;
        for (const QString& path : totals) counted << QString::number(transport->count("GET", path));
        return counted;
    };
    // Each total must have loaded exactly once before the stop, or the later counts would prove
    // nothing.
    ASSERT_EQ(loads(), (QStringList{"1", "1", "1"}));
    // Stops t2 and leaves t1 running, which the start further down needs in order to have a timer
    // to stop.
    test::waitFor(timers().stop("t2"));
    settle();
    EXPECT_EQ(loads(), (QStringList{"2", "2", "2"}));
    // Starting another stops the running one, which logs its time too.
    test::waitFor(timers().start(timerOn("t3")));
    settle();
    // Stopping t1 and starting t3 together cause one reload of each total, not two.
    EXPECT_EQ(loads(), (QStringList{"3", "3", "3"}));
}

TEST_F(TimeControllersTest, LoggableTasksSendTheSearchOnlyWhenGiven) {
    transport->on("GET", "/api/v1/task-time-log/my-tasks-in-project",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "Plan", "task_no": 3}]})"));
    for (const char* search : {"", "   ", " plan "}) {
        // The search is part of the key as typed, so the empty and the blank text are two members
        // and each sends its own request.
        const auto member = loggableTasksProvider(LoggableTasksKey{"p1", search});
        watch(member);
        EXPECT_EQ(test::waitFor(container->future(member)).size(), 1);
    }
    QStringList queries;
    for (const HttpRequest& r : transport->requestsTo("GET", "/api/v1/task-time-log/my-tasks-in-project")) {
        queries << r.url.query();
    }
    // An empty or blank search leaves the parameter out, and " plan " is trimmed to plan.
    EXPECT_EQ(queries, (QStringList{"project_id=p1", "project_id=p1", "project_id=p1&search=plan"}));
}

}  // namespace
}  // namespace tallowen
