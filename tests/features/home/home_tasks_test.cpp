// The Home task list over a scripted service and a scripted status channel: the optimistic completions,
// undos and status changes with their roll-backs (also when two overlap), pins, and the live updates on a
// fake clock.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <chrono>

#include "core/network/network_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_live_updates.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

const QString kTasksPath = QStringLiteral("/api/v1/home/tasks");
const QString kStatusesPath = QStringLiteral("/api/v1/statuses");

// Gives a signed-in member at once, without a request. The member has no time zone, so the queries
// below carry UTC.
class TasksUserAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada"});
    }
};

// The status channel: each change waits `delayMs` on the fake clock, then fails for the task ids in `refuse`.
class ScriptedTaskSocket final : public TaskSocket {
public:
    // The base gets no channel, since the one call these tests make is overridden here.
    explicit ScriptedTaskSocket(Clock& clock) : TaskSocket(nullptr), clock_(clock) {}
    // The texts are taken by value because the coroutine may suspend and must not depend on the
    // caller's strings when it resumes.
    QCoro::Task<> setStatus(QString taskId, QString statusId, std::optional<QString>, QString) const override {
        // Noted before the wait and the refusal, so `sent` also holds changes that fail
        // afterwards.
        sent.push_back(taskId + QLatin1Char(':') + statusId);
        const qint64 wait = delayMs.value(taskId, 0);
        // Resumes only when a test moves the fake clock. Without a delay the call ends or throws
        // straight away.
        if (wait > 0) co_await Delay(clock_, wait, nullptr);
        if (refuse.contains(taskId)) throw RequestException(QStringLiteral("No"), QStringLiteral("PHASE_GUARD"));
    }
    // Mutable because setStatus is const in the interface and still has to record the call.
    mutable QStringList sent;
    QHash<QString, qint64> delayMs;
    QSet<QString> refuse;

private:
    Clock& clock_;
};

// There is no status category in this task, so it reads as none. Passing both values to one arg()
// call fills the places in a single pass, so an id with a percent sign cannot disturb the project.
QByteArray taskJson(const QString& id, const QString& project = QStringLiteral("p1")) {
    return QStringLiteral(R"({"id": "%1", "name": "Task %1", "project_id": "%2", "status_id": "s-open",
                              "status": "Open", "status_color": "#111111"})")
        .arg(id, project)
        .toUtf8();
}

// The total is the number of ids given, so the body for a and c says 2.
QByteArray tasksBody(const QStringList& ids) {
    QByteArrayList items;
    for (const QString& id : ids) items.push_back(taskJson(id));
    return R"({"done": true, "body": {"total": )" + QByteArray::number(ids.size()) + R"(, "tasks": [)" +
           items.join(',') + "]}}";
}

// A timer of zero gives the event loop one turn, in which replies and coroutines that are ready
// can go on.
QCoro::Task<> tasksTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Returns the first value of that name. A missing key and an empty value both give an empty text,
// so a comparison with "" can't tell them apart.
QString queryValue(const HttpQuery& query, const char* key) {
    for (const auto& [name, value] : query)
        if (name == QLatin1String(key)) return value;
    return {};
}

