// The to-do holders over scripted replies: ordered toggles per to-do, what a refused write puts back, an
// add whose reload fails, and the optimistic period list.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/todo/application/todo_controllers.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Runs the to-do holders in a Container over a FakeTransport, so a test sees both the list on
// screen and the requests behind it. load subscribes to a provider and waits for its first list;
// shown then reads the present state without waiting. A test steers later replies through the
// shared members service and listFails, which listReply reads on each list request. To catch a
// state between a write and its answer, a test holds a route, acts, checks, and releases it; the
// task returned by the write must still be awaited, as a refusal comes out there as an exception.
const QString kStatusT1 = QStringLiteral("/api/v1/todo-list/status/t1");

class TodoControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The list routes take a lambda rather than a finished reply, so a change to service or
        // listFails made halfway through a test shows in the next reload.
        transport->on("GET", "/api/v1/todo-list", [this](const HttpRequest&) { return listReply(); });
        transport->on("GET", "/api/v1/home/personal-tasks", [this](const HttpRequest&) { return listReply(); });
        for (const char* path : {"/api/v1/todo-list/status/t1", "/api/v1/todo-list/status/t3", "/api/v1/todo-list/t1", "/api/v1/todo-list/t2",
                                 "/api/v1/home/update-personal-task"})
            transport->on("PUT", path, FakeReply::json(200, R"({"done": true})"));
        transport->on("POST", "/api/v1/todo-list", FakeReply::json(200, R"({"done": true})"));
        Container::Options options = test::scriptedScope(transport);
        // The container gets the clock's address, so the clock must outlive it; it does, being
        // declared before it.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
    }
    // Subscriptions go while the container they came from still exists.
    void TearDown() override {
        subscriptions.clear();
        container.reset();
    }
    // service holds bare list elements joined by commas, and the brackets are added here. A test
    // that replaces it must leave them out.
    FakeReply listReply() const {
        if (listFails) return FakeReply::json(500, R"({"done": false, "message": "down"})");
        return FakeReply::json(200, R"({"done": true, "body": [)" + service + "]}");
    }
    template <class P>
    QList<Todo> load(const P& provider) {
        // The subscription is kept until TearDown, so the provider has a listener for the whole
        // test and not just while its first list loads.
        subscriptions.push_back(container->listen(provider, [](const auto*, const auto&) {}));
        return test::waitFor(container->future(provider));
    }
    // A state without a value gives an empty list, so a holder that lost its list fails on the
    // comparison instead of throwing here.
    template <class P>
    QList<Todo> shown(const P& provider) {
        const auto state = container->read(provider);
        return state.hasValue() ? state.value() : QList<Todo>();
    }
    // Handling events can change state, and a flush can start work that posts new events, so the
    // two alternate for ten rounds. The number is fixed because a held request would keep a wait
    // for completion from ending.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    // Writes order and done marks as one string: t1 open, t3 open and t2 done become "t1- t3-
    // t2+".
    static QString doneOf(const QList<Todo>& todos) {
        QString marks;
        for (const Todo& t : todos) marks += t->id + (t->done ? "+ " : "- ");
        return marks.trimmed();
    }

    test::FakeClock clock{QDateTime(QDate(2026, 4, 15), QTime(10, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    QByteArray service = R"({"id": "t1", "name": "One", "done": false, "created_at": "2026-04-14T08:00:00Z"},
                            {"id": "t2", "name": "Two", "done": true, "created_at": "2026-04-13T08:00:00Z"},
                            {"id": "t3", "name": "Three", "done": false})";
    bool listFails = false;
    std::unique_ptr<Container> container;
    std::vector<Subscription> subscriptions;
};

TEST_F(TodoControllersTest, TheWholeListComesOpenFirstAndABlankAddSendsNothing) {
    // The service lists t1, t2, t3; t2 is done and so moves behind the open t3.
    EXPECT_EQ(doneOf(load(todosProvider)), "t1- t3- t2+");
    test::waitFor(container->notifier(todosProvider).add("   "));
    test::waitFor(container->notifier(*todoPeriodProvider(TodoPeriod::week)).add(" "));
    EXPECT_EQ(transport->count("POST", "/api/v1/todo-list"), 0);
}

TEST_F(TodoControllersTest, QuickTogglesOfOneTodoReachTheServiceInOrder) {
    load(todosProvider);
    // The hold must come before the toggles, or the first could be answered before the second is
    // made.
    transport->hold("PUT", kStatusT1);
    TodoController& todos = container->notifier(todosProvider);
    const Todo t1 = shown(todosProvider).first();
    auto first = todos.toggle(t1);
    // Both calls pass the same record, still open, yet the bodies checked below are true and then
    // false. The second value follows the row on screen, already flipped by the first call, and
    // not the argument.
    auto second = todos.toggle(t1);
    settle();
    EXPECT_EQ(doneOf(shown(todosProvider)), "t1- t3- t2+");  // flipped twice on screen, in place
    EXPECT_EQ(transport->count("PUT", kStatusT1), 1);         // the second waits for the first
    transport->release("PUT", kStatusT1);
    test::waitFor(std::move(first));
    test::waitFor(std::move(second));
    const QList<HttpRequest> sent = transport->requestsTo("PUT", kStatusT1);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].body, QByteArray(R"({"done":true})"));
    EXPECT_EQ(sent[1].body, QByteArray(R"({"done":false})"));
}

