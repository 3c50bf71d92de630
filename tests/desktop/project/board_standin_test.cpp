// The project board over the stand-in's demo project: rendered in both themes and two languages with an
// expanded card, a collapsed column and a card's menu; a search that matches nothing; a whole card drag by
// pointer events that reaches the service; the add field, one open at a time.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <QApplication>

#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/tasks_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/focus_marks.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/desk_project_page.h"
#include "features/tasks/application/task_query_controller.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// The same id goes into the page's location and into the provider reads and updates below, so a
// test that changes the query or the task list acts on the project whose board is on screen.
const QString kBoardProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class BoardStandinTest : public render::StandinScreenTest {
protected:
    // The tab is part of the location, so the screen opens straight on the board and no test has
    // to click its way there. The caller owns the session and has to keep it for as long as it
    // uses widgets from its window.
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"), const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/") + kBoardProject + QStringLiteral("?tab=board"),
                            .theme = theme,
                            .locale = locale});
    }
    // The lookup goes by type and gives null when the window holds no board, so callers check the
    // result before using it. The board belongs to the session's window.
    static DeskBoard* boardOf(ScreenSession& session) { return session.window()->findChild<DeskBoard*>(); }
    // The first shown column with at least `cards` cards.
    static BoardColumnView* columnWith(DeskBoard* board, int cards) {
        // The size comes from the group's tasks, while the column is looked up apart from it,
        // because a group can be without a column view. With groups of 2, 3 and 5 tasks, all
        // shown, asking for 3 gives the second.
        for (const TaskGroup& g : board->groups())
            if (g->tasks.size() >= cards && board->column(g->id)) return board->column(g->id);
        // Null means that no shown column is large enough; callers assert on it, so demo data that
        // is too small ends the test there.
        return nullptr;
    }

    // Reads the order from the task list's state and not from the card widgets. A list without a
    // value and an unknown group both give an empty result, so a caller comparing two orders has
    // to check first that the earlier one has entries.
    static QStringList orderOf(ScreenSession& session, const QString& groupId) {
        QStringList ids;
        const auto list = session.container().read(taskListProvider(kBoardProject));
        if (!list.hasValue()) return ids;
        for (const TaskGroup& g : list.value())
            if (g->id == groupId)
                for (const TaskItem& t : g->tasks) ids << t->id;
        return ids;
    }

    // A card that can be dragged (the demo holds a task read-only for its assignee scope) and its column.
    static std::pair<BoardCard*, BoardColumnView*> movableCard(DeskBoard* board) {
        // Takes the first match in group order, then in card order. Whether a card can be dragged
        // is read from the inputs it was last given, so the answer can change as the board renews.
        for (const TaskGroup& g : board->groups())
            if (BoardColumnView* column = board->column(g->id))
                for (BoardCard* card : column->list()->cards())
                    if (card->inputs().draggable) return {card, column};
        // The pair is either filled in both parts or null in both, so checking the card is enough
        // for the column too.
        return {nullptr, nullptr};
    }
    // The board once the project's rights have come: its cards take a drag only then, and the rights arrive
    // on their own reply, which a busy machine may answer after the tasks.
    static DeskBoard* editableBoard(ScreenSession& session) {
        DeskBoard* board = boardOf(session);
        if (!board) return nullptr;
        // The search runs anew at each check and keeps no card between checks, since a renewal of
        // the board may replace the card widgets.
        const auto movable = [board] {
            return movableCard(board).first != nullptr;
        };
        settleFor(session, movable, 25000);
        // The board is returned even if the wait ran out, so a non-null result does not prove that
        // a card can be dragged. A test that needs one still checks movableCard.
        return board;
    }
};