// The members are public because the operations in the table below are lambdas that reach them
// through a HomeTasksTest reference, which protected access would not allow from a derived test
// class.
class HomeTasksTest : public ::testing::Test {
public:
    void SetUp() override {
        transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The body is built at each request from `served`, so a test changes what the next load
        // returns by assigning to it. The statuses work the same way.
        transport->on("GET", kTasksPath, [this](const HttpRequest&) { return FakeReply::json(200, tasksBody(served)); });
        transport->on("GET", kStatusesPath, [this](const HttpRequest&) {
            return FakeReply::json(200, "{\"done\": true, \"body\": " + statuses + "}");
        });
        transport->on("GET", QStringLiteral("/api/v1/home/task-stats"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        socket = std::make_shared<ScriptedTaskSocket>(clock);
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<TasksUserAuth>(); }));
        // Only the address is handed over, so the clock must outlive the container.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(taskSocketProvider.overrideWithValue(std::shared_ptr<TaskSocket>(socket)));
        container = std::make_unique<Container>(std::move(options));
        // The callback does nothing. The subscription is there to keep the list in use, so that it
        // loads and reloads without a screen.
        watch.emplace(container->listen(homeTasksProvider, [](const auto*, const auto&) {}));
        settle();
    }
    // The subscription goes before the container it came from. The table test also calls this by
    // hand, followed by SetUp, to start each case afresh.
    void TearDown() override {
        watch.reset();
        container.reset();
    }

    // A reply can change a provider, which can start another request, so one pass is not enough.
    // Each round gives the event loop a turn, applies pending provider changes and fires timers
    // already due. Fake time does not move, so a delay of 1 ms or more stays pending. A chain that
    // needs more than twenty rounds would not be finished on return.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            test::waitFor(tasksTurn());
            container->flush();
            clock.advance(0);
        }
    }
    void advance(qint64 ms) {
        clock.advance(ms);
        settle();
    }
    // A list that has no value yet gives no ids, so it looks the same as an empty one.
    QStringList shownIds() {
        const AsyncValue<QList<HomeTask>> state = container->read(homeTasksProvider);
        QStringList ids;
        if (state.hasValue()) {
            for (const HomeTask& task : state.value()) ids.push_back(task->id);
        }
        return ids;
    }
    // Needs a loaded list with at least one task. An unknown id is reported as a failure, and the
    // first task is returned only so that the test can go on.
    HomeTask shown(const QString& id) {
        const QList<HomeTask> list = container->read(homeTasksProvider).value();
        for (const HomeTask& task : list)
            if (task->id == id) return task;
        ADD_FAILURE() << "no task " << id.toStdString();
        return list.first();
    }
    HomeTasksController& controller() { return container->notifier(homeTasksProvider); }
    // Runs an operation to its end; the error code it failed with, or "" on success.
    QString run(QCoro::Task<> task) {
        test::Running<void> running(std::move(task));
        // Each step moves the fake clock by 100 ms, up to 5000 ms in total, so other timers can
        // fire meanwhile. An operation that is already done moves no time.
        for (int i = 0; i < 50 && !running.done(); ++i) advance(100);
        EXPECT_TRUE(running.done());
        // An empty text means success. A RequestException gives its code, or "?" without one, and
        // other exceptions give "other", so the tests can compare a single text.
        if (!running.error()) return {};
        try {
            std::rethrow_exception(running.error());
        } catch (const RequestException& error) {
            return error.code().value_or(QStringLiteral("?"));
        } catch (...) {
            return QStringLiteral("other");
        }
    }

    // The first member and so the last one destroyed, after the socket and the container that
    // refer to it.
    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport;
    std::shared_ptr<ScriptedTaskSocket> socket;
    std::unique_ptr<Container> container;
    std::optional<Subscription> watch;
    QStringList served{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The done status is recognised by its category, here in capitals, while a test below writes
    // it as "Done". The letter case must not matter.
    static constexpr const char* kStatuses = R"([{"id": "s-open", "name": "Open", "category_name": "To do"},
                              {"id": "s-done", "name": "Done", "color_code": "#00aa00", "category_name": "DONE"}])";
    QByteArray statuses = kStatuses;
};

TEST_F(HomeTasksTest, LoadsTheAllTabInTheMembersZone) {
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    // The last request to the path is the load made by the fixture, as this test sends nothing
    // itself.
    const HttpRequest request = transport->requestsTo("GET", kTasksPath).last();
    EXPECT_EQ(queryValue(request.query, "group_by"), QStringLiteral("0"));
    EXPECT_EQ(queryValue(request.query, "current_tab"), QStringLiteral("All"));
    EXPECT_EQ(queryValue(request.query, "time_zone"), QStringLiteral("UTC"));
}

