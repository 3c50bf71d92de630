// The task panel's record: loading, every realtime edit with what it sends and the state after the
// service accepts or refuses it, overlapping edits, the REST edits, deletion and recurrence.
#include "features/tasks/application/task_detail_controller.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <functional>

#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// The project comes first and the task second, both as plain strings, so a swap would compile.
const TaskDetailKey kDetailKey{QStringLiteral("p1"), QStringLiteral("t1")};

// Lives outside the fixture because the provider below is a constant of the whole program. SetUp
// has to set it back to 0, or counts would leak from one test into the next.
int detailHomeLoads = 0;
// Each run raises the counter and returns the new value, so a reload of the home list can be seen
// as a number.
const FutureProvider<int> detailHomeTasks([](Ref) -> QCoro::Task<int> { co_return ++detailHomeLoads; });

// Fields are filled so that each edit has something to change: the phase and start date can be
// cleared, m1 can be removed and l1 toggled off. The parent "par" is set because most commands
// pass it on.
const QByteArray kDetailReply = R"({"done": true, "body": {"task": {"id": "t1", "name": "Plan", "project_id": "p1",
    "status_id": "s1", "status_color": "#111", "priority_id": "pr1", "phase_id": "ph1", "parent_task_id": "par",
    "assignees": ["m1"], "labels": [{"id": "l1", "name": "Bug", "color_code": "#f00"}], "complete_ratio": 10,
    "total_hours": 1, "total_minutes": 0, "billable": true, "schedule_id": null, "description": "<p>old</p>",
    "start_date": "2026-03-01T00:00:00Z", "custom_column_values": {"cost": 2}}}})";

// Each test starts with the record of t1 loaded and no list open. A socket command stays open
// until the test answers it, unless the test turns on autoAnswer.
class TaskDetailControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        detailHomeLoads = 0;
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/info"), [this](const HttpRequest&) {
            ++detailLoads;
            return FakeReply::json(200, kDetailReply);
        });
        // The group holds a second task, so that deleting t1 can be told apart from losing the
        // whole list.
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"), [this](const HttpRequest&) {
            ++listLoads;
            return FakeReply::json(200, R"({"done": true, "body": {"groups": [{"id": "s1", "title": "To do",
                "tasks": [{"id": "t1", "name": "Plan"}, {"id": "t2", "name": "Other"}]}]}})");
        });
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        // The override holds the address of the provider, which is valid throughout because the
        // provider is a constant at namespace scope.
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&detailHomeTasks));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser(
            {.id = QStringLiteral("u1"), .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1")})));
        container = std::make_unique<Container>(std::move(options));
        detail = container->listen(taskDetailProvider(kDetailKey), [](const auto*, const auto&) {});
        test::waitFor(container->future(taskDetailProvider(kDetailKey)));
    }
    // Open commands fail first, so that waiting edits end while the controller still exists. The
    // list and home subscriptions are cancelled too, although they hold nothing in a test that
    // never called openLists.
    void TearDown() override {
        socket->failOpen();
        settle();
        detail.cancel();
        list.cancel();
        home.cancel();
        container.reset();
    }
    // The project's list and the home list open, so that their reloads can be counted.
    void openLists() {
        list = container->listen(taskListProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
        home = container->listen(detailHomeTasks, [](const auto*, const auto&) {});
        test::waitFor(container->future(taskListProvider(QStringLiteral("p1"))));
        test::waitFor(container->future(detailHomeTasks));
        // The first loads have to be over before the counters are cleared. A late one would
        // otherwise be counted as a reload caused by the first edit.
        settle();
        listLoads = detailHomeLoads = 0;
    }
    // Each round first waits for the worker threads, then handles the events they posted, then
    // flushes the state that follows. With the wait at the end, a finished list could remain
    // undelivered after the last round.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            QThreadPool::globalInstance()->waitForDone();  // a list read on the worker thread has finished
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    TaskDetailController& controller() { return container->notifier(taskDetailProvider(kDetailKey)); }
    // Returns a copy, so a record taken before an edit keeps its old values for the later
    // comparison.
    TaskDetail current() { return controller().state().value(); }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    Subscription detail, list, home;
    int detailLoads = 0;
    int listLoads = 0;
};

StatusOption doneStatus() {
    return StatusOption({.id = QStringLiteral("s3"), .name = QStringLiteral("Done"), .colorCode = QStringLiteral("#0f0")});
}

}  // namespace