TEST_F(BoardStandinTest, BoardRendersInBothThemesAndLanguages) {
    // Two languages by two themes make four passes. Each has its own session, so the card expanded
    // and the column collapsed in one pass are not set on the next pass's board object.
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = start(theme, locale);
            DeskBoard* board = boardOf(*session);
            ASSERT_NE(board, nullptr);
            session->settle();
            // Two groups are the least this pass can work with: the last one gets collapsed, and
            // another has to stay open to supply the card and the column menu.
            ASSERT_GE(board->groups().size(), 2);
            // An expanded card (one with sub-tasks, when the demo has one) and the last column collapsed.
            for (const TaskGroup& g : board->groups())
                for (const TaskItem& t : g->tasks)
                    if (t->subTasksCount > 0 && board->expanded().isEmpty()) board->toggleCard(t->id);
            board->setCollapsed(board->groups().last()->id, true);
            session->settle();
            session->settle();
            EXPECT_NE(board->collapsedColumn(board->groups().last()->id), nullptr);
            // The theme fills %1 and the locale %2, as in project-board-light-en.png, so the four
            // passes write four different images.
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-board-%1-%2.png").arg(theme, locale))));

            // A card's menu, opened as a secondary click does.
            BoardColumnView* column = columnWith(board, 1);
            ASSERT_NE(column, nullptr);
            // value(0) gives null for an empty list where at(0) would be out of range, so a column
            // without cards ends in the assertion below.
            BoardCard* card = column->list()->cards().value(0);
            ASSERT_NE(card, nullptr);
            QTest::mousePress(card, Qt::RightButton, {}, QPoint(40, 20));
            session->settle();
            // The menu is found as the application's active popup. The cast gives null both when
            // nothing opened and when the popup is of another type.
            auto* menu = qobject_cast<TlPopover*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            auto* entries = qobject_cast<TlPopoverMenu*>(menu->content());
            ASSERT_NE(entries, nullptr);
            QStringList labels;
            for (const TlPopoverItem* e : entries->items()) labels << e->label();
            // Manual order: the keyboard's twins of dragging within the column and across are there.
            EXPECT_TRUE(labels.contains(locale == QStringLiteral("en") ? QStringLiteral("Move up") : QStringLiteral("Nach oben")))
                << labels.join(u'|').toStdString();
            // A popup is a window of its own and would be absent from a render of the session's
            // window, so the image is made from both.
            EXPECT_TRUE(withPopup(*session, menu).save(screenFile(QStringLiteral("project-board-menu-%1-%2.png").arg(theme, locale))));
            // This menu is closed and settled before the column's menu opens, so that the next
            // picture shows one popup.
            menu->close();
            session->settle();

            // A column's menu: collapse, edit, and the moves (the first column cannot move left).
            column->header()->toggleMenu();
            session->settle();
            const QStringList columnEntries = column->header()->menuLabels();
            EXPECT_EQ(columnEntries.size(), 4) << columnEntries.join(u'|').toStdString();
            // The third entry is the move to the left, and a label ending in "(off)" stands for an
            // entry that is disabled. The condition is needed because columnWith may have picked a
            // column that is not the first.
            if (column->inputs().index == 0) EXPECT_TRUE(columnEntries.value(2).endsWith(QStringLiteral("(off)"))) << columnEntries.join(u'|').toStdString();
            // Here the popover is looked up by the button it is anchored to, so the result is this
            // column's menu whatever other popup might be active.
            TlPopover* popover = TlPopover::openFor(column->header()->moreButton());
            ASSERT_NE(popover, nullptr);
            EXPECT_TRUE(withPopup(*session, popover)
                            .save(screenFile(QStringLiteral("project-board-column-menu-%1-%2.png").arg(theme, locale))));
            popover->close();
            session->settle();
        }
    }
}

