// TaskSocket over the stand-in's socket.io server: the payload of every command as it leaves the client,
// which answers each command takes, and the refusals. Replies are scripted, so the ids need not exist.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <functional>

#include "core/json/json_map.h"
#include "core/realtime/socket_providers.h"
#include "core/utils/errors.h"
#include "features/tasks/data/task_socket.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;
using namespace std::chrono_literals;

namespace {

const std::optional<QString> none = std::nullopt;
const QString p1 = QStringLiteral("p1");
const QString t1 = QStringLiteral("t1");
const QString team = QStringLiteral("team1");
const QString parent = QStringLiteral("parent");

class TaskSocketStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        // GTEST_SKIP returns from SetUp, and gtest then leaves out the test body but still runs
        // TearDown, which therefore has to work on members that were never set.
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = standinScope(*standin);
        options.overrides.push_back(socketUserIdProvider.overrideWithValue(QStringLiteral("user-ada")));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        // A fatal assertion inside signInAs would end only that helper, so SetUp looks for
        // recorded failures itself and stops before it opens a socket.
        ASSERT_FALSE(HasFailure());
        // The callback does nothing; the subscription is what counts, since it keeps a listener on
        // the provider while the socket is read below and used by the test.
        keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
        const auto value = container->read(socketProvider);
        ASSERT_TRUE(value.hasData() && value.value());
        socket = value.value();
        ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }));
        tasks = container->read(taskSocketProvider);
    }
    void TearDown() override {
        keepSocket.cancel();
        // socket and tasks still hold their shared pointers at this point and release them only
        // when the fixture itself is destroyed.
        container.reset();
    }

    // A failed ASSERT_TRUE in here returns from script only: the failure is recorded, but the
    // calling test runs on.
    void script(const QByteArray& rule) {
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/script"), rule));
    }
    void broadcast(const QByteArray& event, const QByteArray& payload) {
        // The payload is spliced in as raw JSON, so callers pass complete JSON text: event 8 with
        // {"id": "5"} becomes {"event": "8", "payload": {"id": "5"}}.
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                    R"({"event": ")" + event + R"(", "payload": )" + payload + "}"));
    }
    // Counts what reaches the client on `event`.
    std::shared_ptr<int> count(const QString& event) {
        // Shared with the handler, which stays registered after this function returns and may
        // outlive the caller's copy. Each call makes its own counter, so a second count on the
        // same event starts at zero again.
        auto seen = std::make_shared<int>(0);
        (void)socket->on(event, [seen](const OrderedJson&) { ++*seen; });
        return seen;
    }
    // Empty while nothing has been sent under the event, which the tests use as their condition to
    // wait on; otherwise the newest payload.
    QByteArray lastSent(const QString& event) {
        const QList<QByteArray> sent = sentPayloads(*standin, event);
        return sent.isEmpty() ? QByteArray() : sent.last();
    }

    std::optional<StandinClient> standin;
    std::unique_ptr<Container> container;
    Subscription keepSocket;
    SocketPtr socket;
    std::shared_ptr<TaskSocket> tasks;
};

// Rethrows the stored exception to get its type back and returns a copy if it is an E. Another
// std::exception is reported with its text and thrown on; a command without an error fails the
// test too.
template <typename E, typename T>
E errorOf(const Running<T>& running) {
    try {
        if (running.error()) std::rethrow_exception(running.error());
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected error " << e.what();
        throw;
    }
    ADD_FAILURE() << "no error";
    throw std::runtime_error("no error");
}

// One row of the golden table. With an empty answer no rule is scripted, and replyEvent is read
// only for answers without the ack: prefix.
struct Golden {
    const char* name;
    const char* event;       // sent under this event
    const char* replyEvent;  // the scripted answer comes under this one
    QByteArray answer;       // the scripted answer ("ack:" + JSON: an acknowledgement instead)
    std::function<QCoro::Task<>(const TaskSocket&)> send;
    // Compared as bytes, so the order of keys, keys sent as null and the way numbers are written
    // all count.
    QByteArray payload;  // exactly as sent
};

