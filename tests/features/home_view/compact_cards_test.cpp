// The compact Home cards over a scripted service: completing a my-tasks row (the notice with its actions, a
// refused change putting the row back), the up-next list's four rows and its more line, and the team
// sheet's paging and search.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoroTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <chrono>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/compact_feed_cards.h"
#include "features/home/presentation/my_progress_widget.h"
#include "features/home/presentation/my_tasks_widget.h"
#include "features/home/presentation/progress_pieces.h"
#include "features/home/presentation/summary_row.h"
#include "features/home/presentation/team_members_cards.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The team name is what the team sheet shows in its subtitle, alone or after the count of people.
class CompactUserAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada", .teamName = "Studio"});
    }
};

// The status channel: refuses the task ids in `refuse`.
class CompactTaskSocket final : public TaskSocket {
public:
    // The base gets no connection; the override below answers status changes without one.
    CompactTaskSocket() : TaskSocket(nullptr) {}
    QCoro::Task<> setStatus(QString taskId, QString statusId, std::optional<QString>, QString) const override {
        // Recorded before the refusal is decided, so `sent` also holds attempts that were turned
        // down.
        sent.push_back(taskId + QLatin1Char(':') + statusId);
        // Thrown inside a coroutine, so the caller meets it when awaiting the task and not at the
        // call.
        if (refuse.contains(taskId)) throw RequestException(QStringLiteral("No"), QStringLiteral("PHASE_GUARD"));
        co_return;
    }
    // Mutable because the overridden setStatus() is const.
    mutable QStringList sent;
    QSet<QString> refuse;
};

QCoro::Task<> compactTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Gives the first value under that name, or an empty string if there is none. Read as a number, an
// empty string is 0, so a request without a size would get no rows.
QString compactQuery(const HttpRequest& request, const char* key) {
    for (const auto& [name, value] : request.query)
        if (name == QLatin1String(key)) return value;
    return {};
}

// Visibility is asked relative to the root, so labels hidden inside the card are skipped whether
// or not the card's own window is showing.
QStringList compactTexts(const QWidget* root) {
    QStringList texts;
    for (const TlLabel* label : root->findChildren<TlLabel*>())
        if (label->isVisibleTo(root)) texts << label->text();
    return texts;
}