// The load in SetUp is the last request so far, so its query shows how the two parts of the key
// are used.
TEST_F(TaskDetailControllerTest, LoadsTheRecordOfTheKey) {
    const HttpRequest& sent = transport->requests().last();
    EXPECT_EQ(sent.url.query(QUrl::FullyDecoded), QStringLiteral("task_id=t1&project_id=p1"));
    EXPECT_EQ(current()->name, QStringLiteral("Plan"));
    EXPECT_EQ(current()->assignees, QList<QString>({"m1"}));
}

// One table drives all the edits through the same two passes, first refused and then accepted. An
// edit added to the table gets both checks without further code.
TEST_F(TaskDetailControllerTest, EveryRealtimeEditSendsShowsAndTakesBack) {
    openLists();
    using Edit = std::function<QCoro::Task<>(TaskDetailController&)>;
    using Field = std::function<QString(const TaskDetail&)>;
    // A row holds the edit, the command and arguments it must send, and a function that renders
    // the affected part of the record as text. That way a date, a number and a list can share one
    // comparison.
    struct Row {
        const char* name;
        Edit edit;
        const char* command;
        QStringList args;
        Field field;
        QString shown;
    };
    const TaskMember m1({.teamMemberId = QStringLiteral("m1"), .name = QStringLiteral("Ann")});
    const TaskMember m2({.teamMemberId = QStringLiteral("m2"), .name = QStringLiteral("Bo")});
    // A missing value is shown as a dash, the same sign the recorded arguments use for a cleared
    // one.
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("-")); };
    const auto day = [](const std::optional<QDateTime>& v) { return v ? v->date().toString(Qt::ISODate) : QStringLiteral("-"); };
    // Most argument lists end with the parent, but billable leaves it out, status adds the team
    // and a custom value ends with the project. The estimate is sent in seconds and shown in
    // parts: 90 minutes become 5400, and 1h30m in the record. Progress returns a bool, so its
    // lambda awaits the result and drops it to fit the common type.
    const Row rows[] = {
        {"rename, trimmed", [](auto& c) { return c.rename(QStringLiteral("  Launch ")); }, "rename",
         {"t1", "Launch", "par"}, [](const TaskDetail& t) { return t->name; }, "Launch"},
        {"status with its colour", [](auto& c) { return c.setStatus(doneStatus()); }, "setStatus",
         {"t1", "s3", "par", "team1"}, [&](const TaskDetail& t) { return text(t->statusId) + u' ' + text(t->statusColor); },
         "s3 #0f0"},
        {"priority", [](auto& c) { return c.setPriority(PriorityOption({.id = QStringLiteral("pr2")})); }, "setPriority",
         {"t1", "pr2", "par"}, [&](const TaskDetail& t) { return text(t->priorityId); }, "pr2"},
        {"phase cleared", [](auto& c) { return c.setPhase(std::nullopt); }, "setPhase", {"t1", "-", "par"},
         [&](const TaskDetail& t) { return text(t->phaseId); }, "-"},
        {"start date cleared", [](auto& c) { return c.setStartDate(std::nullopt); }, "setStartDate", {"t1", "-", "par"},
         [&](const TaskDetail& t) { return day(t->startDate); }, "-"},
        {"end date", [](auto& c) { return c.setEndDate(QDateTime(QDate(2026, 4, 2), QTime(9, 0))); }, "setEndDate",
         {"t1", "2026-04-02", "par"}, [&](const TaskDetail& t) { return day(t->endDate); }, "2026-04-02"},
        {"estimate of 90 minutes", [](auto& c) { return c.setEstimate(std::chrono::minutes(90)); }, "setEstimate",
         {"t1", "5400", "par"}, [](const TaskDetail& t) { return QStringLiteral("%1h%2m").arg(t->totalHours).arg(t->totalMinutes); },
         "1h30m"},
        {"description", [](auto& c) { return c.setDescriptionHtml(QStringLiteral("<p>new</p>")); }, "setDescription",
         {"t1", "<p>new</p>", "par"}, [&](const TaskDetail& t) { return text(t->description); }, "<p>new</p>"},
        {"billable, no parent", [](auto& c) { return c.setBillable(false); }, "setBillable", {"t1", "false"},
         [](const TaskDetail& t) { return t->billable ? QStringLiteral("yes") : QStringLiteral("no"); }, "no"},
        {"custom value removed, sent as null", [](auto& c) { return c.setCustomValue(QStringLiteral("cost"), QVariant::fromValue(nullptr)); },
         "setCustomValue", {"t1", "cost", "null", "p1"},
         [](const TaskDetail& t) { return QString::number(t->customColumnValues.size()); }, "0"},
        {"assigned member removed", [m1](auto& c) { return c.toggleAssignee(m1); }, "setAssignee",
         {"unassign", "p1", "u1", "t1", "team1", "m1", "par"},
         [](const TaskDetail& t) { return QStringList(t->assignees).join(u','); }, ""},
        {"member appended", [m2](auto& c) { return c.toggleAssignee(m2); }, "setAssignee",
         {"assign", "p1", "u1", "t1", "team1", "m2", "par"},
         [](const TaskDetail& t) { return QStringList(t->assignees).join(u','); }, "m1,m2"},
        {"progress", [](auto& c) -> QCoro::Task<> { co_await c.setProgress(60); }, "setProgress", {"t1", "60", "par"},
         [](const TaskDetail& t) { return QString::number(t->completeRatio); }, "60"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The full record is kept, not just the edited field, so that a refusal can be checked
        // against everything the edit might have touched.
        const TaskDetail before = current();
        // Refused: exactly the record from before, rethrown, no list reloads.
        Running<void> refused(row.edit(controller()));
        // Lets the edit run up to its wait for the reply, so that the command has been recorded
        // before it is examined.
        settle();
        ASSERT_TRUE(socket->last());
        EXPECT_EQ(socket->last()->command, QLatin1String(row.command));
        EXPECT_EQ(socket->last()->args, row.args);
        // The change must be visible while the command is still unanswered.
        EXPECT_EQ(row.field(current()), row.shown);
        socket->last()->fail(RequestException(QStringLiteral("No")));
        settle();
        ASSERT_TRUE(refused.done());
        EXPECT_TRUE(refused.error());
        EXPECT_EQ(current(), before);
        // The sum is 0 only if both counters are 0: a refused edit has changed nothing that a list
        // would need to fetch.
        EXPECT_EQ(listLoads + detailHomeLoads, 0);
        // Accepted: the change stays and both lists reload once.
        Running<void> accepted(row.edit(controller()));
        settle();
        socket->last()->succeed();
        settle();
        ASSERT_TRUE(accepted.done());
        EXPECT_FALSE(accepted.error());
        EXPECT_EQ(row.field(current()), row.shown);
        // Exactly one reload is expected. Two would mean that a single edit asks for the list
        // twice.
        EXPECT_EQ(listLoads, 1);
        EXPECT_EQ(detailHomeLoads, 1);
        listLoads = detailHomeLoads = 0;
        // Back to the service's record for the next row.
        container->invalidate(*taskDetailProvider(kDetailKey));
        test::waitFor(container->future(taskDetailProvider(kDetailKey)));
        settle();
    }
}