// The task is taken by value and so lives in this coroutine's frame until it has finished; a
// reference could dangle once the caller's temporary is gone. The result is thrown away, but an
// exception still passes through co_await.
QCoro::Task<> drop(QCoro::Task<bool> task) {
    co_await std::move(task);
}
template <typename T>
QCoro::Task<> dropValue(QCoro::Task<T> task) {
    co_await std::move(task);
}

}  // namespace

// In this table an option that is not given goes out as null, except in reorder, where the group
// keys appear only with a GroupMove. The estimate is split into hours and minutes: 150 minutes is
// sent as 2 and 30, 45 minutes as 0 and 45.
TEST_F(TaskSocketStandinTest, EveryCommandSendsItsPayloadWithTheKeysInOrder) {
    const QList<Golden> table = {
        {"assign off", "7", "7", R"({"id": "t1", "team_member_id": "m1"})",
         [](const TaskSocket& s) { return s.setAssignee(false, p1, QStringLiteral("u1"), t1, team, QStringLiteral("m1")); },
         R"({"task_id":"t1","project_id":"p1","team_member_id":"m1","reporter_id":"u1","team_id":"team1","parent_task":null,"mode":1})"},
        {"status", "8", "8", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setStatus(t1, QStringLiteral("s1"), parent, team); },
         R"({"task_id":"t1","status_id":"s1","parent_task":"parent","team_id":"team1"})"},
        {"priority", "9", "9", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setPriority(t1, QStringLiteral("pr1"), none); },
         R"({"task_id":"t1","priority_id":"pr1","parent_task":null})"},
        {"phase cleared, as a map", "25", "25", R"({"task_id": "t1"})",
         [](const TaskSocket& s) { return s.setPhase(t1, none, parent); },
         R"({"task_id":"t1","phase_id":null,"parent_task":"parent"})"},
        {"start date", "14", "14", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setStartDate(t1, QDate(2026, 2, 3), none); },
         R"({"task_id":"t1","start_date":"2026-02-03","parent_task":null})"},
        {"end date cleared", "13", "13", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setEndDate(t1, std::nullopt, none); },
         R"({"task_id":"t1","end_date":null,"parent_task":null})"},
        {"estimate 2 h 30", "15", "15", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setEstimate(t1, 150min, none); },
         R"({"task_id":"t1","total_hours":2,"total_minutes":30,"parent_task":null})"},
        {"estimate 45 min", "15", "15", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.setEstimate(t1, 45min, parent); },
         R"({"task_id":"t1","total_hours":0,"total_minutes":45,"parent_task":"parent"})"},
        {"description, acknowledged", "16", "", R"(ack:{"success": true})",
         [](const TaskSocket& s) { return s.setDescription(t1, QStringLiteral("<p>x</p>"), none); },
         R"({"task_id":"t1","description":"<p>x</p>","parent_task":null})"},
        {"billable", "56", "56", R"({"id": "t1"})", [](const TaskSocket& s) { return s.setBillable(t1, false); },
         R"({"task_id":"t1","billable":false})"},
        {"rename trimmed", "10", "10", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.rename(t1, QStringLiteral("  New name "), parent); },
         R"({"task_id":"t1","name":"New name","parent_task":"parent"})"},
        {"reorder with a move out of the unmapped group, as a map", "20", "20", "[]",
         [](const TaskSocket& s) {
             // The move adds from_group and to_group at the end, with a source group of nullopt
             // written as unmapped, and puts the target as phase_id on the moved task t1 alone. t2
             // just gets its sort_order of 0.
             return s.reorder(QStringLiteral("phase"), {{0, QStringLiteral("t2")}, {1, t1}}, p1, t1,
                              GroupMove{std::nullopt, QStringLiteral("ph2")});
         },
         R"({"project_id":"p1","group_by":"phase","task":{"id":"t1","project_id":"p1"},"task_updates":[{"task_id":"t2","sort_order":0},{"task_id":"t1","sort_order":1,"phase_id":"ph2"}],"from_group":"unmapped","to_group":"ph2"})"},
        {"reorder within a group", "20", "20", R"({"completed_deps": true})",
         [](const TaskSocket& s) { return s.reorder(QStringLiteral("status"), {{0, t1}}, p1, t1); },
         R"({"project_id":"p1","group_by":"status","task":{"id":"t1","project_id":"p1"},"task_updates":[{"task_id":"t1","sort_order":0}]})"},
        {"sub-task order, as a map", "87", "87", R"({"done": true})",
         [](const TaskSocket& s) {
             return s.reorderSubtasks(t1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
         },
         R"({"parent_task_id":"t1","subtask_updates":[{"task_id":"a","sort_order":0},{"task_id":"b","sort_order":1},{"task_id":"c","sort_order":2}]})"},
        {"recurrence, as a map", "57", "57", R"({"task_id": "t1", "id": "sch1"})",
         [](const TaskSocket& s) { return dropValue(s.toggleRecurring(t1, std::nullopt)); },
         R"({"task_id":"t1","schedule_id":null})"},
        {"custom value", "59", "59", R"({"task_id": "t1", "column_key": "cost"})",
         [](const TaskSocket& s) { return s.setCustomValue(t1, QStringLiteral("cost"), 12.5, p1); },
         R"({"task_id":"t1","column_key":"cost","value":12.5,"project_id":"p1"})"},
        {"weight, answered on 65", "64", "65", R"({"task_id": "t1", "weight": 3})",
         [](const TaskSocket& s) { return s.setWeight(t1, 3, parent); },
         R"({"task_id":"t1","weight":3,"parent_task_id":"parent"})"},
        {"progress, answered on 65", "63", "65", R"({"task_id": "t1", "progress_value": 40})",
         [](const TaskSocket& s) { return drop(s.setProgress(t1, 40, none)); },
         R"({"task_id":"t1","progress_value":40,"parent_task_id":null})"},
        {"label", "11", "11", R"({"id": "t1"})",
         [](const TaskSocket& s) { return dropValue(s.toggleLabel(t1, QStringLiteral("l1"), none, team)); },
         R"({"task_id":"t1","label_id":"l1","team_id":"team1","parent_task":null})"},
        {"new label trimmed", "12", "12", R"({"id": "t1"})",
         [](const TaskSocket& s) { return dropValue(s.createLabel(t1, QStringLiteral(" Urgent "), parent, team)); },
         R"({"task_id":"t1","label":"Urgent","team_id":"team1","parent_task":"parent"})"},
        // The answer is this task's list showing the member subscribed (an empty list is not the answer).
        {"subscribe, as a map", "23", "23", R"([{"team_member_id": "m1", "name": "Ann", "user_id": "u1", "task_id": "t1"}])",
         [](const TaskSocket& s) {
             // The flag is inverted on the wire: subscribing, true here, goes out as mode 0, just
             // as the first row's assignee call with false goes out as mode 1.
             return dropValue(s.setSubscribed(true, t1, QStringLiteral("m1"), QStringLiteral("u1")));
         },
         R"({"task_id":"t1","user_id":"u1","team_member_id":"m1","mode":0})"},
        {"column visibility", "60", "60", R"({"column_id": "c1"})",
         [](const TaskSocket& s) { return s.setCustomColumnVisible(QStringLiteral("c1"), false, p1); },
         R"({"column_id":"c1","project_id":"p1","is_visible":false})"},
        {"columns changed, as a map, no answer", "61", "", "",
         [](const TaskSocket& s) { return s.announceCustomColumnsChanged(p1); }, R"({"project_id":"p1"})"},
    };
    for (const Golden& row : table) {
        SCOPED_TRACE(row.name);
        // Cuts the four characters of the prefix, so the description row scripts {"on": "16",
        // "ack": {"success": true}, "times": 1}.
        if (row.answer.startsWith("ack:")) {
            script(R"({"on": ")" + QByteArray(row.event) + R"(", "ack": )" + row.answer.mid(4) + R"(, "times": 1})");
        } else if (!row.answer.isEmpty()) {
            // The two events may differ: weight is sent on 64 and its reply is scripted to come on
            // 65.
            script(R"({"on": ")" + QByteArray(row.event) + R"(", "reply": ")" + row.replyEvent + R"(", "payload": )" +
                   row.answer + R"(, "times": 1})");
        }
        // Finishing without an exception shows that the scripted answer was taken as this
        // command's own. The last row has no answer to wait for.
        EXPECT_NO_THROW(test::waitFor(row.send(*tasks), 5s));
        ASSERT_TRUE(waitUntil([&] { return !lastSent(QString::fromLatin1(row.event)).isEmpty(); }));
        EXPECT_EQ(lastSent(QString::fromLatin1(row.event)), row.payload);
        // Two rows can share an event. Without clearing the record, the second row on 15 could
        // find the payload with 2 hours and 30 minutes and be compared with that.
        ASSERT_TRUE(standin->send("DELETE", QStringLiteral("/__standin/realtime/events")).status == 200);
    }
}