// Each operation from the loaded list a, b, c: what shows afterwards, what was sent, and how it ended.
TEST_F(HomeTasksTest, OperationsShowSendAndRollBack) {
    struct Case {
        const char* name;
        // A function instead of a ready task, because a QCoro::Task starts as soon as it is
        // created. The operation must not begin before the case has set its statuses and refusals.
        std::function<QCoro::Task<>(HomeTasksTest&)> op;
        QByteArray statuses;
        QSet<QString> refuse;
        QStringList shown;
        QStringList sent;
        QString error;
    };
    // The second status is called Closed but has no category, so it does not count as done: the
    // name alone is not enough.
    const QByteArray noDone = R"([{"id": "s-open", "name": "Open", "category_name": "To do"},
                                  {"id": "s-x", "name": "Closed"}])";
    const auto byId = [](const char* id) {
        // The pointer is copied into the inner lambda, which outlives this call. It points to a
        // string literal, so it stays valid.
        return [id](HomeTasksTest& t) { return t.controller().complete(t.shown(QString::fromLatin1(id))); };
    };
    const QList<Case> cases = {
        {"complete takes the row off and sends the first done status", byId("b"), {}, {}, {"a", "c"}, {"b:s-done"}, {}},
        {"complete of a task not in the list changes nothing but sends",
         [](HomeTasksTest& t) {
             // A copy with another id stands for a task that is no longer shown. The change still
             // has to reach the service.
             const HomeTask other = t.shown("a").copyWith([](HomeTaskFields& f) { f.id = "zz"; });
             return t.controller().complete(other);
         },
         {}, {}, {"a", "b", "c"}, {"zz:s-done"}, {}},
        {"a project without a done status puts the row back", byId("b"), noDone, {}, {"a", "b", "c"}, {}, "NO_DONE_STATUS"},
        {"a refused change puts the row back", byId("b"), {}, {"b"}, {"a", "b", "c"}, {"b:s-done"}, "PHASE_GUARD"},
        {"reopen without a status sends nothing",
         [](HomeTasksTest& t) {
             // Undo goes back to the status recorded in the task it is given. Without one there is
             // nothing to send, and the call ends in NO_STATUS.
             return t.controller().reopen(t.shown("a").copyWith([](HomeTaskFields& f) { f.statusId = std::nullopt; }));
         },
         {}, {}, {"a", "b", "c"}, {}, "NO_STATUS"},
        {"a status that is not done shows in place",
         [](HomeTasksTest& t) {
             // The option has no category and so is not a done status: the row stays and only its
             // status changes.
             return t.controller().setStatus(t.shown("c"), StatusOption({.id = "s-doing", .name = "Doing"}));
         },
         {}, {}, {"a", "b", "c"}, {"c:s-doing"}, {}},
        {"a refused status change is taken back",
         [](HomeTasksTest& t) {
             return t.controller().setStatus(t.shown("c"), StatusOption({.id = "s-doing", .name = "Doing"}));
         },
         {}, {"c"}, {"a", "b", "c"}, {"c:s-doing"}, "PHASE_GUARD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the transport, the socket and the container, so that no rows or sent changes
        // carry over between cases. The clock, `served` and `statuses` are not reset by this.
        TearDown();
        SetUp();
        statuses = c.statuses.isEmpty() ? QByteArray(kStatuses) : c.statuses;
        // Has to follow SetUp, which puts a new socket in place. Set earlier, the refusals would
        // go to the old one.
        socket->refuse = c.refuse;
        EXPECT_EQ(run(c.op(*this)), c.error);
        EXPECT_EQ(shownIds(), c.shown);
        // The whole list is compared, so an extra or repeated change fails as well as a missing
        // one.
        EXPECT_EQ(socket->sent, c.sent);
    }
}

TEST_F(HomeTasksTest, StatusInPlaceKeepsTheCategoryAndClearsAMissingColour) {
    const HomeTask before = shown("c");
    EXPECT_EQ(run(controller().setStatus(before, StatusOption({.id = "s-doing", .name = "Doing"}))), QString());
    const HomeTask after = shown("c");
    EXPECT_EQ(after->statusId, QStringLiteral("s-doing"));
    EXPECT_EQ(after->status, QStringLiteral("Doing"));
    // The row had the colour #111111 and the new status brings none. Keeping the old one would
    // show Doing in the colour of Open.
    EXPECT_EQ(after->statusColor, std::nullopt);
    EXPECT_EQ(after->statusCategory, before->statusCategory);
}

