// The board's column sheet over a scripted service: what a save sends (an update, then a move, and no move
// after a failed update or when the position came back), the deletion with and without a replacement, the
// controls a one-column board leaves out, and which boards may edit their columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_field.h"
#include "features/tasks/presentation/widgets/board_column_sheet.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Opens the real column sheet in a window over a scripted transport and judges it by the writes it
// sends. The helper here builds the columns of a small shared board, and the fixture scripts the
// replies, shows the sheet and waits for its categories to load. A test then edits or deletes
// through the sheet, pumps events until the expected writes have gone out, and compares them in
// order. Requests pile up in the transport for the length of a test, so counts and lookups cover
// each sheet opened so far.
TaskGroup boardColumn(const char* id, const char* title, int tasks, const char* category = "c1") {
    QList<TaskItem> items;
    // The tasks are blank because only their number matters: it decides whether a replacement is
    // asked for and appears on the delete button.
    for (int i = 0; i < tasks; ++i) items.append(TaskItem(TaskItemFields{}));
    return TaskGroup({.id = QString::fromLatin1(id), .title = QString::fromLatin1(title),
                      .color = QStringLiteral("#75c997"), .categoryId = QString::fromLatin1(category), .tasks = items});
}

// The middle column can move either way and has tasks to rehome, while the last one is empty and
// can be deleted without a replacement.
const QList<TaskGroup> kBoard = {boardColumn("s1", "To do", 2), boardColumn("s2", "Doing", 3, "c2"),
                                 boardColumn("s3", "Done", 0, "c3")};

class BoardColumnSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/statuses/categories"),
                      FakeReply::json(200, R"({"done": true, "body": [{"id": "c1", "name": "To do"},
                          {"id": "c2", "name": "Doing"}, {"id": "c3", "name": "DONE"}]})"));
        // The flag is read when the request arrives, so a test can set updateFails after SetUp has
        // run.
        transport->on("PUT", QStringLiteral("/api/v1/statuses/s2"), [this](const HttpRequest&) {
            return updateFails ? FakeReply::json(500, R"({"done": false, "message": "Broken"})")
                               : FakeReply::json(200, R"({"done": true, "body": {}})");
        });
        transport->on("PUT", QStringLiteral("/api/v1/statuses/order"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("DELETE", QStringLiteral("/api/v1/statuses/s2"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("DELETE", QStringLiteral("/api/v1/statuses/s3"), FakeReply::json(200, R"({"done": true, "body": {}})"));
        container = std::make_unique<Container>(scriptedScope(transport));
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(800, 900);
        window->QWidget::show();
    }
    // Pending work is finished first. The window goes before the container because the sheets in
    // it were given a reference to that container.
    void TearDown() override {
        settle();
        window.reset();
        container.reset();
    }
    // Events and container updates alternate because either can give the other more to do. Ten
    // rounds are a fixed bound and not a wait for a result; use waitUntil where a reply has to
    // arrive.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    // Meant for the first sheet of a test: findChild gives back a single match, so with a second
    // sheet open it could return the wrong one. It returns only after a category is in use, which
    // needs the scripted category list to have been read.
    BoardColumnSheet* open(const QList<TaskGroup>& columns, std::optional<TaskGroup> column) {
        showBoardColumnSheet(content, *container, columns, QStringLiteral("p1"), std::move(column));
        auto* sheet = window->findChild<BoardColumnSheet*>();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return sheet->categoryInUse().has_value();
        }));
        return sheet;
    }
    // The writes sent, as "METHOD path".
    QStringList writes() const {
        QStringList out;
        // Leaving out the GETs removes the token and category fetches, so the list holds just the
        // changes.
        for (const HttpRequest& r : transport->requests())
            if (r.method != "GET") out << QString::fromLatin1(r.method) + u' ' + r.pathOnly();
        return out;
    }
    // Gives the first match among all requests, so an earlier request with the same method and key
    // hides a later one. A missing key gives an empty string.
    QString query(const QByteArray& method, const QString& key) const {
        for (const HttpRequest& r : transport->requests())
            if (r.method == method)
                for (const auto& [k, v] : r.query)
                    if (k == key) return v;
        return QString();
    }
    bool waitWrites(int count) {
        return waitUntil([&] {
            settle();
            // At least, not exactly, so an unexpected extra write does not turn into a timeout;
            // comparing writes() afterwards reveals it.
            return writes().size() >= count;
        });
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    QWidget* content = nullptr;
    bool updateFails = false;
};

}  // namespace

