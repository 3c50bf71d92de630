// The task table's columns: which built-in columns show (service and local preferences), their order,
// and the board's status and phase columns.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_columns_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Shared by the GET that loads the settings and the PUT that changes one column; the tests tell
// the two apart by method.
const QString kColumnsPath = QStringLiteral("/api/v1/tasks/list/columns/p1");

// Keeps the set's own iteration order, so comparing the result with a QStringList checks the order
// of the columns as well as which ones are there.
QStringList keysOf(const OrderedSet<TaskColumn>& columns) {
    QStringList keys;
    for (const TaskColumn c : columns) keys.push_back(taskColumnKey(c));
    return keys;
}

// Each test gets its own scripted transport, preferences file and container. The usual order is to
// script replies with serviceColumns(), call load(), then act through columns() and check
// visible(), the transport's recorded requests or the preferences.
class ColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on without a
        // directory for its preferences file.
        ASSERT_TRUE(dir.isValid());
        preferences = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
        Container::Options options = scriptedScope(transport);
        // The override has to be in the options before they are moved into the container; with it,
        // providers and test share one Preferences object, and the tests can inspect what was
        // stored.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        container = std::make_unique<Container>(std::move(options));
    }
    void TearDown() override { container.reset(); }

    // The argument is the raw JSON text of the entries array, spliced into the reply unparsed, so
    // a test can pass entries of the wrong shape. Call it before load(), which makes the request.
    void serviceColumns(const QByteArray& entries) {
        transport->on("GET", kColumnsPath, FakeReply::json(200, R"({"done": true, "body": )" + entries + "}"));
    }
    TaskColumnsState load() {
        // The subscription is kept in a member rather than a local, so the provider still has a
        // listener after load() returns and later calls work on the state loaded here.
        watch = container->listen(taskColumnsProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
        return test::waitFor(container->future(taskColumnsProvider(QStringLiteral("p1"))));
    }
    TaskColumnsController& columns() { return container->notifier(taskColumnsProvider(QStringLiteral("p1"))); }
    // Dereferences the loaded value without a check, so load() must have finished first.
    QStringList visible() { return keysOf(columns().state().value()->visible); }

    // Declared first and therefore destroyed last, after the preferences whose file lies inside
    // it.
    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
    Subscription watch;
};

}  // namespace

TEST(TaskColumnTest, KeysDefaultsAndWhereTheyAreKept) {
    // A new column changes this count, and its default visibility and where it is kept need
    // deciding at the same time.
    EXPECT_EQ(allTaskColumns().size(), 19);
    EXPECT_EQ(keysOf(defaultTaskColumns()), QStringList({"PROGRESS", "STATUS", "ASSIGNEES", "LABELS", "PHASE", "PRIORITY",
                                                         "TIME_TRACKING", "DUE_DATE"}));
    // Wire keys match by exact case: DUE_DATE is a key of a default column, yet its lower-case
    // form gives no column instead of an error.
    EXPECT_EQ(taskColumnFromWire(QStringLiteral("TIME_TRACKING")), TaskColumn::timeTracking);
    EXPECT_EQ(taskColumnFromWire(QStringLiteral("due_date")), std::nullopt);
    EXPECT_FALSE(keptOnService(TaskColumn::comments));
    EXPECT_FALSE(keptOnService(TaskColumn::attachments));
    EXPECT_TRUE(keptOnService(TaskColumn::reporter));
}

// The stored order leads. An offered id that was never stored goes right after its predecessor in
// the current list, and a stored id no longer offered is dropped.
TEST(TaskColumnTest, OrderedColumnIdsMergesTheStoredOrderWithWhatIsOffered) {
    const QString c = QStringLiteral("custom:cost");
    struct Case {
        QStringList current, stored, expected;
    };
    // In the first case the stored part gives STATUS, name. KEY follows name in the current list
    // and the custom column follows STATUS, so each is inserted there: STATUS, custom, name, KEY.
    // An empty stored order leaves the current one as it is, and a repeated stored id counts once.
    const QList<Case> cases = {
        {{"name", "KEY", "STATUS", c}, {"STATUS", "name"}, {"STATUS", c, "name", "KEY"}},
        {{"name", "KEY"}, {}, {"name", "KEY"}},
        {{"name", "KEY"}, {"GONE", "KEY", "name"}, {"KEY", "name"}},
        {{"NEW", "name", "KEY"}, {"KEY", "name"}, {"NEW", "KEY", "name"}},  // no placed predecessor: first
        {{"name", "KEY"}, {"KEY", "KEY", "name"}, {"KEY", "name"}},
    };
    for (const Case& row : cases) EXPECT_EQ(orderedColumnIds(row.current, row.stored), row.expected) << row.current.join(',').toStdString();
}

