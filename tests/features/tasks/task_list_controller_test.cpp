// The task list of a project: optimistic row edits with their roll-back (also when edits overlap), moves
// and drags, creation and bulk edits that reload. Scripted HTTP replies and a scripted task socket.
#include <gtest/gtest.h>

#include <functional>

#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const QString kProject = QStringLiteral("p1");
// Ends in the project id, so it has to change together with kProject.
const QString kListPath = QStringLiteral("/api/v1/tasks/list/v3/p1");

// The arguments go into the JSON without escaping, so they must hold no quotes or backslashes.
// Colours are made from the ids: status "s1" gives "#s1" and priority "pa" gives "#pa".
QByteArray row(const char* id, const char* name, const char* status, const char* priority) {
    return QByteArray(R"({"id": ")") + id + R"(", "name": ")" + name + R"(", "originalStatusId": ")" + status +
           R"(", "statusColor": "#)" + status + R"(", "originalPriorityId": ")" + priority +
           R"(", "priorityColor": "#)" + priority + R"(", "custom_column_values": {"cost": 1}})";
}

// Three status groups: s1 holds r1 and r2, s2 holds r3, s3 is empty.
QByteArray listReply() {
    // The groups have colours of their own (#c1, #c2, #c3) that differ from those of the rows
    // (#s1, #s2), so a test can see whether a moved row took its colour from the group.
    return QByteArray(R"({"done": true, "body": {"groups": [)") +
           R"({"id": "s1", "title": "To do", "color": "#c1", "tasks": [)" + row("r1", "One", "s1", "pa") + "," +
           row("r2", "Two", "s1", "pa") + "]}," + R"({"id": "s2", "title": "Doing", "color": "#c2", "tasks": [)" +
           row("r3", "Three", "s2", "pb") + "]}," + R"({"id": "s3", "title": "Done", "color": "#c3", "tasks": []})" +
           "]}}";
}