// Covers replies that arrive in the opposite order of the edits, where putting back a stored copy
// of the record would wipe out the newer change.
TEST_F(TaskDetailControllerTest, AFailedEarlierEditKeepsALaterOneThatSucceeded) {
    Running<void> rename(controller().rename(QStringLiteral("First")));
    Running<void> priority(controller().setPriority(PriorityOption({.id = QStringLiteral("pr9")})));
    settle();
    // The later edit is answered first, so both commands are looked up by name.
    socket->callsOf(QStringLiteral("setPriority")).front()->succeed();
    settle();
    socket->callsOf(QStringLiteral("rename")).front()->fail(NetworkException());
    settle();
    EXPECT_TRUE(rename.error());
    // Only the name returns to its old value, and the priority set in the meantime stays.
    EXPECT_EQ(current()->name, QStringLiteral("Plan"));
    EXPECT_EQ(current()->priorityId, QStringLiteral("pr9"));

    // Two edits of one field: the refused first one does not undo the second's value.
    Running<void> a(controller().setPhase(QStringLiteral("phA")));
    Running<void> b(controller().setPhase(QStringLiteral("phB")));
    settle();
    // The newest phase command, phB, succeeds first. When phA then fails, the record already shows
    // phB, so returning to the phase from before phA, ph1, would discard an accepted value.
    socket->callsOf(QStringLiteral("setPhase")).back()->succeed();
    settle();
    socket->callsOf(QStringLiteral("setPhase")).front()->fail(NetworkException());
    settle();
    EXPECT_EQ(current()->phaseId, QStringLiteral("phB"));
}

