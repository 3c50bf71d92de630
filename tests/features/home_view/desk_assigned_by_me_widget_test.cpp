// The desktop assigned-by-me card over a scripted service: the table's height, the service sort, the side
// column's default query, the empty message and the due-date change.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QPointer>
#include <QTest>
#include <chrono>

#include "core/state/state.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_section_title.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/desk_assigned_by_me_widget.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Even a sleep of zero goes through a timer, so the coroutine resumes only after control has been
// back in the event loop. That gives queued work one turn.
QCoro::Task<> assignedTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// The count of tasks and the total are separate, so a page can hold fewer tasks than the service
// reports, such as 15 of 23. The day is 1 + i % 9, which stays between 1 and 9 and so fits the
// single digit after "03-0": task 8 gets 09 and task 9 gets 01.
QByteArray assignedReply(int count, int total) {
    QByteArray tasks;
    for (int i = 1; i <= count; ++i) {
        // A comma goes before every task but the first, so a count of 0 leaves a valid empty
        // array.
        if (i > 1) tasks += ',';
        tasks += QStringLiteral(R"({"id": "t%1", "name": "Task %1", "project_id": "p1", "project_name": "Site",
            "end_date": "2026-03-0%2T10:00:00Z", "assignees": [{"team_member_id": "m1", "name": "Ann Lee"}]})")
                     .arg(i)
                     .arg(1 + i % 9)
                     .toUtf8();
    }
    return R"({"done": true, "body": {"total": )" + QByteArray::number(total) + R"(, "tasks": [)" + tasks + "]}}";
}

// The container is declared last and so destroyed first, while the transport and socket it was
// built with still exist. A test's own widget is a local and goes before all of them.
class DeskAssignedByMeTest : public ::testing::Test {
protected:
    DeskAssignedByMeTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The handler reads the reply when a request arrives, not when it is registered. A test
        // can therefore change the reply between two loads and the next request gets the new one.
        transport->on("GET", "/api/v1/home/tasks", [this](const HttpRequest&) { return FakeReply::json(200, reply); });
        transport->on("GET", "/api/v1/home/tasks/filter-options",
                      FakeReply::json(200, R"({"done": true, "body": {"projects": [{"project_id": "p1", "project_name": "Site"}]}})"));
        Container::Options options = test::scriptedScope(transport);
        socket->autoAnswer = true;
        // Overrides have to be in place before the options are moved into the container below.
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        container = std::make_unique<Container>(std::move(options));
    }
    // The destructor body runs before any member is destroyed, so the socket and the container are
    // both still alive for this call.
    ~DeskAssignedByMeTest() override { socket->failOpen(); }

    // One reply can set off further asynchronous steps, so turns of the event loop alternate with
    // flushes. The number of rounds is fixed and no condition is awaited, which also lets tests
    // check afterwards that no extra request was sent.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            test::waitFor(assignedTurn());
            container->flush();
        }
    }
    QList<HttpQuery> pageQueries() const {
        QList<HttpQuery> out;
        for (const HttpRequest& r : transport->requestsTo("GET", "/api/v1/home/tasks")) out << r.query;
        return out;
    }
    // A missing key and an empty value both give an empty string; if a key occurs twice, the first
    // one counts.
    static QString valueOf(const HttpQuery& query, const QString& key) {
        for (const auto& [k, v] : query)
            if (k == key) return v;
        return {};
    }
    // Returns once the first load has settled, so a test that needs its own reply must set it
    // before calling this.
    std::unique_ptr<DeskAssignedByMeWidget> make(HomeColumn column, DeskAssignedByMeActions actions = {}) {
        auto widget = std::make_unique<DeskAssignedByMeWidget>(*container, column, std::move(actions));
        widget->resize(900, 700);
        widget->show();
        settle();
        return widget;
    }

    QByteArray reply = assignedReply(1, 1);
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeTaskSocket> socket = std::make_shared<test::FakeTaskSocket>();
    std::unique_ptr<Container> container;
};