TEST_F(HomeTasksTest, ADoneStatusWhateverItsCaseReloadsTheList) {
    const int loads = transport->count("GET", kTasksPath);
    // Set before the operation, so that the reload it causes already finds the task gone.
    served = {QStringLiteral("a"), QStringLiteral("c")};
    EXPECT_EQ(run(controller().setStatus(shown("b"), StatusOption({.id = "s-done", .name = "Done", .categoryName = "Done"}))),
              QString());
    EXPECT_EQ(shownIds(), (QStringList{"a", "c"}));
    // Exactly one more load: a done status reloads the list once, unlike the change in place.
    EXPECT_EQ(transport->count("GET", kTasksPath), loads + 1);
}

// The task is read before it is completed, so the copy still has the status s-open. That is what
// reopen sends, which makes "b:s-open" the last change.
TEST_F(HomeTasksTest, UndoPutsTheRowBackWhereItStoodOnce) {
    // Back at its place.
    const HomeTask b = shown("b");
    EXPECT_EQ(run(controller().complete(b)), QString());
    // The controller keeps the place of a completed row until it is reopened, after which it has
    // forgotten it.
    EXPECT_TRUE(controller().remembers("b"));
    EXPECT_EQ(run(controller().reopen(b)), QString());
    EXPECT_FALSE(controller().remembers("b"));
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(socket->sent.last(), QStringLiteral("b:s-open"));

    // At the end when the list became shorter meanwhile, and not twice once a reload brought it back.
    const HomeTask c = shown("c");
    EXPECT_EQ(run(controller().complete(c)), QString());
    // The reloaded list has one row, while c stood third. Its old place no longer exists, so the
    // undo has to add it at the end.
    served = {QStringLiteral("a")};
    container->invalidate(homeTasksProvider);
    settle();
    // Holding the reply keeps the undo's reload open, so the row put back in advance can be seen
    // before the service answers.
    transport->hold("GET", kTasksPath);
    test::Running<void> undo(controller().reopen(c));
    settle();
    EXPECT_EQ(shownIds(), (QStringList{"a", "c"}));
    // The service now returns c as well. The reloaded list must replace the shown one and not add
    // to it, or c would stand there twice.
    served = {QStringLiteral("a"), QStringLiteral("c")};
    transport->release("GET", kTasksPath);
    settle();
    EXPECT_TRUE(undo.done());
    EXPECT_EQ(shownIds(), (QStringList{"a", "c"}));
}

// The first completion fails after a second one succeeded: its roll-back must not bring back the second
// task's row; the list reloads from the service instead.
TEST_F(HomeTasksTest, AFailingEarlierOperationKeepsALaterOnesChange) {
    // The refusal for a comes only after 500 ms of fake time, which leaves room for b to be
    // completed in between.
    socket->delayMs = {{QStringLiteral("a"), 500}};
    socket->refuse = {QStringLiteral("a")};
    test::Running<void> first(controller().complete(shown("a")));
    settle();
    // What the service holds in this story: b is done, and a still open because its change will be
    // refused.
    served = {QStringLiteral("a"), QStringLiteral("c")};
    EXPECT_EQ(run(controller().complete(shown("b"))), QString());
    // Both rows are gone. A load after b's success would have brought a back from `served`, so the
    // list still shows the local changes alone.
    EXPECT_EQ(shownIds(), (QStringList{"c"}));
    // Goes past the 500 ms, so the first change now fails. Putting back the list as it was before
    // it would show a, b and c.
    advance(600);
    EXPECT_TRUE(first.done());
    EXPECT_NE(first.error(), nullptr);
    EXPECT_EQ(shownIds(), (QStringList{"a", "c"}));
}