TEST(BoardColumnRules, CategoryHintsReadTheNameInAnyCase) {
    EXPECT_EQ(columnCategoryHint(QStringLiteral("DONE")), ColumnCategoryHint::done);
    EXPECT_EQ(columnCategoryHint(QStringLiteral("Doing")), ColumnCategoryHint::doing);
    EXPECT_EQ(columnCategoryHint(QStringLiteral("Backlog")), ColumnCategoryHint::todo);
}

TEST_F(BoardColumnSheetTest, SavingUpdatesThenMoves) {
    BoardColumnSheet* sheet = open(kBoard, kBoard.at(1));
    // The label counts from one, while position() counts from zero.
    EXPECT_EQ(sheet->positionLabel()->text(), QStringLiteral("2 of 3"));
    sheet->nameField()->setText(QStringLiteral("In review"));
    // Moving only changes the sheet's own state; nothing is sent until the save.
    sheet->moveRightButton()->click();
    EXPECT_FALSE(sheet->moveRightButton()->isEnabled());  // the right end
    sheet->saveButton()->click();
    ASSERT_TRUE(waitWrites(2));
    EXPECT_EQ(writes(), (QStringList{"PUT /api/v1/statuses/s2", "PUT /api/v1/statuses/order"}));
    const QByteArray order = transport->requests().last().body.value_or(QByteArray());
    // The move sends the whole new order and not just an index: s2 steps over s3, so s1, s2, s3
    // becomes s1, s3, s2.
    EXPECT_TRUE(order.contains(R"(["s1","s3","s2"])")) << order.toStdString();
}

TEST_F(BoardColumnSheetTest, AFailedUpdateSendsNoMoveAndKeepsTheSheet) {
    updateFails = true;
    BoardColumnSheet* sheet = open(kBoard, kBoard.at(1));
    sheet->nameField()->setText(QStringLiteral("In review"));
    // The position is changed as well, so a move would be due if the update had succeeded.
    sheet->moveLeft();
    sheet->save();
    // Waits for the notice rather than the write, because the request is recorded before its
    // failed reply has been handled.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return window->hasNotice();
    }));
    EXPECT_EQ(writes(), QStringList{"PUT /api/v1/statuses/s2"});
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::error);
    EXPECT_FALSE(sheet->isBusy());
    // The chosen position survives the failure, so the user can try again without redoing the
    // edit.
    EXPECT_EQ(sheet->position(), 0);
}

TEST_F(BoardColumnSheetTest, LeftThenRightSendsNoMoveAndAnUnknownCategoryIsReplacedByTheFirst) {
    // The column comes with a category id that is not among the three loaded, while the board
    // still has s2 with its own.
    BoardColumnSheet* sheet = open(kBoard, boardColumn("s2", "Doing", 3, "gone"));
    EXPECT_EQ((*sheet->categoryInUse())->id, QStringLiteral("c1"));
    // From index 1 to 0 and back to 1: the final position is compared with the first one, so the
    // steps in between do not count.
    sheet->moveLeft();
    sheet->moveRight();
    sheet->save();
    ASSERT_TRUE(waitWrites(1));
    // The update is already out at this point. These extra rounds give a wrongly sent move the
    // chance to show up before the list is compared.
    settle();
    EXPECT_EQ(writes(), QStringList{"PUT /api/v1/statuses/s2"});  // the category changed, the position did not
}