TEST_F(TodoControllersTest, ARefusedToggleReloadsKeepingTheOrderOrUndoesOnlyItsOwnFlip) {
    load(todosProvider);
    TodoController& todos = container->notifier(todosProvider);
    // A refusal arrives with status 200; the false "done" in the body is what makes it a
    // RequestException.
    transport->on("PUT", kStatusT1, FakeReply::json(200, R"({"done": false, "message": "No"})"));

    // The reload keeps the order on screen: t1 stays first although the service lists it after t3.
    service = R"({"id": "t3", "name": "Three"}, {"id": "t1", "name": "One"}, {"id": "t9", "name": "New"})";
    // The reload brings t3, t1, t9. Rows already on screen keep their places (t1, t3), the new t9
    // goes last, and t2 disappears because the service no longer lists it.
    EXPECT_THROW(test::waitFor(todos.toggle(shown(todosProvider).first())), RequestException);
    EXPECT_EQ(doneOf(shown(todosProvider)), "t1- t3- t9-");

    // Without a reload only the refused flip is undone; a flip of another to-do made meanwhile stays.
    listFails = true;
    transport->hold("PUT", kStatusT1);
    auto refused = todos.toggle(shown(todosProvider).first());
    settle();
    // t3 has its own status route, which is not held, so this write finishes while the one for t1
    // is still open.
    test::waitFor(todos.toggle(shown(todosProvider)[1]));  // t3, accepted
    transport->release("PUT", kStatusT1);
    EXPECT_THROW(test::waitFor(std::move(refused)), RequestException);
    // Restoring the whole list as it was before the refused toggle would also lose the flip of t3,
    // which the service accepted.
    EXPECT_EQ(doneOf(shown(todosProvider)), "t1- t3+ t9-");
}

TEST_F(TodoControllersTest, AnAddWhoseReloadFailsStillSucceeds) {
    load(todosProvider);
    listFails = true;
    EXPECT_NO_THROW(test::waitFor(container->notifier(todosProvider).add("Call Ben")));
    EXPECT_EQ(transport->count("POST", "/api/v1/todo-list"), 1);
    EXPECT_EQ(shown(todosProvider).size(), 3);  // the earlier list stays while it loads again

    // The same for a period's list: the to-do was made, so the add is done and the list stays.
    listFails = false;
    const auto period = todoPeriodProvider(TodoPeriod::week);
    const QList<Todo> before = load(*period);
    listFails = true;
    EXPECT_NO_THROW(test::waitFor(container->notifier(*period).add("Call Cy")));
    // The count runs over the whole test: one add from the full list and one from the week.
    EXPECT_EQ(transport->count("POST", "/api/v1/todo-list"), 2);
    EXPECT_EQ(shown(*period), before);
}

TEST_F(TodoControllersTest, PeriodWritesAreOptimisticAndPutBackOnlyWhatNobodyChangedSince) {
    // The zone is set before the load because the requested range is made of local days.
    test::ScopedTimeZone zone("Europe/Berlin");
    const auto period = todoPeriodProvider(TodoPeriod::week);
    load(*period);
    TodoPeriodController& list = container->notifier(*period);
    const QString range = transport->requestsTo("GET", "/api/v1/home/personal-tasks").first().url.query(QUrl::FullyDecoded);
    // 15 April 2026 is a Wednesday, so the week runs from Sunday the 12th to Sunday the 19th.
    // Midnight in Berlin is then two hours ahead of UTC, hence 22:00 on the 11th and on the 18th.
    EXPECT_EQ(range, "startDate=2026-04-11T22:00:00.000Z&endDate=2026-04-18T22:00:00.000Z");

    // Marking done counts it as finished now at once; the service is told through the Home call.
    transport->hold("PUT", "/api/v1/home/update-personal-task");
    auto toggle = list.toggle(shown(*period).first());
    // Nothing runs the event loop between the call and this line, so the flip must happen before
    // the toggle first waits.
    EXPECT_TRUE(shown(*period).first()->done);
    EXPECT_EQ(shown(*period).first()->updatedAt, clock.now());

    // A rename made meanwhile succeeds; the toggle is then refused: the rename stays.
    service = R"({"id": "t1", "name": "Renamed", "done": false}, {"id": "t2", "name": "Two", "done": true})";
    test::waitFor(list.rename(shown(*period)[1], " Renamed "));
    // A rename sends the whole record, with the name trimmed and the description and done mark
    // unchanged.
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/todo-list/t2").first().body,
              QByteArray(R"({"name":"Renamed","description":null,"done":true})"));
    // The reply is replaced while the toggle's request is held, so the release delivers the
    // refusal.
    transport->on("PUT", "/api/v1/home/update-personal-task", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    transport->release("PUT", "/api/v1/home/update-personal-task");
    EXPECT_THROW(test::waitFor(std::move(toggle)), RequestException);
    test::waitFor(container->future(*period));
    // The rename went to t2, so this name of t1 can only come from a reloaded list. Putting back
    // the row saved before the toggle would show "One" again.
    EXPECT_EQ(shown(*period).first()->name, "Renamed");

    // A refused delete puts the row back.
    transport->on("DELETE", "/api/v1/todo-list/t1", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(list.remove(shown(*period).first())), RequestException);
    // Two rows are the full list here, since the reload had already dropped t3.
    EXPECT_EQ(shown(*period).size(), 2);
}

}  // namespace
}  // namespace tallowen
