// The sub-task rows of one expanded row: loading with the project's query, drags and in-place edits.
#include <gtest/gtest.h>

#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// The parent task comes first and the project second: the first part ends up in the parent_task
// parameter, the second in the path of the list request.
const SubtaskRowsKey kKey{QStringLiteral("parent"), QStringLiteral("p1")};

// Builds a reply with three rows that differ only in id and name, so a changed order or a changed
// field can be traced to one row.
QByteArray rows() {
    QByteArray out = R"({"done": true, "body": {"allTasks": [)";
    for (const char* id : {"a", "b", "c"}) {
        // The comma goes before each row except the first, which is recognised by the opening
        // bracket still being the last character.
        if (out.back() != '[') out += ',';
        out += QByteArray(R"({"id": ")") + id + R"(", "name": "Task )" + id +
               R"(", "originalStatusId": "s1", "statusColor": "#s1", "originalPriorityId": "p1",)"
               R"( "priorityColor": "#p1", "parent_task_id": "parent", "custom_column_values": {"cost": 2}})";
    }
    return out + "]}}";
}

// Each test starts with the rows a, b, c loaded and no command sent. Commands stay open until the
// test answers them, which lets it look at the state before and after the reply.
class SubtaskRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same rows come back whatever the query is, so a reload shows only in the number of
        // recorded queries and in their text.
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"), [this](const HttpRequest& request) {
            queries.push_back(request.url.query());
            return FakeReply::json(200, rows());
        });
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1")})));
        container = std::make_unique<Container>(std::move(options));
        // The subscription is kept for the whole test, so the rows remain listened to between the
        // steps.
        watch = container->listen(subtaskRowsProvider(kKey), [](const auto*, const auto&) {});
        test::waitFor(container->future(subtaskRowsProvider(kKey)));
    }
    // The order matters: open commands are failed first and settled, so that edits still waiting
    // for a reply can finish while the container and its controller exist. Only then do the
    // subscription and the container go.
    void TearDown() override {
        socket->failOpen();
        settle();
        watch.cancel();
        container.reset();
    }
    // One pass is not enough, because handling an event can change state and flushing that change
    // can post new events. Eight rounds let such chains run out.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    SubtaskRowsController& controller() { return container->notifier(subtaskRowsProvider(kKey)); }
    // The list is handed out by reference, so a test that needs the old rows after an edit has to
    // copy them first.
    const QList<TaskItem>& current() { return controller().state().value(); }
    TaskItem rowAt(int i) { return current()[i]; }
    QStringList ids() {
        QStringList out;
        for (const TaskItem& r : current()) out.push_back(r->id);
        return out;
    }
    // Answers only the command sent last. With overlapping edits the wanted command has to be
    // picked by name through callsOf.
    void answer(bool ok) {
        if (ok) {
            socket->last()->succeed();
        } else {
            socket->last()->fail(RequestException(std::nullopt, QStringLiteral("DEPENDENCIES_INCOMPLETE")));
        }
        settle();
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    Subscription watch;
    QStringList queries;
};

}  // namespace

TEST_F(SubtaskRowsTest, LoadsWithTheProjectsQueryAndReloadsWhenItChanges) {
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(queries.size(), 1);
    EXPECT_TRUE(queries[0].endsWith(QStringLiteral("parent_task=parent")));
    container->notifier(taskQueryProvider(QStringLiteral("p1"))).update([](const TaskQuery& q) {
        return q.copyWith([](TaskQueryFields& f) { f.search = QStringLiteral("sync"); });
    });
    settle();
    ASSERT_EQ(queries.size(), 2);
    EXPECT_TRUE(queries[1].contains(QStringLiteral("search=sync")));
}