class CompactCardsTest : public ::testing::Test {
protected:
    CompactCardsTest() {
        // Time stands at 10:00 UTC on 4 March and moves only through advance(). Task "a" is due
        // five hours later and "b" the day after.
        clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc()));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // Only "b" brings its project's statuses along; "a" has none in this reply, and
        // /api/v1/statuses serves the same two. The reply stays the same after a task is
        // completed.
        transport->on("GET", "/api/v1/home/tasks", FakeReply::json(200, R"({"done": true, "body": {"total": 2, "tasks": [
            {"id": "a", "name": "Write the brief", "project_id": "p1", "project_name": "Site", "status_id": "s-open",
             "status": "Open", "end_date": "2026-03-04T15:00:00Z"},
            {"id": "b", "name": "Check the copy", "project_id": "p1", "project_name": "Site", "status_id": "s-open",
             "status": "Open", "end_date": "2026-03-05T15:00:00Z",
             "project_statuses": [{"id": "s-open", "name": "Open", "category_name": "To do"},
                                  {"id": "s-done", "name": "Done", "category_name": "DONE"}]}]}})"));
        transport->on("GET", "/api/v1/statuses", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "s-open", "name": "Open", "category_name": "To do"},
            {"id": "s-done", "name": "Done", "category_name": "DONE"}]})"));
        transport->on("GET", "/api/v1/home/task-stats", FakeReply::json(200, R"({"done": true, "body": {"overdue": 0}})"));
        // The total is read at each request, so a test can change teamTotal and have the next
        // reply follow it.
        transport->on("GET", "/api/v1/team-members", [this](const HttpRequest& request) {
            const int page = compactQuery(request, "index").toInt();
            const int size = compactQuery(request, "size").toInt();
            const QString search = compactQuery(request, "search");
            QByteArrayList rows;
            // Stops at the page size or at the total, whichever comes first. With 60 people and
            // pages of 30, page 2 gives numbers 31 to 60 and page 3 would give none.
            for (int i = 0; i < size && (page - 1) * size + i < teamTotal; ++i) {
                const int n = (page - 1) * size + i + 1;
                // The first arg() fills every %1 with the number and the second puts the name in
                // %2, so the order of the two matters. A search text becomes the name, which lets
                // a test tell whose reply it sees: "Ada 1" for "Ada".
                rows << QStringLiteral(R"({"id": "m%1", "name": "%2 %1", "email": "p%1@example.test", "active": true})")
                            .arg(n)
                            .arg(search.isEmpty() ? QStringLiteral("Person") : search)
                            .toUtf8();
            }
            return FakeReply::json(200, R"({"done": true, "body": {"total": )" + QByteArray::number(teamTotal) +
                                            R"(, "data": [)" + rows.join(',') + "]}}");
        });
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<CompactUserAuth>(); }));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // The container gets the socket as its base type, while the fixture keeps the derived
        // pointer to set refusals and read what was sent.
        options.overrides.push_back(taskSocketProvider.overrideWithValue(std::shared_ptr<TaskSocket>(socket)));
        // Reads weekItems when the provider runs. A test that changes the list later has to
        // invalidate the provider.
        options.overrides.push_back(weekTasksProvider.overrideWith(
            [this](Ref) -> QCoro::Task<QList<WorkItem>> { co_return weekItems; }));
        options.overrides.push_back(homePeriodProvider.overrideWith([](Ref) { return HomePeriod::week; }));
        container = std::make_unique<Container>(std::move(options));
    }
    // The widgets were built on the container, so the window goes first. The container follows
    // here and not with the members, because weekItems, declared after it, would otherwise be gone
    // before the override that reads it.
    ~CompactCardsTest() override {
        window.reset();
        container.reset();
    }

    // Each round runs queued coroutine steps, flushes the container, fires what is already due on
    // the fake clock without moving it, and then handles Qt events. Work started in one round is
    // picked up by the next.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            test::waitFor(compactTurn());
            container->flush();
            clock.advance(0);
            QCoreApplication::processEvents();
        }
    }
    // Moves the clock in one step and then settles, so anything that became due has also had its
    // effects when this returns.
    void advance(qint64 ms) {
        clock.advance(ms);
        settle();
    }
    // Assigning the new host destroys the one before it, so widgets from an earlier mount must not
    // be used afterwards.
    void mount(QWidget* content) {
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(480, 720);
        // The qualified name makes sure the plain widget call is used, even if the host has a
        // show() of its own.
        window->QWidget::show();
        settle();
    }
    // Gives an empty list when no notice is up, and skips buttons without text.
    QStringList noticeButtons() const {
        QStringList labels;
        if (!window->card()) return labels;
        for (const QAbstractButton* button : window->card()->findChildren<QAbstractButton*>())
            if (!button->text().isEmpty()) labels << button->text();
        return labels;
    }
    int teamRequests() const { return transport->count("GET", QStringLiteral("/api/v1/team-members")); }

    // The container holds a bare pointer to the clock, so the clock is declared before it and
    // outlives it.
    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<CompactTaskSocket> socket = std::make_shared<CompactTaskSocket>();
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    QList<WorkItem> weekItems;
    // Exactly two pages of 30, which lets the paging test check that a full last page is not
    // followed by another request.
    int teamTotal = 60;
};

// Rows may be replaced when the list changes, so look the row up again after each step and do not
// keep the pointer. Null means that the task is not in the list.
HomeTaskRow* rowOf(MyTasksWidget* card, const QString& id) {
    for (HomeTaskRow* row : card->rows())
        if (row->task()->id == id) return row;
    return nullptr;
}

