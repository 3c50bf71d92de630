// The Home to-do card: six rows and the link, the empty message, a tick that hides its row and a refused
// one that brings it back, and Enter pressed twice adding once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/widgets/tl_check.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/todo/application/todo_controllers.h"
#include "features/todo/presentation/desk_todo_widget.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Builds the service's answer with open items o1, o2 and so on, followed by done items d1, d2 and
// so on. Open ones carry no "done" field at all. With both counts at zero the body is an empty
// array.
QByteArray todoCardReply(int open, int done) {
    QByteArrayList items;
    for (int i = 1; i <= open; ++i) items << R"({"id": "o)" + QByteArray::number(i) + R"(", "name": "Open )" + QByteArray::number(i) + R"("})";
    for (int i = 1; i <= done; ++i) items << R"({"id": "d)" + QByteArray::number(i) + R"(", "name": "Done", "done": true})";
    return R"({"done": true, "body": [)" + items.join(',') + "]}";
}

class DeskTodoWidgetTest : public ::testing::Test {
protected:
    // Called by each test in place of SetUp, because the list has to be scripted before the card
    // loads it. The wait for the "data" face keeps a test from counting rows while the card is
    // still loading.
    void start(int open, int done) {
        transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/todo-list", FakeReply::json(200, todoCardReply(open, done)));
        container = std::make_unique<Container>(test::scriptedScope(transport));
        widget = std::make_unique<DeskTodoWidget>(*container, HomeColumn::side, [this] { ++pageOpened; });
        widget->resize(360, 600);
        widget->show();
        ASSERT_TRUE(test::waitUntil([this] { return widget->states()->face() == QLatin1String("data"); }));
    }
    // Each row has one check box, so the number of boxes stands for the number of rows.
    QList<TlCheck*> boxes() const { return widget->findChildren<TlCheck*>(); }
    QString link() const {
        const QList<TlTextButton*> links = widget->states()->findChildren<TlTextButton*>();
        return links.isEmpty() ? QString() : links.first()->text();
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<DeskTodoWidget> widget;
    int pageOpened = 0;
};

TEST_F(DeskTodoWidgetTest, SixRowsThenTheLink) {
    const struct {
        int open;
        int done;
        int rows;
        // With 7 open and 1 done the link says 1 more, 7 - 6, so done items are not counted.
        // Exactly six leave nothing over and get the plain link, and done items alone give neither
        // rows nor a link.
        QString link;
    } cases[] = {{7, 1, 6, "View all (1 more)"}, {6, 0, 6, "Open my todo list"}, {0, 2, 0, QString()}};
    for (const auto& c : cases) {
        start(c.open, c.done);
        EXPECT_EQ(boxes().size(), c.rows) << c.open;
        EXPECT_EQ(link(), c.link) << c.open;
        if (c.open == 0) EXPECT_FALSE(widget->states()->findChildren<DeskHomeMessage*>().isEmpty());
        // The card was given the container, so it has to go first.
        widget.reset();
        container.reset();
    }
}

TEST_F(DeskTodoWidgetTest, ATickHidesTheRowAndARefusalBringsItBack) {
    start(7, 0);
    // The refusal comes with status 200 and is told only by "done": false in the body, so the card
    // must read the answer and not just the status.
    transport->on("PUT", "/api/v1/todo-list/status/o1", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    widget->complete("o1");
    // Checked without waiting: the row must be gone before the service has answered.
    EXPECT_TRUE(widget->findChild<QWidget*>("todo:o1") == nullptr);
    EXPECT_EQ(boxes().size(), 6);  // the seventh moved up
    ASSERT_TRUE(test::waitUntil([this] { return widget->completing().isEmpty(); }));
    ASSERT_TRUE(test::waitUntil([this] { return widget->findChild<QWidget*>("todo:o1") != nullptr; }));
}

TEST_F(DeskTodoWidgetTest, EnterTwiceAddsOnce) {
    start(1, 0);
    transport->on("POST", "/api/v1/todo-list", FakeReply::json(200, R"({"done": true})"));
    widget->addField()->setText("  Call Ben ");
    QTest::keyClick(widget->addField()->lineEdit(), Qt::Key_Return);
    // Follows the key press with no wait in between, so the first request is still open. This
    // second call must see that and send nothing.
    widget->add();
    ASSERT_TRUE(test::waitUntil([this] { return !widget->isAdding(); }));
    EXPECT_EQ(transport->count("POST", "/api/v1/todo-list"), 1);
    EXPECT_EQ(widget->addField()->text(), QString());
    widget->addField()->setText("   ");
    // Text of spaces alone counts as empty: no adding begins.
    widget->add();
    EXPECT_FALSE(widget->isAdding());
}

}  // namespace
}  // namespace tallowen