TEST_F(ColumnsTest, VisibleColumnsComeFromTheServiceAndTheLocalPreferences) {
    // The trailing 7 is not even an object, and loading must still succeed: one bad entry may not
    // cost the user the whole table.
    serviceColumns(R"([{"key": "KEY", "pinned": true}, {"key": "STATUS", "pinned": "yes"},
                       {"key": "LABELS"}, {"key": "COMMENTS", "pinned": true}, {"key": "ODD", "pinned": true},
                       {"key": "PHASE", "pinned": true, "name": "Stage"}, 7])");
    // Stored before load() because the initial state is built from both sources. NOPE names no
    // column and is absent from the result.
    test::waitFor(preferences->setStringList(localColumnsKey(QStringLiteral("p1")), {"ATTACHMENTS", "NOPE"}));
    const TaskColumnsState state = load();
    // Shown by the service: KEY; hidden: STATUS (not the boolean true), LABELS (absent); COMMENTS and ODD
    // ignored; the rest at their defaults; ATTACHMENTS from this machine.
    EXPECT_EQ(keysOf(state->visible), QStringList({"KEY", "PROGRESS", "ASSIGNEES", "PHASE", "PRIORITY", "TIME_TRACKING",
                                                   "DUE_DATE", "ATTACHMENTS"}));
    EXPECT_EQ(state->phaseLabel, QStringLiteral("Stage"));
}

TEST_F(ColumnsTest, AnEmptySettingsListShowsTheDefaults) {
    serviceColumns("[]");
    // An entry without a true pinned hides its column, but a column with no entry keeps its
    // default; an empty list therefore hides nothing.
    EXPECT_EQ(load()->visible, defaultTaskColumns());
}

TEST_F(ColumnsTest, ShowingAndHidingColumns) {
    serviceColumns("[]");
    // The result is not needed, but the controller must hold a loaded state before columns are
    // switched.
    load();
    // A column kept here is only stored, never sent.
    test::waitFor(columns().setVisible(TaskColumn::comments, true));
    EXPECT_EQ(transport->count("PUT", kColumnsPath), 0);
    EXPECT_EQ(preferences->getStringList(localColumnsKey(QStringLiteral("p1"))), QStringList({"COMMENTS"}));
    // Single-entry and empty lists come back as written.
    test::waitFor(columns().setVisible(TaskColumn::attachments, true));
    EXPECT_EQ(preferences->getStringList(localColumnsKey(QStringLiteral("p1"))),
              QStringList({"COMMENTS", "ATTACHMENTS"}));

    // A column kept on the service is sent; the state it already has sends nothing.
    transport->on("PUT", kColumnsPath, FakeReply::json(200, R"({"done": true})"));
    // DUE_TIME is not a default, so the first call changes the state and sends a PUT; the second
    // finds it already shown. Two calls, one request.
    test::waitFor(columns().setVisible(TaskColumn::dueTime, true));
    test::waitFor(columns().setVisible(TaskColumn::dueTime, true));
    ASSERT_EQ(transport->count("PUT", kColumnsPath), 1);
    // Compared byte for byte, so the order of the fields and the compact form count too.
    EXPECT_EQ(transport->requestsTo("PUT", kColumnsPath)[0].body, QByteArray(R"({"key":"DUE_TIME","pinned":true})"));
    EXPECT_TRUE(visible().contains(QStringLiteral("DUE_TIME")));

    // Refused: the column goes back, and only that column.
    transport->on("PUT", kColumnsPath, FakeReply::json(200, R"({"done": false, "message": "No"})"));
    // The reply has HTTP status 200, so the refusal is recognised by done being false in the body.
    // STATUS is a default column and was visible before the call, hence it must be visible again
    // afterwards.
    EXPECT_THROW(test::waitFor(columns().setVisible(TaskColumn::status, false)), RequestException);
    EXPECT_TRUE(visible().contains(QStringLiteral("STATUS")));

    // Reset walks every column to its default.
    transport->on("PUT", kColumnsPath, FakeReply::json(200, R"({"done": true})"));
    // By now COMMENTS and ATTACHMENTS are on locally and DUE_TIME on the service, so the reset has
    // to undo changes in both places.
    test::waitFor(columns().reset());
    EXPECT_EQ(columns().state().value()->visible, defaultTaskColumns());
    // Accepts a missing list as well as an empty one; either means no local column is shown.
    EXPECT_EQ(preferences->getStringList(localColumnsKey(QStringLiteral("p1"))).value_or(QStringList()), QStringList());
}