TEST_F(CompactCardsTest, CompletingARowShowsTheNoticeAndARefusalPutsTheRowBack) {
    QStringList opened;
    auto* card = new MyTasksWidget(*container, [&opened](const QString& task, const QString& project) {
        opened << project + u'/' + task;
    });
    mount(card);
    ASSERT_TRUE(rowOf(card, "a"));
    ASSERT_TRUE(rowOf(card, "b"));

    // A refused change: the row comes back without its completing look, and the error shows.
    socket->refuse.insert(QStringLiteral("b"));
    // The completing look comes at once, before the service is asked. The 280 ms that follow are
    // the pause before the change goes out.
    rowOf(card, "b")->check()->click();
    EXPECT_TRUE(rowOf(card, "b")->isCompleting());
    advance(280);
    // Stops the test if the row is gone, as the next line would go through a null pointer.
    ASSERT_TRUE(rowOf(card, "b"));
    EXPECT_FALSE(rowOf(card, "b")->isCompleting());
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::error);

    // A completed task leaves the list; the notice offers Undo and View, and View opens the task.
    rowOf(card, "a")->check()->click();
    advance(280);
    // The scripted list still contains "a", so the row is missing because of the completion and
    // not because the service dropped it.
    EXPECT_EQ(rowOf(card, "a"), nullptr);
    EXPECT_TRUE(socket->sent.contains(QStringLiteral("a:s-done")));
    EXPECT_EQ(window->noticeText(), QStringLiteral("\u201cWrite the brief\u201d completed"));
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::success);
    const QStringList buttons = noticeButtons();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Undo"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("View"))) << buttons.join('|').toStdString();

    // Undo reopens it: the task is back in the list with its former status.
    for (QAbstractButton* button : window->card()->findChildren<QAbstractButton*>())
        if (button->text() == QLatin1String("Undo")) button->click();
    // (The notice goes by the wall clock: look for it as soon as it shows.)
    EXPECT_TRUE(test::waitUntil([this] {
        // Each try has to move the container and the timers on by itself, since nothing else does
        // so while waitUntil() is polling.
        container->flush();
        clock.advance(0);
        return window->noticeText() == QLatin1String("Task reopened");
    }));
    settle();
    ASSERT_TRUE(rowOf(card, "a")) << socket->sent.join(' ').toStdString();
    // The former status is sent to the service as a change of its own; Undo is more than a local
    // repair of the list.
    EXPECT_EQ(socket->sent.last(), QStringLiteral("a:s-open"));
}

// A done status picked in the status sheet completes the row as its check does: the row takes its completing
// look, a copy of it flies, and the chosen status is sent with the completion notice.
TEST_F(CompactCardsTest, ADoneStatusFromTheSheetCompletesAndFlies) {
    // An empty callback: this card has no way to open a task.
    auto* card = new MyTasksWidget(*container, {});
    mount(card);
    ASSERT_TRUE(rowOf(card, "b"));
    // Clicking a disabled Qt button does nothing, so without this check a disabled button would
    // show up only later, as a missing sheet.
    ASSERT_TRUE(rowOf(card, "b")->statusButton()->isEnabled());
    rowOf(card, "b")->statusButton()->click();
    settle();
    StatusSheet* sheet = nullptr;
    // A sheet on its way out can still be among the children, so only one whose route is not
    // closing counts.
    for (StatusSheet* shown : window->findChildren<StatusSheet*>()) {
        TlOverlayRoute* route = TlOverlayRoute::of(shown);
        if (route && !route->isClosing()) sheet = shown;
    }
    ASSERT_NE(sheet, nullptr);
    // The sheet lists the statuses by category in the order first met: "Open", then "Done".
    ASSERT_EQ(sheet->rows().size(), 2);
    sheet->rows().last()->click();
    settle();
    ASSERT_TRUE(rowOf(card, "b"));
    EXPECT_TRUE(rowOf(card, "b")->isCompleting());
    // The row already looks completed, but nothing has been sent: the change waits for the pause,
    // as it does with the check.
    EXPECT_TRUE(socket->sent.isEmpty());

    // After the pause a copy of the row flies (it lands within a second), then the status goes out.
    clock.advance(280);
    EXPECT_TRUE(test::waitUntil([this] {
        container->flush();
        clock.advance(0);
        // The flight can be found only while it exists, which is why it is polled for and not
        // looked up once.
        return window->findChild<TaskFlight*>() != nullptr;
    }));
    settle();
    // Compared as a whole list, so a second send of the same change would fail too.
    EXPECT_EQ(socket->sent, QStringList{QStringLiteral("b:s-done")});
    EXPECT_EQ(window->noticeText(), QStringLiteral("\u201cCheck the copy\u201d completed"));
}