TEST_F(SubtaskRowsTest, DragsSendTheWholeNewOrder) {
    Running<void> last(controller().reorder(rowAt(0), 10));  // past the end: last
    settle();
    // The new order is visible before any answer has come.
    EXPECT_EQ(ids(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(socket->last()->args, QStringList({"parent", "b c a"}));
    answer(true);
    // The rows are now b, c, a, so row 1 is c and already stands at place 1. The count of calls
    // stays at the one from the first drag.
    test::waitFor(controller().reorder(rowAt(1), 1));  // its own place: nothing
    EXPECT_EQ(socket->calls.size(), 1u);

    const QList<TaskItem> before = current();
    // Row 2 is a, and moving it to place 0 gives a, b, c until the refusal restores b, c, a.
    Running<void> refused(controller().reorder(rowAt(2), 0));
    settle();
    EXPECT_EQ(ids(), QStringList({"a", "b", "c"}));
    answer(false);
    EXPECT_TRUE(refused.error());
    EXPECT_EQ(current(), before);
}

TEST_F(SubtaskRowsTest, InPlaceEditsCarryTheParentAndPutBackWhatWasRefused) {
    // Nothing to rename.
    test::waitFor(controller().rename(rowAt(0), QStringLiteral("  Task a  ")));
    // A name that is blank after trimming is dropped just like one that equals the present name,
    // so neither reaches the socket.
    test::waitFor(controller().rename(rowAt(0), QStringLiteral("   ")));
    EXPECT_TRUE(socket->calls.empty());

    Running<void> renamed(controller().rename(rowAt(0), QStringLiteral(" First ")));
    settle();
    EXPECT_EQ(socket->last()->args, QStringList({"a", "First", "parent"}));
    answer(true);
    EXPECT_EQ(rowAt(0)->name, QStringLiteral("First"));

    // A refused status change puts the old status and colour back.
    Running<void> status(controller().setStatus(rowAt(1), StatusOption({.id = "s9", .colorCode = "#s9"})));
    settle();
    EXPECT_EQ(rowAt(1)->statusColor, QStringLiteral("#s9"));
    // The team comes from the signed-in user of the fixture, not from the row.
    EXPECT_EQ(socket->last()->args, QStringList({"b", "s9", "parent", "team1"}));
    answer(false);
    EXPECT_EQ(rowAt(1)->statusId, QStringLiteral("s1"));
    EXPECT_EQ(rowAt(1)->statusColor, QStringLiteral("#s1"));

    // A priority keeps its old colour; a cleared custom value leaves the map.
    Running<void> priority(controller().setPriority(rowAt(2), PriorityOption({.id = "p9"})));
    settle();
    answer(true);
    EXPECT_EQ(rowAt(2)->priorityId, QStringLiteral("p9"));
    EXPECT_EQ(rowAt(2)->priorityColor, QStringLiteral("#p1"));
    Running<void> cleared(controller().setCustomValue(rowAt(2), QStringLiteral("cost"), jsonNull()));
    settle();
    // Clearing is sent as the text null, and the last argument is the project here, where the
    // other edits pass the parent.
    EXPECT_EQ(socket->last()->args, QStringList({"c", "cost", "null", "p1"}));
    answer(true);
    EXPECT_FALSE(rowAt(2)->customValues.contains(QStringLiteral("cost")));

    // Overlapping: the earlier edit fails after the later one succeeded; only its own change goes back.
    Running<void> start(controller().setStartDate(rowAt(0), QDate(2026, 4, 1)));
    Running<void> end(controller().setEndDate(rowAt(0), QDate(2026, 4, 2)));
    settle();
    // Both edits are open at once, so each is picked by its command name in order to answer the
    // later one first.
    socket->callsOf(QStringLiteral("setEndDate"))[0]->succeed();
    settle();
    socket->callsOf(QStringLiteral("setStartDate"))[0]->fail(NetworkException());
    settle();
    // The start date returns to none, while the end date and the earlier rename survive. Restoring
    // the whole row from before the first edit would have lost the end date.
    EXPECT_FALSE(rowAt(0)->startDate);
    ASSERT_TRUE(rowAt(0)->endDate);
    EXPECT_EQ(rowAt(0)->endDate->date(), QDate(2026, 4, 2));
    EXPECT_EQ(rowAt(0)->name, QStringLiteral("First"));
}