TEST_F(HomeTasksTest, PinsPostOrDeleteAndReloadOnlyOnSuccess) {
    transport->on("POST", QStringLiteral("/api/v1/home/pinned-tasks/a"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("DELETE", QStringLiteral("/api/v1/home/pinned-tasks/a"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    // The limit is sent as the text "5" and has to arrive in the exception as the number 5.
    transport->on("POST", QStringLiteral("/api/v1/home/pinned-tasks/b"),
                  FakeReply::json(409, R"({"done": false, "message": "Limit", "body": {"limit": "5"}})"));
    transport->on("POST", QStringLiteral("/api/v1/home/pinned-tasks/c"),
                  FakeReply::json(404, R"({"message": "No such task"})"));
    const auto pins = container->read(homePinsProvider);
    const int loads = transport->count("GET", kTasksPath);

    EXPECT_EQ(run(pins->setPinned("a", true)), QString());
    EXPECT_EQ(run(pins->setPinned("a", false)), QString());
    EXPECT_EQ(transport->count("POST", QStringLiteral("/api/v1/home/pinned-tasks/a")), 1);
    EXPECT_EQ(transport->count("DELETE", QStringLiteral("/api/v1/home/pinned-tasks/a")), 1);
    // Two successful calls, one pin and one unpin, give one reload each.
    EXPECT_EQ(transport->count("GET", kTasksPath), loads + 2);

    // Not passed to run(), which would reduce the exception to a text, while here its type and its
    // limit are needed.
    test::Running<void> limit(pins->setPinned("b", true));
    for (int i = 0; i < 10 && !limit.done(); ++i) settle();
    // Rethrowing a null exception pointer is undefined behaviour, so the test stops here if the
    // call did not fail.
    ASSERT_NE(limit.error(), nullptr);
    try {
        std::rethrow_exception(limit.error());
    } catch (const PinLimitException& error) {
        EXPECT_EQ(error.limit(), 5);
    } catch (...) {
        ADD_FAILURE() << "not the limit";
    }
    // A refusal that is not the limit fails, even though its status is below 500.
    EXPECT_EQ(run(pins->setPinned("c", true)), QStringLiteral("other"));
    // Still two more than at the start, so neither the limit nor the 404 reloaded the list.
    EXPECT_EQ(transport->count("GET", kTasksPath), loads + 2);
}

TEST_F(HomeTasksTest, ThePrioritiesAndTeamReadsAskAndSkipAsTheServiceExpects) {
    const auto api = container->read(homeApiProvider);
    (void)test::waitFor(api->priorities(true, QStringLiteral("Pinned"), QStringLiteral("Europe/Tirane")));
    // The fixture has loaded the list from the same path, so the last request is the one to look
    // at.
    const HttpRequest request = transport->requestsTo("GET", kTasksPath).last();
    for (const auto& [key, value] : QList<QPair<const char*, QString>>{{"group_by", "1"}, {"current_tab", "Pinned"},
                                                                        {"time_zone", "Europe/Tirane"}, {"index", "1"},
                                                                        {"size", "50"}, {"pin_first", "true"}}) {
        EXPECT_EQ(queryValue(request.query, key), value) << key;
    }

    // Three kinds of people: an active one, an inactive one who is left out, and an inactive one
    // with an open invitation who is kept. Numeric ids become texts, and a missing name becomes an
    // empty one.
    transport->on("GET", QStringLiteral("/api/v1/team-members"), FakeReply::json(200, R"({"done": true, "body": {"total": "9", "data": [
        {"id": 1, "name": "Ada", "email": "a@x.test", "active": true, "role_name": "Owner"},
        {"id": 2, "name": "Gone", "email": "g@x.test", "active": false},
        {"id": 3, "email": "n@x.test", "active": false, "pending_invitation": true}]}})"));
    const TeamPage page = test::waitFor(api->teamMembers());
    // The total is the service's own figure, sent as text, and not the two people left after the
    // filter.
    EXPECT_EQ(page.total, 9);
    ASSERT_EQ(page.people.size(), 2);
    EXPECT_EQ(page.people[0].id, QStringLiteral("1"));
    EXPECT_EQ(page.people[0].role, QStringLiteral("Owner"));
    EXPECT_TRUE(page.people[1].isPending);
    EXPECT_EQ(page.people[1].name, QString());
    const HttpRequest team = transport->requestsTo("GET", QStringLiteral("/api/v1/team-members")).last();
    EXPECT_EQ(queryValue(team.query, "size"), QStringLiteral("6"));
    EXPECT_EQ(queryValue(team.query, "field"), QStringLiteral("name"));
    EXPECT_EQ(queryValue(team.query, "order"), QStringLiteral("ascend"));
    EXPECT_EQ(queryValue(team.query, "search"), QString());

    // A mistyped optional text fails the whole read.
    transport->on("GET", QStringLiteral("/api/v1/team-members"), FakeReply::json(200, R"({"done": true, "body": {"data": [
        {"id": 1, "name": "Ada", "job_title": 7}]}})"));
    EXPECT_ANY_THROW(test::waitFor(api->teamMembers()));
}