TEST_F(BoardColumnSheetTest, DeletesMovingTasksToTheChosenColumnOrWithoutOne) {
    BoardColumnSheet* sheet = open(kBoard, kBoard.at(1));
    // The first click only opens the confirmation; the deletion is sent by the danger button.
    sheet->deleteButton()->click();
    EXPECT_TRUE(sheet->isConfirming());
    // Three columns less the one being deleted leave two choices, and the first is chosen
    // beforehand.
    ASSERT_EQ(sheet->replacementRows().size(), 2);
    EXPECT_EQ(sheet->replacementId(), QStringLiteral("s1"));
    EXPECT_EQ(sheet->dangerButton()->text(), QStringLiteral("Move 3 tasks and delete"));
    // Picks the second row, so the s3 expected below proves that the choice is sent and not the
    // default s1.
    sheet->replacementRows().at(1)->click();
    sheet->dangerButton()->click();
    ASSERT_TRUE(waitWrites(1));
    EXPECT_EQ(query("DELETE", QStringLiteral("replace")), QStringLiteral("s3"));

    settle();
    BoardColumnSheet* empty = nullptr;
    // Not opened through open(), whose lookup could find the earlier sheet. The loop below takes
    // the sheet that is not that one.
    showBoardColumnSheet(content, *container, kBoard, QStringLiteral("p1"), kBoard.at(2));
    for (BoardColumnSheet* s : window->findChildren<BoardColumnSheet*>())
        if (s != sheet) empty = s;
    ASSERT_TRUE(empty);
    empty->setConfirming(true);
    // An empty column has no tasks to move, so it offers no choice and the button names no count.
    EXPECT_TRUE(empty->replacementRows().isEmpty());
    EXPECT_EQ(empty->dangerButton()->text(), QStringLiteral("Delete column"));
    empty->remove();
    // Two, because the first deletion is still among the recorded writes.
    ASSERT_TRUE(waitWrites(2));
    EXPECT_EQ(transport->requests().last().pathOnly(), QStringLiteral("/api/v1/statuses/s3"));
    // The parameter must be present with the text "null", which is different from leaving it out.
    // query() would find the s3 of the first deletion, so the last request is searched directly.
    bool sawNull = false;
    for (const auto& [k, v] : transport->requests().last().query)
        if (k == QStringLiteral("replace")) sawNull = v == QStringLiteral("null");
    EXPECT_TRUE(sawNull);
}

TEST_F(BoardColumnSheetTest, OneColumnHasNoPositionOrDeleteAndABlankNameIsMarked) {
    const QList<TaskGroup> single = {kBoard.at(0)};
    BoardColumnSheet* sheet = open(single, single.at(0));
    // isVisibleTo asks whether the row would show if the sheet did, so the result does not depend
    // on the sheet itself being on screen.
    EXPECT_FALSE(sheet->positionRow()->isVisibleTo(sheet));
    // The button does not exist at all on a one-column board, so callers must check for null
    // before using it.
    EXPECT_FALSE(sheet->deleteButton());
    BoardColumnSheet* create = nullptr;
    // Without a column argument the sheet opens for creating a new one.
    showBoardColumnSheet(content, *container, kBoard, QStringLiteral("p1"));
    for (BoardColumnSheet* s : window->findChildren<BoardColumnSheet*>())
        if (s != sheet) create = s;
    ASSERT_TRUE(create);
    settle();
    // Spaces alone count as no name. Typing them neither disables the button nor marks the field;
    // the error appears only on an attempt to save.
    create->nameField()->setText(QStringLiteral("   "));
    settle();
    EXPECT_TRUE(create->saveButton()->isEnabled());
    EXPECT_TRUE(create->nameField()->errorText().isEmpty());
    create->saveButton()->click();
    settle();
    EXPECT_FALSE(create->isBusy());  // nothing sent
    EXPECT_EQ(create->nameField()->errorText(), QStringLiteral("Please enter a name"));
    // Focus lands on the line edit inside the field, so the user can correct the name at once.
    EXPECT_EQ(QApplication::focusWidget(), create->nameField()->lineEdit());
    EXPECT_TRUE(create->isCreating());
}