TEST_F(CompactCardsTest, CompletionNoticeWithoutAWayToOpenTasksHasOnlyUndo) {
    auto* card = new MyTasksWidget(*container, {});
    mount(card);
    ASSERT_TRUE(rowOf(card, "a"));
    rowOf(card, "a")->check()->click();
    advance(280);
    const QStringList buttons = noticeButtons();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Undo")));
    // View is offered only when the card was given something to open a task with; Undo does not
    // depend on that.
    EXPECT_FALSE(buttons.contains(QStringLiteral("View")));
}

// The category is left at its default, which the card counts as open.
WorkItem openItem(int n, const QDateTime& due) {
    WorkItem item;
    item.id = QStringLiteral("w%1").arg(n);
    item.name = QStringLiteral("Item %1").arg(n);
    item.projectId = QStringLiteral("p1");
    item.due = due;
    return item;
}

TEST_F(CompactCardsTest, UpNextShowsFourRowsAndCountsTheRest) {
    // One hour after the fixed time, 11:00 UTC on 4 March.
    const QDateTime today = clock.now().addSecs(3600);
    struct Case {
        int open;
        int rows;
        QString more;  // empty: no more line
    };
    // The two sides of the limit. Five open items fill four rows and leave one for the more line;
    // four fill the rows exactly, and the line must not appear.
    for (const Case& c : {Case{5, 4, QStringLiteral("+1 more")}, Case{4, 4, QString()}}) {
        SCOPED_TRACE(c.open);
        weekItems.clear();
        for (int i = 0; i < c.open; ++i) weekItems << openItem(i, today);
        // A finished item due the same day must change neither the rows nor the numbers: the first
        // case has six items and still says "5 open" and "+1 more".
        WorkItem done = openItem(99, today);
        done.category = WorkState::done;
        weekItems << done;
        // The second round would otherwise get the list kept from the first.
        container->invalidate(weekTasksProvider);
        auto* card = new MyProgressWidget(*container, {});
        mount(card);
        EXPECT_EQ(card->rows().size(), c.rows);
        const QStringList texts = compactTexts(card);
        EXPECT_TRUE(texts.contains(QStringLiteral("Up next today"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("%1 open").arg(c.open)));
        EXPECT_EQ(texts.contains(QStringLiteral("+1 more")), !c.more.isEmpty());
        // Takes the card away before the next round changes the list it shows.
        window.reset();
    }
}

TEST_F(CompactCardsTest, TeamSheetStopsAtTheTotalAndSearchesOnceForTheLastText) {
    auto* sheet = new TeamMembersSheet(*container);
    mount(sheet);
    // Mounting alone loads the first page.
    EXPECT_EQ(teamRequests(), 1);
    EXPECT_EQ(sheet->people().size(), 30);
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("60 people \u00b7 Studio"));

    // Scrolling to the end asks for page 2; after that the total is reached and nothing more is asked.
    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = sheet->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Called as well as scrolling, three times over. Page 2 must still be asked for only once,
        // both while it is on its way and after all 60 people are there.
        sheet->loadMore();
        settle();
    }
    EXPECT_EQ(teamRequests(), 2);
    EXPECT_EQ(sheet->pagesLoaded(), 2);
    EXPECT_EQ(sheet->people().size(), 60);
    EXPECT_EQ(compactQuery(transport->requests().last(), "index"), QStringLiteral("2"));
    EXPECT_EQ(compactQuery(transport->requests().last(), "size"), QStringLiteral("30"));

    // The same query with spaces around it sends nothing.
    sheet->searchChanged(QStringLiteral("   "));
    // Waits out the full delay, so a request that was merely late would be caught. Trimmed, the
    // text is empty, which is the query already shown.
    advance(300);
    EXPECT_EQ(teamRequests(), 2);

    // Several changes within 300 ms: one request, for the last text, trimmed.
    sheet->searchChanged(QStringLiteral("A"));
    advance(100);
    sheet->searchChanged(QStringLiteral("Ad"));
    advance(100);
    sheet->searchChanged(QStringLiteral(" Ada "));
    // Each change starts the 300 ms again. At this point 499 ms have passed since "A" but only 299
    // since the last text, so nothing has gone out; one more millisecond sends it.
    advance(299);
    EXPECT_EQ(teamRequests(), 2);
    advance(1);
    EXPECT_EQ(teamRequests(), 3);
    EXPECT_EQ(compactQuery(transport->requests().last(), "search"), QStringLiteral("Ada"));
    // A new search starts over at page 1, although two pages had been loaded before.
    EXPECT_EQ(compactQuery(transport->requests().last(), "index"), QStringLiteral("1"));
    EXPECT_EQ(sheet->people().first().name, QStringLiteral("Ada 1"));
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Studio"));  // no count while searching
}