// The script gives no reply, so the test alone decides which answers arrive and when. The command
// must stay open through five near misses and finish on the sixth broadcast.
TEST_F(TaskSocketStandinTest, CreateSendsTheTrimmedNameAndTakesOnlyTheAnswerToThisRequest) {
    const auto replies = count(QStringLiteral("6"));
    script(R"({"on": "6", "times": 1})");  // the stand-in's own answer stays out of it
    Running created(tasks->create(NewTask{.name = QStringLiteral("  Ship it "),
                                          .projectId = p1,
                                          .reporterId = QStringLiteral("u1"),
                                          .teamId = team}));
    ASSERT_TRUE(waitUntil([&] { return !lastSent(QStringLiteral("6")).isEmpty(); }));
    const QByteArray sent = lastSent(QStringLiteral("6"));
    const QJsonObject request = QJsonDocument::fromJson(sent).object();
    // The client makes up this id, so it has to be read from the sent payload before the expected
    // text and the matching answer can be built.
    const QString requestId = request[QStringLiteral("request_id")].toString();
    EXPECT_FALSE(QUuid::fromString(requestId).isNull());
    // Every key in place (none given is null), no description at all, and the request id last.
    EXPECT_EQ(sent, QByteArray(R"({"name":"Ship it","project_id":"p1","reporter_id":"u1","team_id":"team1",)"
                               R"("status_id":null,"priority_id":null,"phase_id":null,"end_date":null,)"
                               R"("parent_task_id":null,"request_id":")") +
                        requestId.toUtf8() + "\"}");

    // Other people's tasks of the same name, in this project and others, and other requests: never mine.
    broadcast("6", R"({"id": "other-reporter", "name": "Ship it", "project_id": "p1", "reporter_id": "u2"})");
    broadcast("6", R"({"id": "other-project", "name": "Ship it", "project_id": "p2", "reporter_id": "u1"})");
    // Name, project and reporter all fit here; the foreign request_id alone rules the answer out.
    broadcast("6", R"({"id": "other-request", "name": "Ship it", "project_id": "p1", "reporter_id": "u1",
                       "request_id": "someone-else"})");
    // The name is compared in its trimmed form, so an answer that repeats the spaces as typed is
    // not taken.
    broadcast("6", R"({"id": "untrimmed", "name": "  Ship it ", "project_id": "p1", "reporter_id": "u1"})");
    // An answer with a null id is passed over and the command goes on waiting, whereas the numeric
    // id further down ends its command with an error.
    broadcast("6", R"({"id": null, "name": "Ship it", "project_id": "p1", "reporter_id": "u1"})");
    // Five on the counter means the foreign answers have reached the client. An earlier check of
    // done() could pass just because they were still on the way.
    ASSERT_TRUE(waitUntil([&] { return *replies == 5; }));
    // Lets work queued by the last event run, so that a command wrongly completed by it would show
    // as done in the next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(created.done());
    broadcast("6", R"({"id": "mine", "name": "Ship it", "project_id": "p1", "reporter_id": "u1", "request_id": ")" +
                       requestId.toUtf8() + "\"}");
    ASSERT_TRUE(waitUntil([&] { return created.done(); }));
    ASSERT_FALSE(created.error());
    EXPECT_EQ(*created.value(), QStringLiteral("mine"));

    // A description goes last before the request id; an answer without request id matches by project and
    // reporter; an id that is not a text fails.
    script(R"({"on": "6", "reply": "6", "payload": {"id": 42, "name": "Spec", "project_id": "p1", "reporter_id": "u1"}})");
    Running numeric(tasks->create(NewTask{.name = QStringLiteral("Spec"),
                                          .projectId = p1,
                                          .reporterId = QStringLiteral("u1"),
                                          .teamId = team,
                                          .descriptionHtml = QStringLiteral("<p>d</p>")}));
    ASSERT_TRUE(waitUntil([&] { return numeric.done(); }));
    errorOf<ServerException>(numeric);
    // The neighbouring keys pin the position; without a description the key is left out, as the
    // exact text above shows.
    EXPECT_TRUE(lastSent(QStringLiteral("6")).contains(R"("parent_task_id":null,"description":"<p>d</p>","request_id")"));
}