// Edits that have nothing to do must finish normally, without an exception, so that the panel can
// call them without checking first.
TEST_F(TaskDetailControllerTest, NothingIsSentWithoutARecordOrAChange) {
    EXPECT_NO_THROW(test::waitFor(controller().rename(QStringLiteral("   "))));
    EXPECT_NO_THROW(test::waitFor(controller().rename(QStringLiteral(" Plan "))));
    EXPECT_NO_THROW(test::waitFor(controller().setRecurring(false)));  // already not repeating
    EXPECT_NO_THROW(test::waitFor(controller().saveRecurring(RecurringSchedule())));  // no schedule
    EXPECT_TRUE(socket->calls.empty());

    // A task whose load failed (no record at all): edits complete without sending anything.
    transport->on("GET", QStringLiteral("/api/v1/tasks/info"), FakeReply::json(500, R"({"done": false})"));
    // A different task gives a provider of its own, and the record of t1 loaded by the fixture is
    // left alone.
    const TaskDetailKey failedKey{QStringLiteral("p1"), QStringLiteral("t9")};
    Subscription failed = container->listen(taskDetailProvider(failedKey), [](const auto*, const auto&) {});
    EXPECT_THROW(test::waitFor(container->future(taskDetailProvider(failedKey))), AppException);
    // The controller can be reached although its load failed, so its edits have to cope with there
    // being no record.
    auto& broken = container->notifier(taskDetailProvider(failedKey));
    EXPECT_NO_THROW(test::waitFor(broken.setBillable(false)));
    // The result is false, the value that asks for no prompt, since no reply exists to say
    // otherwise.
    EXPECT_FALSE(test::waitFor(broken.setProgress(50)));
    EXPECT_NO_THROW(test::waitFor(broken.toggleLabel(TaskLabel({.id = QStringLiteral("l1")}))));
    failed.cancel();
    EXPECT_TRUE(socket->calls.empty());
}

// The controller first shows its own guess and then replaces it with the full list from the reply,
// so labels changed elsewhere come in as well.
TEST_F(TaskDetailControllerTest, LabelsTakeTheServicesListAfterTheReply) {
    // The reply holds l2, which is neither the old label nor part of the guess. If it appears in
    // the record, it can only have come from the service.
    socket->labelsReply = {TaskLabel({.id = QStringLiteral("l2"), .name = QStringLiteral("UX")})};
    Running<void> toggled(controller().toggleLabel(TaskLabel({.id = QStringLiteral("l1"), .name = QStringLiteral("Bug")})));
    settle();
    EXPECT_EQ(socket->last()->args, QStringList({"t1", "l1", "par", "team1"}));
    EXPECT_TRUE(current()->labels.isEmpty());  // the guess: removed
    socket->last()->succeed();
    settle();
    EXPECT_EQ(current()->labels, socket->labelsReply);

    // From here on commands are answered at once, so waiting for the edit directly does not block.
    socket->autoAnswer = true;
    socket->labelsReply = {TaskLabel({.id = QStringLiteral("l3"), .name = QStringLiteral("New")})};
    // The name is trimmed before it is sent, so " New " arrives as "New".
    test::waitFor(controller().createLabel(QStringLiteral(" New ")));
    EXPECT_EQ(socket->last()->args, QStringList({"t1", "New", "par", "team1"}));
    EXPECT_EQ(current()->labels, socket->labelsReply);
}