TEST_F(BoardStandinTest, SearchMatchingNothingShowsTheEmptyState) {
    auto session = start();
    DeskBoard* board = boardOf(*session);
    ASSERT_NE(board, nullptr);
    // The search is set in the query's state, not typed into a field. copyWith changes the search
    // on a copy, so the rest of the query stays as the page set it up.
    session->container().notifier(taskQueryProvider(kBoardProject)).update([](const TaskQuery& q) {
        return q.copyWith([](TaskQueryFields& f) { f.search = QStringLiteral("zzqq nothing like this"); });
    });
    session->settle();
    session->settle();
    // The type of the state view is what tells an empty result from another state; a null view
    // fails the cast as well.
    EXPECT_NE(qobject_cast<TlEmptyState*>(board->stateView()), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-board-no-match.png"))));
}

TEST_F(BoardStandinTest, EveryTabStopOfTheBoardShowsItsFocusMark) {
    auto session = start();
    DeskBoard* board = editableBoard(*session);
    ASSERT_NE(board, nullptr);
    QWidget* window = session->window();
    window->activateWindow();
    // activateWindow is a request that the window system may answer late or not at all. Setting
    // the active window in Qt as well lets keyboard focus work without waiting for that, and focus
    // marks depend on it.
    QApplication::setActiveWindow(window);
    session->settle();
    // The walk starts from the board itself, so the stops it meets first are the board's own.
    board->setFocus(Qt::OtherFocusReason);
    const test::TabWalk walk = test::walkTabStops(window, board);
    // The count guards the next check: a walk that reached nothing would have an empty list of
    // unmarked stops and would pass.
    EXPECT_GT(walk.stops, 5);  // the columns' controls and cards were reached
    EXPECT_TRUE(walk.unmarked.isEmpty()) << walk.unmarked.join(QStringLiteral(", ")).toStdString();
}

TEST_F(BoardStandinTest, DraggingACardToAnotherColumnSendsTheMoveAndTheOrder) {
    auto session = start();
    DeskBoard* board = editableBoard(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    const auto [card, from] = movableCard(board);
    ASSERT_NE(card, nullptr);
    BoardColumnView* to = nullptr;
    // The loop has no break, so the target is the last shown column other than the card's own.
    for (const TaskGroup& g : board->groups())
        if (g->id != from->groupId() && board->column(g->id)) to = board->column(g->id);
    ASSERT_NE(to, nullptr);
    // The id is copied before the drag because the board may replace its cards once the move is
    // made, and the id is still needed to check the event.
    const QString taskId = card->taskId();
    // Events under this number may have been recorded already. Counting them first lets the wait
    // below look for one more, not for any at all.
    const int before = int(test::realtimeEvents(*standin, QStringLiteral("20")).size());

    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(60, 20));
    // From the press at (60, 20) this move is 20 pixels away, and the next one, to (70, 60), is 10
    // across and 40 down. The drag has to be running after the two.
    QTest::mouseMove(card, QPoint(60, 40));
    QTest::mouseMove(card, QPoint(70, 60));
    ASSERT_TRUE(board->isDragging());
    EXPECT_EQ(board->draggedTask(), taskId);
    // Over the top of the other column: the drop line at its first place.
    const QPoint over = board->mapFromGlobal(to->list()->mapToGlobal(QPoint(120, 12)));
    QTest::mouseMove(board, over);
    ASSERT_TRUE(board->dropTarget());
    // The target is a pair of group id and place in that group; place 0 is before the first card.
    EXPECT_EQ(board->dropTarget()->first, to->groupId());
    EXPECT_EQ(board->dropTarget()->second, 0);
    QTest::mouseRelease(board, Qt::LeftButton, {}, over);
    EXPECT_FALSE(board->isDragging());
    settleFor(*session, [&] { return int(test::realtimeEvents(*standin, QStringLiteral("20")).size()) > before; }, 5000);
    const QJsonArray events = test::realtimeEvents(*standin, QStringLiteral("20"));
    // The wait's result is not used, so this assertion is what fails on a timeout. It also
    // guarantees that last() below has an element.
    ASSERT_GT(events.size(), before);
    const QString payload = QString::fromUtf8(QJsonDocument(events.last().toObject()).toJson(QJsonDocument::Compact));
    // The event is searched as compact text, so the check holds wherever in the payload the task's
    // id is placed.
    EXPECT_TRUE(payload.contains(taskId)) << payload.toStdString();
    EXPECT_TRUE(payload.contains(to->groupId()) || payload.contains(QStringLiteral("status"))) << payload.toStdString();
}

TEST_F(BoardStandinTest, RefusedReorderRestoresTheOrderAndKeepsALaterDrop) {
    auto session = start();
    DeskBoard* board = editableBoard(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    // With three tasks, the first, the last and one between them are different tasks, so a move to
    // either end really changes the order.
    BoardColumnView* column = columnWith(board, 3);
    ASSERT_NE(column, nullptr);
    const QString groupId = column->groupId();
    const QStringList before = orderOf(*session, groupId);
    ASSERT_GE(before.size(), 3);
    // The first task waits for an open task of another column.
    QString blocker;
    // The test on the empty blocker makes the first suitable group win, although the loop runs on
    // to the end.
    for (const TaskGroup& g : board->groups())
        if (g->id != groupId && !g->tasks.isEmpty() && blocker.isEmpty()) blocker = g->tasks.first()->id;
    ASSERT_FALSE(blocker.isEmpty());
    const auto api = session->container().read(tasksApiProvider);
    // The dependency has to be stored before the drop, because it is the reason the service
    // refuses the move.
    test::waitFor(api->addDependency(before.at(0), blocker));

    // Looks the task up in the board's present groups at each call, so a drop made after an
    // earlier one passes the current row and not a stale copy. An unknown id gives a default item.
    const auto rowOf = [&](const QString& id) {
        for (const TaskGroup& g : board->groups())
            for (const TaskItem& t : g->tasks)
                if (t->id == id) return t;
        return TaskItem();
    };
    TlNoticeHost* host = TlNoticeHost::of(board);
    ASSERT_NE(host, nullptr);
    // The refusal comes back over the realtime channel, outside what a settle waits for; its notice says so,
    // and a settle after it lets the order come back.
    const auto waitForError = [&] {
        const bool noticed = settleFor(*session, [&] {
            return host->hasNotice() && host->noticeKind() == TlNoticeKind::error;
        }, 10000);
        session->settle();
        return noticed;
    };
    // The blocked task dropped at the end: refused, with a notice, and the order as it was.
    board->drop(rowOf(before.at(0)), groupId, int(before.size()) - 1);
    EXPECT_TRUE(waitForError());
    // The order was seen to have at least three entries, so this equality cannot come from two
    // empty lists.
    EXPECT_EQ(orderOf(*session, groupId), before);
    // The notice has to go before the next drops. Left up, it would satisfy waitForError at once,
    // before the second refusal had arrived.
    host->dismiss();
    session->settle();

    // Two quick drops: the refused one first, then the last task to the top, which stands.
    board->drop(rowOf(before.at(0)), groupId, int(before.size()) - 1);
    // With the order a, b, c, the line above drops a at place 2 and this one drops c at place 0,
    // with no settle between. The refusal of a therefore has to undo that move alone: going back
    // to the saved a, b, c would lose c's move.
    board->drop(rowOf(before.last()), groupId, 0);
    EXPECT_TRUE(waitForError());
    // The second drop's answer comes over the channel too.
    settleFor(*session, [&] { return orderOf(*session, groupId).value(0) == before.last(); }, 5000);
    const QStringList after = orderOf(*session, groupId);
    EXPECT_EQ(after.value(0), before.last()) << after.join(u',').toStdString();
}

TEST_F(BoardStandinTest, DraggingAColumnHeaderSendsTheNewStatusOrder) {
    auto session = start();
    DeskBoard* board = editableBoard(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    ASSERT_GE(board->groups().size(), 2);
    // The ids are copied as strings because the groups change places during the test, and
    // positions 0 and 1 then mean other columns.
    const QString first = board->groups().at(0)->id, second = board->groups().at(1)->id;
    BoardColumnView* from = board->column(first);
    BoardColumnView* onto = board->column(second);
    ASSERT_TRUE(from && onto);
    // Requests from loading the page are dropped here, so the single PUT expected below can come
    // from this drag alone.
    ASSERT_TRUE(standin->clearRequests());

    BoardColumnHeader* header = from->header();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 20));
    // The pointer moves 20 and then 50 pixels across and hardly down, as someone pulling a header
    // sideways would.
    QTest::mouseMove(header, QPoint(60, 22));
    QTest::mouseMove(header, QPoint(90, 24));
    ASSERT_TRUE(board->isDragging());
    const QPoint over = board->mapFromGlobal(onto->mapToGlobal(QPoint(100, 200)));
    QTest::mouseMove(board, over);
    EXPECT_TRUE(onto->columnHover());
    // Nothing moves on screen before the service answers.
    QTest::mouseRelease(board, Qt::LeftButton, {}, over);
    EXPECT_EQ(board->groups().at(0)->id, first);
    settleFor(*session, [&] { return !standin->requests(QStringLiteral("/api/v1/statuses/order"), "PUT").isEmpty(); }, 5000);
    const auto requests = standin->requests(QStringLiteral("/api/v1/statuses/order"), "PUT");
    // One drop has to send one request. The assertion also stops the test before first() is called
    // on an empty list.
    ASSERT_EQ(requests.size(), 1);
    const QJsonArray order = QJsonDocument::fromJson(requests.first().body).object().value(QStringLiteral("status_order")).toArray();
    ASSERT_GE(order.size(), 2);
    // Dragging the first column onto the second swaps them: A, B, C is sent with B, then A in
    // front. Later places are not compared.
    EXPECT_EQ(order.at(0).toString(), second);
    EXPECT_EQ(order.at(1).toString(), first);
    // The request being recorded does not mean that its answer has reached the board, so the new
    // order on screen gets a wait of its own.
    settleFor(*session, [&] { return board->groups().at(0)->id == second; }, 5000);
    EXPECT_EQ(board->groups().at(0)->id, second);
}

TEST_F(BoardStandinTest, KeysMoveAmongCardsAndOpenATask) {
    auto session = start();
    DeskBoard* board = boardOf(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    BoardColumnView* column = columnWith(board, 2);
    ASSERT_NE(column, nullptr);
    const QStringList ids = column->list()->cardIds();
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    column->list()->focusCard(0);
    session->settle();
    // The key goes to whichever widget has the focus, as a real key press would, so the step also
    // depends on focusCard having worked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    auto* focused = qobject_cast<BoardCard*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->taskId(), ids.at(1));
    QTest::keyClick(focused, Qt::Key_Return);
    session->settle();
    auto* page = session->window()->findChild<DeskProjectPage*>();
    ASSERT_NE(page, nullptr);
    // Comparing with an optional makes a page without an open task fail the check, with no need to
    // unwrap the value first.
    EXPECT_EQ(page->inputs().taskId, std::optional<QString>(ids.at(1)));
}

TEST_F(BoardStandinTest, OneAddFieldAtATimeAndAFailedCreationKeepsItsText) {
    auto session = start();
    DeskBoard* board = boardOf(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    ASSERT_GE(board->groups().size(), 2);
    const QString first = board->groups().at(0)->id, second = board->groups().at(1)->id;
    board->startAdding(first);
    session->settle();
    EXPECT_TRUE(board->column(first)->list()->addTask()->isAdding());
    board->startAdding(second);
    session->settle();
    EXPECT_FALSE(board->column(first)->list()->addTask()->isAdding());
    // This pointer is kept while the field closes and opens again, so the later steps rely on the
    // column keeping the same add widget.
    BoardAddTask* add = board->column(second)->list()->addTask();
    ASSERT_TRUE(add->isAdding());
    // A press elsewhere with nothing typed closes the field; with text it stays.
    QTest::mousePress(board->column(first)->header(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(board->column(first)->header(), Qt::LeftButton, {}, QPoint(20, 20));
    session->settle();
    EXPECT_FALSE(board->addingColumn());
    board->startAdding(second);
    session->settle();
    ASSERT_TRUE(add->isAdding());
    // The text is what makes the difference: the press and release that follow are the same as
    // those that closed the empty field.
    add->field()->setText(QStringLiteral("Half typed"));
    QTest::mousePress(board->column(first)->header(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(board->column(first)->header(), Qt::LeftButton, {}, QPoint(20, 20));
    session->settle();
    EXPECT_EQ(board->addingColumn(), std::optional<QString>(second));

    standin->setDown(true);
    add->field()->setText(QStringLiteral("Board task that fails"));
    QTest::keyClick(add->field(), Qt::Key_Return);
    settleFor(*session, [&] { return !add->isSubmitting(); }, 10000);
    EXPECT_FALSE(add->isSubmitting());
    EXPECT_EQ(add->field()->text(), QStringLiteral("Board task that fails"));
    standin->setDown(false);
}


// A change from the service renews the board without taking the keyboard off the focused card: another
// card's change, the card's own, and a full reload.
TEST_F(BoardStandinTest, FocusedCardKeepsTheFocusWhenTheBoardRenews) {
    auto session = start();
    DeskBoard* board = boardOf(*session);
    ASSERT_NE(board, nullptr);
    session->settle();
    BoardColumnView* column = columnWith(board, 3);
    ASSERT_NE(column, nullptr);
    const QStringList ids = column->list()->cardIds();
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    // Place 1 of at least three has a card on either side, so focus slipping to a neighbour would
    // show up as another task id.
    column->list()->focusCard(1);
    session->settle();
    auto* focused = qobject_cast<BoardCard*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->taskId(), ids.at(1));
    // A task of another column changes.
    TaskItem other;
    // Tasks of the focused column are ruled out by their ids. Without a break, the last other
    // group that has tasks supplies the one to rename.
    for (const TaskGroup& g : board->groups())
        if (!g->tasks.isEmpty() && !ids.contains(g->tasks.first()->id)) other = g->tasks.first();
    ASSERT_FALSE(other->id.isEmpty());
    test::waitFor(session->container().notifier(taskListProvider(kBoardProject)).rename(other, QStringLiteral("Renamed elsewhere")));
    session->settle();
    // The focused card is fetched again and compared by task id, because a renewal may put a new
    // widget in place of the old one. What has to last is the focus on the task, not the object.
    auto* after = qobject_cast<BoardCard*>(QApplication::focusWidget());
    ASSERT_NE(after, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(after->taskId(), ids.at(1));
    // And the same card itself changes.
    TaskItem self;
    for (const TaskGroup& g : board->groups())
        for (const TaskItem& t : g->tasks)
            if (t->id == ids.at(1)) self = t;
    // The row was read from the groups after the first rename, so this change starts from the
    // current item. It is the harder case, as the card that has the focus is the one whose data
    // changes.
    test::waitFor(session->container().notifier(taskListProvider(kBoardProject)).rename(self, QStringLiteral("Renamed self")));
    session->settle();
    after = qobject_cast<BoardCard*>(QApplication::focusWidget());
    ASSERT_NE(after, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(after->taskId(), ids.at(1));
    // A full reload.
    test::waitFor(session->container().notifier(taskListProvider(kBoardProject)).refresh());
    session->settle();
    after = qobject_cast<BoardCard*>(QApplication::focusWidget());
    ASSERT_NE(after, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(after->taskId(), ids.at(1));
}

}  // namespace
}  // namespace tallowen