TEST(DeskAssignedByMeSizes, TableIsThreeToTenRowsHigh) {
    // The number of rows is held between 3 and 10, at 42 pixels each plus a fixed 38. No tasks
    // still give 3 * 42 + 38 = 164, 7 give 332, and 15 give the same 458 as 10.
    for (const auto& [tasks, rows] : {std::pair{0, 3}, {1, 3}, {3, 3}, {7, 7}, {10, 10}, {15, 10}})
        EXPECT_EQ(DeskAssignedByMeWidget::tableHeightFor(tasks), rows * 42 + 38) << tasks;
}

TEST_F(DeskAssignedByMeTest, MainColumnSortsThroughTheServiceAndTheLinkCountsTheTotal) {
    // 15 tasks exceed the ten-row height, and the total of 23 differs from the page, so the link's
    // number can only have come from the total.
    reply = assignedReply(15, 23);
    QStringList went;
    auto widget = make(HomeColumn::main, {.navigate = [&went](const QString& l) { went << l; }});
    ASSERT_NE(widget->table(), nullptr);
    EXPECT_EQ(widget->table()->height(), 10 * 42 + 38);
    EXPECT_NE(widget->projectFilter(), nullptr);
    ASSERT_EQ(pageQueries().size(), 1);
    EXPECT_EQ(valueOf(pageQueries().last(), "group_by"), QStringLiteral("1"));
    EXPECT_EQ(valueOf(pageQueries().last(), "sort_field"), QStringLiteral("end_date"));
    EXPECT_EQ(valueOf(pageQueries().last(), "size"), QStringLiteral("50"));
    ASSERT_NE(widget->viewAllLink(), nullptr);
    EXPECT_EQ(widget->viewAllLink()->text(), QStringLiteral("View all assigned tasks (23)"));
    QTest::mouseClick(widget->viewAllLink(), Qt::LeftButton);
    EXPECT_EQ(went, QStringList{QStringLiteral("/home/my-tasks?filter=assigned-by-me")});

    // Name descending, then project ascending: one request per query.
    emit widget->table()->sortRequested(TlSort{QStringLiteral("name"), false});
    settle();
    EXPECT_EQ(valueOf(pageQueries().last(), "sort_field"), QStringLiteral("name"));
    EXPECT_EQ(valueOf(pageQueries().last(), "sort_order"), QStringLiteral("desc"));
    emit widget->table()->sortRequested(TlSort{QStringLiteral("project"), true});
    settle();
    EXPECT_EQ(valueOf(pageQueries().last(), "sort_field"), QStringLiteral("project_name"));
    EXPECT_EQ(valueOf(pageQueries().last(), "sort_order"), QStringLiteral("asc"));
    // One request from the first load and one for each sort; a repeated request would make this
    // larger.
    EXPECT_EQ(pageQueries().size(), 3);
}

TEST_F(DeskAssignedByMeTest, SideColumnReadsTheDefaultQueryAndShowsAList) {
    auto widget = make(HomeColumn::side);
    EXPECT_EQ(widget->table(), nullptr);
    EXPECT_EQ(widget->projectFilter(), nullptr);
    EXPECT_NE(widget->sideList(), nullptr);
    // Both the sort and the project differ from the default, yet the side column must ignore them:
    // the effective query stays the default and no second request goes out.
    MyTasksQuery sorted = DeskAssignedByMeWidget::defaultQuery();
    sorted.sort = MyTasksSort::name;
    sorted.projectIds = {QStringLiteral("p9")};
    widget->setQuery(sorted);
    settle();
    EXPECT_EQ(widget->effectiveQuery(), DeskAssignedByMeWidget::defaultQuery());
    EXPECT_EQ(pageQueries().size(), 1);
}