TEST_F(TaskSocketStandinTest, AForeignAnswerNeverCompletesACommand) {
    struct Case {
        const char* name;
        const char* event;
        QByteArray foreign;  // arrives first and must be ignored
        QByteArray mine;
        std::function<QCoro::Task<>(const TaskSocket&)> send;
    };
    // What tells the answers apart differs by command: the JSON type of the id, since task "5" is
    // not the number 5; a second key such as team_member_id or column_key; the is_cascaded flag;
    // or, on event 65, a weight instead of a progress_value. For subscribers the list itself
    // decides: subscribing needs the member listed with this task's id, while unsubscribing
    // accepts an empty list.
    const QList<Case> cases = {
        {"an id that is a number is not the text", "8", R"({"id": 5})", R"({"id": "5"})",
         [](const TaskSocket& s) { return s.setStatus(QStringLiteral("5"), QStringLiteral("s"), none, team); }},
        {"another task", "10", R"({"id": "t2"})", R"({"id": "t1"})",
         [](const TaskSocket& s) { return s.rename(t1, QStringLiteral("n"), none); }},
        {"another member", "7", R"({"id": "t1", "team_member_id": "m2"})", R"({"id": "t1", "team_member_id": "m1"})",
         [](const TaskSocket& s) { return s.setAssignee(true, p1, QStringLiteral("u1"), t1, team, QStringLiteral("m1")); }},
        {"a cascaded phase", "25", R"({"task_id": "t1", "is_cascaded": true})", R"({"task_id": "t1", "is_cascaded": false})",
         [](const TaskSocket& s) { return s.setPhase(t1, QStringLiteral("ph"), none); }},
        {"another column key", "59", R"({"task_id": "t1", "column_key": "area"})",
         R"({"task_id": "t1", "column_key": "cost"})",
         [](const TaskSocket& s) { return s.setCustomValue(t1, QStringLiteral("cost"), jsonNull(), p1); }},
        {"a progress answer for a weight", "65", R"({"task_id": "t1", "progress_value": 5})",
         R"({"task_id": "t1", "weight": 2})", [](const TaskSocket& s) { return s.setWeight(t1, 2, none); }},
        {"another column", "60", R"({"column_id": "c2"})", R"({"column_id": "c1"})",
         [](const TaskSocket& s) { return s.setCustomColumnVisible(QStringLiteral("c1"), true, p1); }},
        // Two toggles on two tasks at once: the other task's list, with or without its id, shows the member
        // subscribed as well.
        {"another task's subscribers", "23", R"([{"team_member_id": "m1", "task_id": "t2"}])",
         R"([{"team_member_id": "m1", "task_id": "t1"}])",
         [](const TaskSocket& s) { return dropValue(s.setSubscribed(true, t1, QStringLiteral("m1"), QStringLiteral("u1"))); }},
        {"subscribers naming no task", "23", R"([{"team_member_id": "m1", "name": "Ada"}])",
         R"([{"team_member_id": "m1", "task_id": "t1"}, {"team_member_id": "m3", "task_id": "t1"}])",
         [](const TaskSocket& s) { return dropValue(s.setSubscribed(true, t1, QStringLiteral("m1"), QStringLiteral("u1"))); }},
        {"a list that still names the member", "23", R"([{"team_member_id": "m1", "task_id": "t1"}])", R"([])",
         [](const TaskSocket& s) { return dropValue(s.setSubscribed(false, t1, QStringLiteral("m1"), QStringLiteral("u1"))); }},
        {"a refusal about another task", "9", R"({"error": true, "message": "No", "task_id": "t2"})",
         R"({"id": "t1"})", [](const TaskSocket& s) { return s.setPriority(t1, QStringLiteral("p"), none); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Event 23 serves three cases, and the handlers of earlier cases stay registered. Each
        // increments its own counter, so this one starts at zero and stands at 1 after the foreign
        // answer.
        const auto seen = count(QString::fromLatin1(c.event));
        Running running(c.send(*tasks));
        broadcast(c.event, c.foreign);
        ASSERT_TRUE(waitUntil([&] { return *seen == 1; }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(running.done());
        broadcast(c.event, c.mine);
        ASSERT_TRUE(waitUntil([&] { return running.done(); }));
        // Matters most for the last case: a refusal that names t2 must neither end nor fail the
        // command for t1.
        EXPECT_FALSE(running.error());
    }
}

TEST_F(TaskSocketStandinTest, ResultsAndRefusalsOfTheCommands) {
    // all_labels has two entries, but the 7 is not a label object, so the result has size 1.
    script(R"({"on": "11", "reply": "11", "payload": {"id": "t1", "all_labels": [{"id": "l1", "name": "Bug"}, 7]}})");
    EXPECT_EQ(test::waitFor(tasks->toggleLabel(t1, QStringLiteral("l1"), none, team)).size(), 1);
    script(R"({"on": "12", "reply": "12", "payload": {"id": "t1"}})");
    EXPECT_TRUE(test::waitFor(tasks->createLabel(t1, QStringLiteral("x"), none, team)).isEmpty());
    // Three entries give one subscriber: m2 is dropped for its end flag although it names a
    // member, and the text for its type. The entry of m1 still identifies the list as the answer.
    script(R"({"on": "23", "reply": "23", "payload": [{"team_member_id": "m1", "name": "Ada", "task_id": "t1"},
               {"team_member_id": "m2", "name": "Ben", "end": true}, "junk"]})");
    const QList<TaskMember> subscribers = test::waitFor(tasks->setSubscribed(true, t1, QStringLiteral("m1"), QStringLiteral("u1")));
    ASSERT_EQ(subscribers.size(), 1);
    EXPECT_EQ(subscribers[0]->teamMemberId, QStringLiteral("m1"));
    script(R"({"on": "63", "reply": "65", "payload": {"task_id": "t1", "progress_value": 100, "should_prompt_for_done": true}})");
    EXPECT_TRUE(test::waitFor(tasks->setProgress(t1, 100, none)));
    // The command is given schedule sch1, and the null id in the answer comes back as nullopt
    // rather than as an error.
    script(R"({"on": "57", "reply": "57", "payload": {"task_id": "t1", "id": null}})");
    EXPECT_EQ(test::waitFor(tasks->toggleRecurring(t1, QStringLiteral("sch1"))), std::nullopt);

    script(R"({"on": "56", "reply": "56", "payload": {"id": "t1", "error": "Billing is locked"}})");
    try {
        test::waitFor(tasks->setBillable(t1, true));
        ADD_FAILURE() << "billable accepted";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Billing is locked"));
    }
    // A false completed_deps is turned into an error code of its own. The golden table shows that
    // true, or a reply of [] that lacks the key, lets the reorder pass.
    script(R"({"on": "20", "reply": "20", "payload": {"completed_deps": false}})");
    try {
        test::waitFor(tasks->reorder(QStringLiteral("status"), {{0, t1}}, p1, t1));
        ADD_FAILURE() << "reorder accepted";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("DEPENDENCIES_INCOMPLETE"));
    }
    script(R"({"on": "87", "reply": "87", "payload": {"done": false}})");
    EXPECT_THROW(test::waitFor(tasks->reorderSubtasks(t1, {QStringLiteral("a")})), RequestException);
    // A refusal can also arrive as an acknowledgement; success false then has to end in the same
    // exception type.
    script(R"({"on": "16", "ack": {"success": false, "error": "Too long"}})");
    EXPECT_THROW(test::waitFor(tasks->setDescription(t1, QStringLiteral("x"), none)), RequestException);
}