// Adds a listener on the live updates to the loaded list and counts the reloads that follow, so
// the tests see a refresh as one more GET of the tasks.
class HomeLiveTest : public HomeTasksTest {
protected:
    void SetUp() override {
        HomeTasksTest::SetUp();
        live.emplace(container->listen(homeLiveUpdatesProvider, [](const auto*, const auto&) {}));
        settle();
        // Taken after the live updates have started and settled, so loads made on the way there
        // are not counted as refreshes.
        loads = transport->count("GET", kTasksPath);
    }
    void TearDown() override {
        // Dropped first, because the base class destroys the container this subscription belongs
        // to.
        live.reset();
        HomeTasksTest::TearDown();
    }
    int refreshes() { return transport->count("GET", kTasksPath) - loads; }

    std::optional<Subscription> live;
    int loads = 0;
};

TEST_F(HomeLiveTest, JoinsTheRoomsOfTheFirstFortyProjects) {
    QByteArrayList items;
    // The 45 projects are served from p44 down to p00. Two digits make the order as text equal to
    // the order as numbers, so p00 to p39 below shows that the ids are sorted before they are cut
    // to forty.
    for (int i = 44; i >= 0; --i) items.push_back(taskJson(QStringLiteral("t%1").arg(i), QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'))));
    transport->on("GET", kTasksPath, FakeReply::json(200, R"({"done": true, "body": {"tasks": [)" + items.join(',') + "]}}"));
    container->invalidate(homeTasksProvider);
    settle();
    // The provider gives the ids as one text joined by commas.
    const QStringList ids = container->read(homeProjectIdsProvider).split(QLatin1Char(','));
    ASSERT_EQ(ids.size(), 40);
    EXPECT_EQ(ids.first(), QStringLiteral("p00"));
    EXPECT_EQ(ids.last(), QStringLiteral("p39"));
    EXPECT_TRUE(container->exists(*projectRoomProvider(QStringLiteral("p39"))));
    EXPECT_FALSE(container->exists(*projectRoomProvider(QStringLiteral("p40"))));
}

// The ten signals come at 0, 50 and so on up to 450 ms, and the loop ends at 500. The refresh is
// due 600 ms after the last signal, at 1050: not yet at 1049, but one millisecond later. Were the
// wait not restarted by each signal, it would have come at 600.
TEST_F(HomeLiveTest, ABurstGivesOneRefreshAfterTheQuietPeriod) {
    for (int i = 0; i < 10; ++i) {
        container->notifier(taskWritesSignalProvider).fire();
        settle();
        advance(50);
    }
    EXPECT_EQ(refreshes(), 0);
    advance(549);
    EXPECT_EQ(refreshes(), 0);
    advance(1);
    EXPECT_EQ(refreshes(), 1);
    // Goes well past another quiet period to show that the earlier signals left no second refresh
    // behind.
    advance(2000);
    EXPECT_EQ(refreshes(), 1);
}

TEST_F(HomeLiveTest, HidingAndShowingRefreshesOnceAndAResumeAloneNot) {
    // The app was not hidden before, so this resume must not refresh. The 1000 ms are longer than
    // the quiet period, so a planned refresh would have shown.
    container->notifier(appResumedProvider).fire();
    settle();
    advance(1000);
    EXPECT_EQ(refreshes(), 0);
    // Hiding comes first, and the resume after it now counts, with a single refresh for the pair.
    container->notifier(appHiddenProvider).fire();
    settle();
    container->notifier(appResumedProvider).fire();
    settle();
    advance(1000);
    EXPECT_EQ(refreshes(), 1);
}

TEST_F(HomeLiveTest, LeavingTheHomeDropsAPendingRefresh) {
    container->notifier(taskWritesSignalProvider).fire();
    advance(100);
    // Ends the live updates 100 ms into the quiet period. The list itself is still listened to by
    // the fixture, so a refresh that was not dropped would appear in the count.
    live.reset();
    settle();
    advance(1000);
    EXPECT_EQ(refreshes(), 0);
}

}  // namespace
}  // namespace tallowen