TEST_F(DeskAssignedByMeTest, SideListKeepsItsRowsByTaskAcrossANewPage) {
    reply = assignedReply(3, 3);
    QStringList opened;
    auto widget = make(HomeColumn::side, {.openTask = [&opened](const QString& id, const QString&) { opened << id; }});
    // A widget has keyboard focus only while its window is active, so without these two lines the
    // hasFocus checks could fail.
    widget->activateWindow();
    QApplication::setActiveWindow(widget.get());
    ASSERT_NE(widget->sideList(), nullptr);
    const auto rows = [&] { return widget->sideList()->findChildren<QAbstractButton*>(); };
    ASSERT_EQ(rows().size(), 3);
    // A QPointer turns null when its widget is deleted. That makes the later check prove that this
    // very row was kept, not replaced by another with the same text.
    QPointer<QAbstractButton> second = rows().at(1);
    second->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(second->hasFocus());

    // The next page renames the focused task and brings a fourth: the row stays, focused, with its new name.
    reply = assignedReply(4, 4).replace("Task 2", "Task 2 renamed");
    // The query hasn't changed, so the page has to be invalidated for the new reply to be fetched.
    container->invalidateFamily(&deskAssignedByMePageProvider);
    settle();
    ASSERT_TRUE(second);
    EXPECT_EQ(rows().size(), 4);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->text(), QStringLiteral("Task 2 renamed"));
    // Space clicks a focused button. The logged id shows that the kept row still opens task t2
    // after its rename.
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(opened, QStringList{QStringLiteral("t2")});
}

TEST_F(DeskAssignedByMeTest, NoTasksWithoutFiltersShowsTheMessageButAFilterKeepsTheTable) {
    reply = assignedReply(0, 0);
    auto widget = make(HomeColumn::main);
    EXPECT_EQ(widget->table(), nullptr);
    EXPECT_EQ(widget->viewAllLink(), nullptr);
    EXPECT_NE(qobject_cast<DeskHomeMessage*>(widget->states()->shown()), nullptr);

    // The service still answers with no tasks; only the filter is new. An empty result under a
    // filter keeps the table, with 0 rows, and the link, instead of the message.
    MyTasksQuery filtered = DeskAssignedByMeWidget::defaultQuery();
    filtered.projectIds = {QStringLiteral("p1")};
    widget->setQuery(filtered);
    settle();
    ASSERT_NE(widget->table(), nullptr);
    EXPECT_EQ(widget->table()->rowCount(), 0);
    ASSERT_NE(widget->viewAllLink(), nullptr);
    EXPECT_EQ(widget->viewAllLink()->text(), QStringLiteral("View all assigned tasks (0)"));
}

TEST_F(DeskAssignedByMeTest, ADismissedSheetSendsNothingAndAPickedDateReloadsEveryQuery) {
    // The outer optional says whether the sheet was answered, the inner one whether a date was
    // chosen. Empty outside means dismissed, empty inside means the date was cleared.
    std::optional<std::optional<QDateTime>> answer;
    auto widget = make(HomeColumn::main, {.pickDate = [&answer](QWidget*, std::optional<QDateTime>, QDateTime,
                                                                QString) -> QCoro::Task<std::optional<std::optional<QDateTime>>> {
                                              co_return answer;
                                          }});
    // A copy, because the rows it comes from may be replaced when the page reloads.
    const HomeTask task = widget->table()->rows().first();
    widget->pickDue(task);
    settle();
    EXPECT_TRUE(socket->callsOf(QStringLiteral("setEndDate")).isEmpty());
    EXPECT_EQ(pageQueries().size(), 1);

    // Assigning an empty inner optional fills the outer one, so this is an answer without a date.
    // Assigning std::nullopt would empty the outer one and mean dismissed again.
    answer = std::optional<QDateTime>();  // cleared
    widget->pickDue(task);
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setEndDate")).size(), 1);
    // The first load plus one reload after the change; the dismissed sheet added none.
    EXPECT_EQ(pageQueries().size(), 2);
}

}  // namespace
}  // namespace tallowen