// Gives each test a container with a loaded list, a scripted transport and a scripted socket.
// Edits go through the controller, wait on a socket call, and end when the test answers it.
class TaskListControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sub-task rows come from the same path as the list and are told apart by the
        // "parent_task" query. Both kinds add to listLoads, so loads of the list alone are
        // listLoads - subtaskLoads.
        transport->on("GET", kListPath, [this](const HttpRequest& request) {
            ++listLoads;
            if (request.url.query().contains(QStringLiteral("parent_task"))) {
                ++subtaskLoads;
                return FakeReply::json(200, R"({"done": true, "body": {"allTasks": []}})");
            }
            return FakeReply::json(200, listReply());
        });
        Container::Options options = scriptedScope(transport);
        // The overrides must be in the options before the container is built from them. The ids of
        // this user come back in the expected arguments as "u1" and "team1".
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
            {.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"), .teamId = QStringLiteral("team1"),
             .teamMemberId = QStringLiteral("m1")})));
        container = std::make_unique<Container>(std::move(options));
        // This subscription keeps the list provider in use; without a listener it may be let go,
        // as the last test shows.
        watch = container->listen(taskListProvider(kProject), [](const auto*, const auto&) {});
        test::waitFor(container->future(taskListProvider(kProject)));
        // Drops the first load from the count, so a test sees the loads it caused itself.
        listLoads = 0;
    }
    void TearDown() override {
        // Calls still waiting are ended first, and the edits behind them run out while the
        // container exists. The subscription and the container go after that.
        socket->failOpen();
        settle();
        watch.cancel();
        container.reset();
    }

    // An answer may resume an edit, whose state change needs a flush, which may queue further
    // events. One round would stop halfway, so a fixed number of rounds carries such a chain to
    // its end.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    TaskListController& list() { return container->notifier(taskListProvider(kProject)); }
    AsyncValue<QList<TaskGroup>> state() { return container->read(taskListProvider(kProject)); }
    // Gives a reference to the current rows; tests that compare with an earlier state copy the
    // list first.
    const QList<TaskGroup>& groups() { return list().state().value(); }
    // Returns a copy of the handle, so a row fetched before an edit still shows its old values.
    // For an unknown id the test is marked as failed and gets an empty row, which lets it run on.
    TaskItem rowOf(const QString& id) {
        for (const TaskGroup& g : groups()) {
            for (const TaskItem& r : g->tasks) {
                if (r->id == id) return r;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return TaskItem();
    }
    // Tells the order of rows in a group. An unknown group and an empty one both give an empty
    // list.
    QStringList idsIn(const QString& groupId) {
        for (const TaskGroup& g : groups()) {
            if (g->id != groupId) continue;
            QStringList ids;
            for (const TaskItem& r : g->tasks) ids.push_back(r->id);
            return ids;
        }
        return {};
    }
    // Changes the query and waits until the list has loaded for it, then starts counting again.
    // The scripted reply ignores the query, so the groups stay s1, s2 and s3 under any grouping.
    void groupBy(TaskGrouping grouping) {
        container->notifier(taskQueryProvider(kProject)).update([grouping](const TaskQuery& q) {
            return q.copyWith([grouping](TaskQueryFields& f) { f.grouping = grouping; });
        });
        test::waitFor(container->future(taskListProvider(kProject)));
        listLoads = 0;
    }
    // The service's rows again.
    void reload() {
        container->invalidate(*taskListProvider(kProject));
        test::waitFor(container->future(taskListProvider(kProject)));
        listLoads = 0;
    }
    // Starts an edit; it waits for its call to be answered.
    Running<void> start(QCoro::Task<> edit) {
        // Settling here brings the edit up to its socket call, so on return the local change is
        // visible and the call is recorded. The caller must keep the returned object to ask for
        // the end and the error.
        Running<void> running(std::move(edit));
        settle();
        return running;
    }
    // Answers one recorded call and lets the edit behind it react. A missing call fails the test
    // here but leaves just this helper, not the test that called it.
    void finish(const std::shared_ptr<FakeTaskSocket::Call>& call, bool ok) {
        ASSERT_TRUE(call);
        if (ok) {
            call->succeed();
        } else {
            call->fail(RequestException(QStringLiteral("Refused")));
        }
        settle();
    }

    // Declared before the container, so these two are destroyed after it, as members go in reverse
    // order.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    Subscription watch;
    int listLoads = 0;
    int subtaskLoads = 0;
};

// One single-row edit with the socket command and arguments it must send. A "-" among the
// arguments stands where the call carried no value.
struct EditCase {
    const char* name;
    TaskGrouping grouping;
    std::function<QCoro::Task<>(TaskListController&, const TaskItem& r1)> edit;
    QString command;
    QStringList args;
    std::function<bool(const TaskItem& r1)> shown;  // the edit's local change, on r1
};

}  // namespace