TEST_F(CompactCardsTest, TeamSheetDropsTheReplyOfASupersededSearch) {
    auto* sheet = new TeamMembersSheet(*container);
    mount(sheet);
    // Replies are held back from here on, so both searches can be under way at the same time.
    transport->hold("GET", QStringLiteral("/api/v1/team-members"));
    sheet->searchChanged(QStringLiteral("Ben"));
    // Waiting out the delay makes this search really go out. If "Carla" came sooner, "Ben" would
    // never be sent and there would be no stale reply to test.
    advance(300);
    sheet->searchChanged(QStringLiteral("Carla"));
    advance(300);
    // The first page from mounting, then one request for each search.
    ASSERT_EQ(teamRequests(), 3);
    transport->releaseOne("GET", QStringLiteral("/api/v1/team-members"), 0);  // Ben's, now stale
    settle();
    // Neither Ben's people nor those from before the search are shown.
    EXPECT_TRUE(sheet->people().isEmpty());
    EXPECT_EQ(sheet->pagesLoaded(), 0);
    // The stale reply must not end the loading state either, as Carla's reply is still to come.
    EXPECT_TRUE(sheet->isLoading());
    transport->release("GET", QStringLiteral("/api/v1/team-members"));
    settle();
    ASSERT_FALSE(sheet->people().isEmpty());
    EXPECT_EQ(sheet->people().first().name, QStringLiteral("Carla 1"));
    EXPECT_EQ(sheet->pagesLoaded(), 1);
}

TEST_F(CompactCardsTest, TeamCardListsPeopleWithViewAllOrShowsTheEmptyCardForOne) {
    auto* card = new TeamMembersWidget(*container, {});
    mount(card);
    EXPECT_EQ(card->countLabel()->text(), QStringLiteral("60 people"));
    // The row exists only when there are others to list, so it is checked before its name is read.
    ASSERT_TRUE(card->viewAllRow());
    EXPECT_EQ(card->viewAllRow()->accessibleName(), QStringLiteral("View all 60 people"));
    window.reset();

    teamTotal = 1;
    // The total of 60 is kept by the provider; without this the second card would show it again.
    container->invalidate(teamPeopleProvider);
    auto* alone = new TeamMembersWidget(*container, {});
    mount(alone);
    EXPECT_EQ(alone->viewAllRow(), nullptr);
    EXPECT_TRUE(compactTexts(alone).contains(QStringLiteral("It's just you here for now.")));
}

// Only the first word of each name is used, so "Ann Lee" becomes "Ann". Without people the
// separator goes too, and the project stands alone.
TEST(CompactAssignedLine, FirstNamesThenTheProject) {
    EXPECT_EQ(assignedByMeLine({QStringLiteral("Ann Lee"), QStringLiteral("Bo")}, QStringLiteral("Site")),
              QStringLiteral("Ann, Bo \u00b7 Site"));
    EXPECT_EQ(assignedByMeLine({}, QStringLiteral("Site")), QStringLiteral("Site"));
}

}  // namespace
}  // namespace tallowen