TEST_F(ColumnsTest, TheColumnOrderIsKeptOnThisMachine) {
    const auto order = taskColumnOrderProvider(QStringLiteral("p1"));
    // Held to the end of the test so the order provider keeps a listener between the reads and the
    // write.
    Subscription keep = container->listen(order, [](const auto*, const auto&) {});
    EXPECT_TRUE(container->read(order).isEmpty());
    test::waitFor(container->notifier(order).set({"STATUS", "name"}));
    EXPECT_EQ(container->read(order), QStringList({"STATUS", "name"}));
    // The order has its own preferences key, apart from the list of locally shown columns.
    EXPECT_EQ(preferences->getStringList(columnOrderKey(QStringLiteral("p1"))), QStringList({"STATUS", "name"}));
}

TEST_F(ColumnsTest, BoardColumnsSendTheNewOrderThenReloadStatusesAndTheList) {
    // The id is taken out first, then inserted at the index limited to the remaining list: without
    // a there are two ids, so 9 becomes 2, the end. A negative index becomes 0, and an id not in
    // the list is simply inserted.
    EXPECT_EQ(BoardColumns::reordered({"a", "b", "c"}, "a", 9), QStringList({"b", "c", "a"}));
    EXPECT_EQ(BoardColumns::reordered({"a", "b", "c"}, "c", -1), QStringList({"c", "a", "b"}));
    EXPECT_EQ(BoardColumns::reordered({"a", "b"}, "x", 1), QStringList({"a", "x", "b"}));

    // The handlers count the loads by reference. Both lists are loaded once before the move, so a
    // count of 2 later means exactly one reload.
    int statusLoads = 0, phaseLoads = 0;
    transport->on("GET", QStringLiteral("/api/v1/statuses"), [&](const HttpRequest&) {
        ++statusLoads;
        return FakeReply::json(200, R"({"done": true, "body": []})");
    });
    transport->on("GET", QStringLiteral("/api/v1/task-phases"), [&](const HttpRequest&) {
        ++phaseLoads;
        return FakeReply::json(200, R"({"done": true, "body": []})");
    });
    Subscription statuses = container->listen(taskStatusesProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    Subscription phases = container->listen(projectPhasesProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    test::waitFor(container->future(taskStatusesProvider(QStringLiteral("p1"))));
    test::waitFor(container->future(projectPhasesProvider(QStringLiteral("p1"))));
    Subscription keepBoard = container->listen(boardColumnsProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
    const auto board = container->read(boardColumnsProvider(QStringLiteral("p1")));

    transport->on("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"), FakeReply::json(200, R"({"done": true})"));
    // Index 7 is beyond the three phases, so the body must carry the limited to_index 2 and the
    // phases in their new order.
    test::waitFor(board->movePhase({"ph1", "ph2", "ph3"}, QStringLiteral("ph1"), 7));
    const HttpRequest moved = transport->requestsTo("PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"))[0];
    EXPECT_EQ(moved.body, QByteArray(R"({"from_index":0,"to_index":2,"phases":[{"id":"ph2"},{"id":"ph3"},{"id":"ph1"}],"project_id":"p1"})"));
    EXPECT_EQ(moved.url.query(), QStringLiteral("id=p1&current_project_id=p1"));
    // The reload runs after movePhase has finished: the container must be flushed and Qt's events
    // processed in turn before the new requests are made and answered. The fixed number of rounds
    // keeps a missing reload from hanging the test.
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        container->flush();
    }
    EXPECT_EQ(phaseLoads, 2);
    // Moving a phase reloads the statuses too, not just the phases.
    EXPECT_EQ(statusLoads, 2);

    // A refused change reloads nothing.
    transport->on("PUT", QStringLiteral("/api/v1/statuses/s1"), FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(board->update(QStringLiteral("cat"), QStringLiteral(" Review "), QStringLiteral("s1"))),
                 RequestException);
    // The name is trimmed before it is sent: " Review " becomes "Review".
    EXPECT_EQ(transport->requestsTo("PUT", QStringLiteral("/api/v1/statuses/s1"))[0].body,
              QByteArray(R"({"name":"Review","category_id":"cat","project_id":"p1"})"));
    // Gives a reload that was wrongly scheduled the chance to run; otherwise the unchanged count
    // would prove little.
    container->flush();
    EXPECT_EQ(statusLoads, 2);

    transport->on("DELETE", QStringLiteral("/api/v1/statuses/s1"), FakeReply::json(200, R"({"done": true})"));
    test::waitFor(board->remove(QStringLiteral("s1"), std::nullopt));
    // Without a replacement status the query still has the parameter, with the literal text null.
    EXPECT_EQ(transport->requestsTo("DELETE", QStringLiteral("/api/v1/statuses/s1"))[0].url.query(),
              QStringLiteral("project=p1&replace=null&current_project_id=p1"));
}