TEST_F(TaskListControllerTest, EachEditShowsAtOnceStaysOnAcceptAndPutsBackTheHeldStateOnRefusal) {
    const QList<EditCase> cases = {
        {"rename, trimmed", TaskGrouping::status,
         [](TaskListController& l, const TaskItem& r) { return l.rename(r, QStringLiteral("  Uno ")); },
         QStringLiteral("rename"), {"r1", "Uno", "-"}, [](const TaskItem& r) { return r->name == "Uno"; }},
        {"status without status grouping", TaskGrouping::priority,
         [](TaskListController& l, const TaskItem& r) {
             // The colour "#new" belongs to the chosen option, while group s2 has "#c2", so the
             // check shows that the option's colour is the one used when the groups are not
             // statuses.
             return l.setStatus(r, StatusOption({.id = "s2", .name = "Doing", .colorCode = "#new"}));
         },
         QStringLiteral("setStatus"), {"r1", "s2", "-", "team1"},
         [](const TaskItem& r) { return r->statusId == "s2" && r->statusColor == "#new"; }},
        {"priority keeps its colour", TaskGrouping::status,
         [](TaskListController& l, const TaskItem& r) { return l.setPriority(r, PriorityOption({.id = "pz"})); },
         QStringLiteral("setPriority"), {"r1", "pz", "-"},
         [](const TaskItem& r) { return r->priorityId == "pz" && r->priorityColor == "#pa"; }},
        {"start date", TaskGrouping::status,
         [](TaskListController& l, const TaskItem& r) { return l.setStartDate(r, QDate(2026, 3, 1)); },
         QStringLiteral("setStartDate"), {"r1", "2026-03-01", "-"},
         [](const TaskItem& r) { return r->startDate && r->startDate->date() == QDate(2026, 3, 1); }},
        {"due date", TaskGrouping::status,
         [](TaskListController& l, const TaskItem& r) { return l.setEndDate(r, QDate(2026, 3, 9)); },
         QStringLiteral("setEndDate"), {"r1", "2026-03-09", "-"},
         [](const TaskItem& r) { return r->endDate && r->endDate->date() == QDate(2026, 3, 9); }},
        {"custom value cleared", TaskGrouping::status,
         [](TaskListController& l, const TaskItem& r) { return l.setCustomValue(r, QStringLiteral("cost"), jsonNull()); },
         QStringLiteral("setCustomValue"), {"r1", "cost", "null", "p1"},
         [](const TaskItem& r) { return !r->customValues.contains(QStringLiteral("cost")); }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        groupBy(c.grouping);
        // Each edit runs twice from the same starting rows, once accepted and once refused.
        for (const bool accept : {true, false}) {
            const AsyncValue<QList<TaskGroup>> before = state();
            Running<void> edit = start(c.edit(list(), rowOf(QStringLiteral("r1"))));
            // The call is out while the edit still waits, and there is just one, since the list of
            // calls is emptied after each round.
            ASSERT_EQ(socket->calls.size(), 1u);
            EXPECT_EQ(socket->last()->command, c.command);
            EXPECT_EQ(socket->last()->args, c.args);
            // Checked before the answer: the row shows its change at once and does not wait for
            // the service.
            EXPECT_TRUE(c.shown(rowOf(QStringLiteral("r1"))));
            // The neighbour is the very same record as before, so an edit of one row must not
            // rebuild the others.
            EXPECT_EQ(rowOf(QStringLiteral("r2")).isSameAs(before.value()[0]->tasks[1]), true);
            finish(socket->last(), accept);
            ASSERT_TRUE(edit.done());
            if (accept) {
                EXPECT_FALSE(edit.error());
                EXPECT_TRUE(c.shown(rowOf(QStringLiteral("r1"))));
            } else {
                EXPECT_TRUE(edit.error());
                EXPECT_EQ(state(), before);
                EXPECT_EQ(groups().constData(), before.value().constData());  // the very state it held
            }
            EXPECT_EQ(listLoads, 0);  // a single-row edit never reloads
            socket->calls.clear();
            // An accepted change stays in the local rows ("Uno" for r1), so the service's rows are
            // loaded again before the next round starts from "One".
            reload();
        }
    }

    // Edits that change nothing send nothing.
    const TaskItem r1 = rowOf(QStringLiteral("r1"));
    // A name that is blank after trimming is ignored; " One " in the next line trims to the name
    // already held.
    test::waitFor(list().rename(r1, QStringLiteral("   ")));
    test::waitFor(list().rename(r1, QStringLiteral(" One ")));
    test::waitFor(list().setStatus(r1, StatusOption({.id = "s1"})));
    test::waitFor(list().setPriority(r1, PriorityOption({.id = "pa"})));
    test::waitFor(list().moveTo(r1, QStringLiteral("s1")));
    // r1 is already first in s1, so index 0 in its own group moves nothing.
    test::waitFor(list().reorder(r1, QStringLiteral("s1"), 0));
    EXPECT_TRUE(socket->calls.empty());
}

TEST_F(TaskListControllerTest, AFailedEditTakesBackOnlyItsOwnChangeWhenAnotherCameAfterIt) {
    // Two rows: the earlier edit fails after the later one succeeded.
    Running<void> renameOne = start(list().rename(rowOf(QStringLiteral("r1")), QStringLiteral("Renamed")));
    Running<void> priorityTwo = start(list().setPriority(rowOf(QStringLiteral("r2")), PriorityOption({.id = "pz"})));
    // The later edit is accepted first. Putting back the whole list from before the rename would
    // then lose the priority of r2, so just the name of r1 may return.
    finish(socket->callsOf("setPriority")[0], true);
    finish(socket->callsOf("rename")[0], false);
    ASSERT_TRUE(renameOne.done() && priorityTwo.done());
    EXPECT_TRUE(renameOne.error());
    EXPECT_EQ(rowOf(QStringLiteral("r1"))->name, QStringLiteral("One"));
    EXPECT_EQ(rowOf(QStringLiteral("r2"))->priorityId, QStringLiteral("pz"));

    // One row, one field: the later value stays when the earlier edit fails.
    Running<void> first = start(list().rename(rowOf(QStringLiteral("r3")), QStringLiteral("X")));
    Running<void> second = start(list().rename(rowOf(QStringLiteral("r3")), QStringLiteral("Y")));
    // The calls are not cleared in this test, so the index counts all renames so far: "Renamed" is
    // 0, "X" is 1 and "Y" is 2. When "X" is refused the row already holds "Y", and "Three" must
    // not come back.
    finish(socket->callsOf("rename")[2], true);
    finish(socket->callsOf("rename")[1], false);
    EXPECT_EQ(rowOf(QStringLiteral("r3"))->name, QStringLiteral("Y"));

    // One row, two custom values: only the failed key goes back.
    Running<void> cost = start(list().setCustomValue(rowOf(QStringLiteral("r3")), QStringLiteral("cost"), qint64(9)));
    Running<void> area = start(list().setCustomValue(rowOf(QStringLiteral("r3")), QStringLiteral("area"), QStringLiteral("North")));
    // "cost" went from 1 to 9 and "area" is a new key. Refusing the first returns cost to 1 and
    // keeps "North", although both live in the same map of the same row.
    finish(socket->callsOf("setCustomValue")[1], true);
    finish(socket->callsOf("setCustomValue")[0], false);
    const JsonMap values = rowOf(QStringLiteral("r3"))->customValues;
    EXPECT_TRUE(jsonValuesEqual(values.value(QStringLiteral("cost")), 1));
    EXPECT_EQ(values.value(QStringLiteral("area")).toString(), QStringLiteral("North"));

    // Both fail, the later first: everything as the service had it.
    const QList<TaskGroup> before = groups();
    Running<void> a = start(list().setStartDate(rowOf(QStringLiteral("r1")), QDate(2026, 1, 1)));
    Running<void> b = start(list().setEndDate(rowOf(QStringLiteral("r1")), QDate(2026, 1, 2)));
    // The edits are undone in the reverse of their order here; each takes back its own date, and
    // after both the rows equal the copy made above.
    finish(socket->callsOf("setEndDate")[0], false);
    finish(socket->callsOf("setStartDate")[0], false);
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(listLoads, 0);

    // A move cannot be taken back alone once an edit came after it: the list loads again.
    Running<void> move = start(list().moveTo(rowOf(QStringLiteral("r1")), QStringLiteral("s2")));
    Running<void> later = start(list().rename(rowOf(QStringLiteral("r3")), QStringLiteral("Z")));
    finish(socket->callsOf("rename")[3], true);
    finish(socket->callsOf("setStatus")[0], false);
    EXPECT_TRUE(move.error());
    EXPECT_EQ(listLoads, 1);
}

TEST_F(TaskListControllerTest, MovesAndDrags) {
    // Under status grouping a move takes the target group's status and colour, and goes first there.
    Running<void> move = start(list().moveTo(rowOf(QStringLiteral("r2")), QStringLiteral("s2")));
    EXPECT_EQ(socket->last()->args, QStringList({"r2", "s2", "-", "team1"}));
    EXPECT_EQ(idsIn(QStringLiteral("s2")), QStringList({"r2", "r3"}));
    // The colour is that of the group; "#s2" would be the colour of the row already there.
    EXPECT_EQ(rowOf(QStringLiteral("r2"))->statusColor, QStringLiteral("#c2"));
    finish(socket->last(), true);

    // A group that is not loaded: no colour, the rows stay where they are, the change is still sent.
    const QList<TaskGroup> before = groups();
    // No group s9 exists locally, so there is no place to show the row in, and the rows are
    // compared while the call is still open.
    Running<void> lost = start(list().moveTo(rowOf(QStringLiteral("r1")), QStringLiteral("s9")));
    EXPECT_EQ(socket->last()->args[1], QStringLiteral("s9"));
    EXPECT_EQ(groups(), before);
    finish(socket->last(), true);

    // A drag inside a group sends that group's whole order.
    socket->calls.clear();
    // Index 5 lies past the end. With r2 taken out, s2 holds just r3, so r2 lands behind it and
    // the order sent is "0:r3 1:r2".
    Running<void> drag = start(list().reorder(rowOf(QStringLiteral("r2")), QStringLiteral("s2"), 5));
    ASSERT_EQ(socket->calls.size(), 1u);
    EXPECT_EQ(socket->last()->args, QStringList({"status", "0:r3 1:r2", "p1", "r2"}));
    EXPECT_EQ(idsIn(QStringLiteral("s2")), QStringList({"r3", "r2"}));
    finish(socket->last(), true);

    // A drag across groups whose move is refused sends no order and leaves the rows as they were.
    socket->calls.clear();
    const QList<TaskGroup> beforeDrag = groups();
    Running<void> across = start(list().reorder(rowOf(QStringLiteral("r1")), QStringLiteral("s3"), 0));
    // The drag first asks for the change of status. Since that is refused the drag ends there,
    // which is why one call is all that was recorded.
    finish(socket->last(), false);
    ASSERT_TRUE(across.done());
    EXPECT_TRUE(across.error());
    EXPECT_EQ(socket->calls.size(), 1u);
    EXPECT_EQ(groups(), beforeDrag);

    // Accepted, the move is followed by the order of the target group.
    Running<void> accepted = start(list().reorder(rowOf(QStringLiteral("r1")), QStringLiteral("s3"), 0));
    // Answers the status change; the order is sent only after this, as a second call that needs
    // its own answer before the drag is done.
    finish(socket->last(), true);
    ASSERT_EQ(socket->callsOf("reorder").size(), 1);
    // s3 was empty, so its whole order is r1 at position 0.
    EXPECT_EQ(socket->last()->args, QStringList({"status", "0:r1", "p1", "r1"}));
    finish(socket->last(), true);
    EXPECT_FALSE(accepted.error());

    // Under phase grouping a move to the unmapped group sends no phase and leaves the row as it was.
    groupBy(TaskGrouping::phase);
    const TaskItem r3 = rowOf(QStringLiteral("r3"));
    Running<void> unmapped = start(list().moveTo(r3, kUnmappedGroup));
    EXPECT_EQ(socket->last()->command, QStringLiteral("setPhase"));
    // The "-" in second place is the phase: the key of the unmapped group is not sent as if it
    // were a phase id.
    EXPECT_EQ(socket->last()->args, QStringList({"r3", "-", "-"}));
    finish(socket->last(), true);
}

TEST_F(TaskListControllerTest, CreationAndBulkEditsWaitForTheServiceThenReload) {
    // Calls are answered by themselves from here on, so waitFor can run an edit to its end without
    // a finish for each call.
    socket->autoAnswer = true;
    test::waitFor(list().add(QStringLiteral("New"), QStringLiteral("s2")));
    // The target group s2 stands in fifth place because the list is grouped by status; the places
    // after it stay empty.
    EXPECT_EQ(socket->last()->args, QStringList({"New", "p1", "u1", "team1", "s2", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(listLoads, 1);

    groupBy(TaskGrouping::phase);
    test::waitFor(list().add(QStringLiteral("Loose"), kUnmappedGroup));
    // Places 4 to 6 hold what the group decides, and the unmapped group fills none of them.
    EXPECT_EQ(socket->last()->args.mid(4, 3), QStringList({"-", "-", "-"}));
    test::waitFor(list().addSubtask(rowOf(QStringLiteral("r1")), QStringLiteral("Child")));
    // Place 8 names the parent, here r1.
    EXPECT_EQ(socket->last()->args[8], QStringLiteral("r1"));

    // A bulk edit that fails reloads nothing; one that succeeds reloads the list and every sub-task row.
    groupBy(TaskGrouping::status);
    // Sub-task rows must be in use for a reload of them to be seen, so this subscription is held
    // to the end of the test.
    auto rows = container->listen(subtaskRowsProvider(SubtaskRowsKey{QStringLiteral("r1"), kProject}),
                                  [](const auto*, const auto&) {});
    test::waitFor(container->future(subtaskRowsProvider(SubtaskRowsKey{QStringLiteral("r1"), kProject})));
    listLoads = subtaskLoads = 0;
    // The reply has status 200 with "done" false, so a refusal shows in the body and must still
    // make the edit throw.
    transport->on("PUT", QStringLiteral("/api/v1/tasks/bulk/status"),
                  FakeReply::json(200, R"({"done": false, "message": "Refused"})"));
    EXPECT_THROW(test::waitFor(list().bulkSetStatus({QStringLiteral("r1")}, QStringLiteral("s3"))), AppException);
    settle();
    EXPECT_EQ(listLoads, 0);
    transport->on("PUT", QStringLiteral("/api/v1/tasks/bulk/status"), FakeReply::json(200, R"({"done": true})"));
    test::waitFor(list().bulkSetStatus({QStringLiteral("r1")}, QStringLiteral("s3")));
    settle();
    // Two requests reach the list path after the success, one of them for sub-tasks: 2 - 1 = 1
    // load of the list itself.
    EXPECT_EQ(listLoads - subtaskLoads, 1);
    EXPECT_EQ(subtaskLoads, 1);
    EXPECT_EQ(transport->requestsTo("PUT", QStringLiteral("/api/v1/tasks/bulk/status")).last().body,
              QByteArray(R"({"tasks":["r1"],"status_id":"s3"})"));
}

TEST_F(TaskListControllerTest, ACreateWhoseReloadFailsIsDoneAndTheListKeepsItsRows) {
    // The service made the task; only the list failed to load again. The create is reported done (the add
    // field clears, so Return does not make it twice) and the list keeps its rows beside the refresh error.
    socket->autoAnswer = true;
    // Duplicating goes over HTTP, while the other two creates use the socket, so it needs a
    // scripted reply of its own.
    transport->on("POST", QStringLiteral("/api/v1/task-duplicate/duplicate"), FakeReply::json(200, R"({"done": true})"));
    struct Case {
        const char* name;
        std::function<QCoro::Task<>()> create;
    };
    // Each create is wrapped in a function, so the controller and row r1 are looked up when the
    // case runs, after its reload.
    const Case cases[] = {
        {"add", [this] { return list().add(QStringLiteral("New"), QStringLiteral("s2")); }},
        {"add a sub-task", [this] { return list().addSubtask(rowOf(QStringLiteral("r1")), QStringLiteral("Child")); }},
        {"duplicate", [this] { return list().duplicate(QStringLiteral("r1"), {{QStringLiteral("subtasks"), true}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left an error beside the rows, so each one starts from a list that
        // loaded well. This must come before the failing reply is set.
        reload();
        const QList<TaskGroup> before = groups();
        transport->on("GET", kListPath, FakeReply::json(500, R"({"done": false, "message": "Down"})"));
        // The failed reload must not surface as a failure of the create, as a caller would then
        // offer to make the task again.
        EXPECT_NO_THROW(test::waitFor(c.create()));
        const AsyncValue<QList<TaskGroup>> after = state();
        EXPECT_TRUE(after.hasError());
        // Error and value stand side by side: the rows from before the failed load stay readable.
        ASSERT_TRUE(after.hasValue());
        EXPECT_EQ(after.value(), before);
        // Puts the good reply back, which the reload at the start of the next case needs.
        transport->on("GET", kListPath, FakeReply::json(200, listReply()));
    }
    // The failed list load must not make the duplicate request go out a second time.
    EXPECT_EQ(transport->count("POST", QStringLiteral("/api/v1/task-duplicate/duplicate")), 1);
}

TEST_F(TaskListControllerTest, AnEditOutlivesThePageThatStartedIt) {
    // The page goes while the rename waits: the list is kept until the edit has ended, then let go.
    Running<void> edit = start(list().rename(rowOf(QStringLiteral("r1")), QStringLiteral("Gone")));
    // Drops the fixture's only listener while the rename is unanswered; from here the running edit
    // alone keeps the list alive.
    watch.cancel();
    settle();
    EXPECT_TRUE(container->exists(*taskListProvider(kProject)));
    // A refusal makes the edit take its change back, so it needs the list's state after the page
    // has gone.
    finish(socket->last(), false);
    ASSERT_TRUE(edit.done());
    EXPECT_TRUE(edit.error());
    // Letting go of an unused provider is not immediate, so the container gets its rounds before
    // the check.
    settle();
    EXPECT_FALSE(container->exists(*taskListProvider(kProject)));
}