// What these edits lead to is decided by the reply: whether to prompt after progress, and which
// schedule id the task gets.
TEST_F(TaskDetailControllerTest, ProgressAndRecurrenceUseTheReply) {
    socket->autoAnswer = true;
    socket->progressPrompt = true;
    EXPECT_TRUE(test::waitFor(controller().setProgress(100)));

    socket->recurringReply = QStringLiteral("r1");
    test::waitFor(controller().setRecurring(true));
    // The dash is the schedule id, still missing at this point. Turning recurrence off further
    // down sends r1 in the same place.
    EXPECT_EQ(socket->last()->args, QStringList({"t1", "-"}));
    EXPECT_EQ(current()->scheduleId, QStringLiteral("r1"));
    test::waitFor(controller().setRecurring(true));  // already on: nothing sent
    EXPECT_EQ(socket->callsOf(QStringLiteral("toggleRecurring")).size(), 1);

    transport->on("PUT", QStringLiteral("/api/v1/task-recurring/r1"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    // The schedule is saved under the id that the previous reply put into the record, so the path
    // proves that the controller uses its current state.
    test::waitFor(controller().saveRecurring(RecurringSchedule()));
    EXPECT_EQ(transport->requests().last().pathOnly(), QStringLiteral("/api/v1/task-recurring/r1"));

    // A reply without an id means that the task no longer repeats, and the record's schedule id is
    // cleared accordingly.
    socket->recurringReply = std::nullopt;
    test::waitFor(controller().setRecurring(false));
    EXPECT_EQ(socket->last()->args, QStringList({"t1", "r1"}));
    EXPECT_EQ(current()->scheduleId, std::nullopt);
}

// These edits go over HTTP instead of the socket, but keep the same promise: a failure throws and
// leaves the record as it was, a success changes it and reloads the lists.
TEST_F(TaskDetailControllerTest, RestEditsAndDeletion) {
    openLists();
    transport->on("PUT", QStringLiteral("/api/v1/story-points/tasks/t1"), FakeReply::json(400, R"({"done": false, "message": "No"})"));
    const TaskDetail before = current();
    EXPECT_THROW(test::waitFor(controller().setStoryPoints(3.0)), AppException);
    EXPECT_EQ(current(), before);
    transport->on("PUT", QStringLiteral("/api/v1/issue-flags/blocked/t1"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    test::waitFor(controller().setBlocked(true));
    settle();
    EXPECT_TRUE(current()->isBlocked);
    std::optional<QByteArray> blockedBody;
    // The list reload may already have sent its own request after the edit, so the last request
    // need not be the PUT. The search goes by method and path instead.
    for (const HttpRequest& request : transport->requests()) {
        if (request.method == "PUT" && request.pathOnly().startsWith(QStringLiteral("/api/v1/issue-flags/"))) {
            blockedBody = request.body;
        }
    }
    EXPECT_EQ(blockedBody, QByteArray(R"({"project_id":"p1","is_blocked":true})"));
    // The count also covers the refused story points before it: had they caused a reload, it would
    // be 2.
    EXPECT_EQ(listLoads, 1);
    listLoads = detailHomeLoads = 0;

    // Issue type and epic through the project domain's clients.
    transport->on("PUT", QStringLiteral("/api/v1/software-issues/t1/type"), FakeReply::json(500, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(controller().setIssueType(QStringLiteral("bug"))), AppException);
    EXPECT_EQ(current()->issueType, std::nullopt);
    transport->on("PUT", QStringLiteral("/api/v1/project-epics/assign/t1"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    test::waitFor(controller().setEpic(QStringLiteral("e1")));
    EXPECT_EQ(current()->epicId, QStringLiteral("e1"));
    // Read ahead of the settle below, which gives the list reload time to add requests of its own.
    EXPECT_EQ(*transport->requests().last().body, QByteArray(R"({"project_id":"p1","epic_id":"e1"})"));
    // The reloads caused by the epic have to finish before the counters are cleared, otherwise
    // they would be charged to the deletion.
    settle();
    listLoads = detailHomeLoads = 0;

    transport->on("DELETE", QStringLiteral("/api/v1/tasks/t1"), FakeReply::json(200, R"({"done": true, "body": {}})"));
    test::waitFor(controller().deleteTask());
    settle();
    // Read from the open list without waiting for a load, since the deleted task has to be gone
    // from the state already held.
    const QList<TaskGroup> groups = container->read(taskListProvider(QStringLiteral("p1"))).value();
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0]->tasks.size(), 1);
    EXPECT_EQ(groups[0]->tasks[0]->id, QStringLiteral("t2"));
    EXPECT_EQ(listLoads, 0);  // removed in place, not reloaded
    // The home list is fetched again, in contrast to the project's list, where the task is taken
    // out directly.
    EXPECT_EQ(detailHomeLoads, 1);
}
