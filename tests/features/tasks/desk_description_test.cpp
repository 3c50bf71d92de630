// The description section: the placeholder, when a save sends anything and what, the editor's states
// around a save, and the save of a section closed while its editor holds changes.
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/tasks/presentation/panel/desk_description.h"
#include "tests/features/tasks/panel_fixture.h"

namespace tallowen {
namespace {

class DeskDescriptionTest : public test::PanelPieceTest {
protected:
    DeskDescription* section(bool canEdit = true, std::optional<QString> html = QStringLiteral("<p>old</p>")) {
        auto* made = new DeskDescription(*container, TaskKey{"p1", "t1"}, html, QStringLiteral("par"), canEdit,
                                         window.get());
        made->resize(520, 400);
        window->show();
        settle();
        return made;
    }
    static void type(DeskDescription* s, const QString& text) {
        QTextEdit* edit = s->editor()->textEdit();
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    static void clearAll(DeskDescription* s) {
        QTextEdit* edit = s->editor()->textEdit();
        QTextCursor cursor(edit->document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
};

TEST_F(DeskDescriptionTest, BlankDescriptionsShowThePlaceholder) {
    description = "null";
    for (const QString& html : {QString(), QStringLiteral("   "), QStringLiteral("<p></p><p> </p>")}) {
        DeskDescription* editor = section(true, html.isNull() ? std::nullopt : std::optional<QString>(html));
        EXPECT_EQ(editor->view(), nullptr);
        auto* button = qobject_cast<QAbstractButton*>(editor->preview());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->findChild<TlLabel*>()->text(), QStringLiteral("Click to add a description…"));
        button->click();
        EXPECT_TRUE(editor->isEditing());
        delete editor;
        DeskDescription* reader = section(false, html.isNull() ? std::nullopt : std::optional<QString>(html));
        EXPECT_EQ(qobject_cast<QAbstractButton*>(reader->preview()), nullptr);  // nothing to click
        EXPECT_EQ(qobject_cast<TlLabel*>(reader->preview())->text(), QStringLiteral("None"));
        delete reader;
    }
    EXPECT_TRUE(socket->callsOf("setDescription").isEmpty());
}

TEST_F(DeskDescriptionTest, NothingChangedSendsNothing) {
    // Stored in another form than the converter writes: not a change until the user edits.
    description = R"("<p><span>old</span></p>")";
    DeskDescription* s = section(true, QStringLiteral("<p><span>old</span></p>"));
    s->open();
    EXPECT_FALSE(s->isDirty());
    EXPECT_FALSE(s->saveButton()->isEnabled());
    s->save();  // a click outside does the same
    EXPECT_FALSE(s->isEditing());
    s->open();
    QTest::keyClick(s->editor()->textEdit(), Qt::Key_Escape);
    EXPECT_FALSE(s->isEditing());
    delete s;  // closing a section that holds no change sends nothing either
    settle();
    EXPECT_TRUE(socket->callsOf("setDescription").isEmpty());
}

TEST_F(DeskDescriptionTest, ASaveAndTypingDuringIt) {
    DeskDescription* s = section();
    s->open();
    type(s, QStringLiteral(" and new"));
    EXPECT_TRUE(s->saveButton()->isEnabled());
    EXPECT_EQ(s->wordCount()->text(), QStringLiteral("3 words"));
    s->saveButton()->click();
    settle();
    ASSERT_EQ(socket->callsOf("setDescription").size(), 1);
    EXPECT_EQ(socket->last()->args, (QStringList{"t1", "<p>old and new</p>", "par"}));
    EXPECT_TRUE(s->isSaving());
    EXPECT_FALSE(s->saveButton()->isEnabled());
    EXPECT_FALSE(s->cancelButton()->isEnabled());
    s->save();  // a second save while one runs is ignored
    type(s, QStringLiteral("!"));
    socket->last()->succeed();
    settle();
    EXPECT_EQ(socket->callsOf("setDescription").size(), 1);
    EXPECT_TRUE(s->isEditing());  // typed during the save: the editor stays, Save is offered again
    EXPECT_FALSE(s->isSaving());
    EXPECT_TRUE(s->saveButton()->isEnabled());
    s->save();
    settle();
    socket->last()->succeed();
    settle();
    EXPECT_FALSE(s->isEditing());
    ASSERT_NE(s->view(), nullptr);
    EXPECT_EQ(s->view()->lines().first()->text.text(), QStringLiteral("old and new!"));
}

TEST_F(DeskDescriptionTest, ARefusalKeepsTheTextAndAnEmptiedDescriptionSendsNull) {
    DeskDescription* s = section();
    s->open();
    clearAll(s);
    EXPECT_EQ(s->current(), std::nullopt);
    EXPECT_TRUE(s->isDirty());
    s->save();
    settle();
    ASSERT_EQ(socket->callsOf("setDescription").size(), 1);
    EXPECT_EQ(socket->last()->args, (QStringList{"t1", "-", "par"}));  // "-": null
    socket->last()->fail(RequestException(std::nullopt, QStringLiteral("No way")));
    settle();
    EXPECT_TRUE(s->isEditing());
    EXPECT_FALSE(s->isSaving());
    ASSERT_TRUE(s->errorText().has_value());
    EXPECT_FALSE(s->errorText()->isEmpty());
    EXPECT_EQ(s->current(), std::nullopt);  // the text as typed
}

TEST_F(DeskDescriptionTest, ClosingWithChangesSavesOnceAndARefusalKeepsADraft) {
    DeskDescription* s = section();
    s->open();
    type(s, QStringLiteral(" more"));
    delete s;
    settle();
    ASSERT_EQ(socket->callsOf("setDescription").size(), 1);
    EXPECT_EQ(socket->last()->args, (QStringList{"t1", "<p>old more</p>", "par"}));
    // The loaded task shows the change at once (it goes through the task's controller).
    EXPECT_EQ(container->read(taskDetailProvider(TaskDetailKey{"p1", "t1"})).value()->description,
              QStringLiteral("<p>old more</p>"));
    socket->last()->fail(RequestException(std::nullopt, QStringLiteral("Refused")));
    settle();
    EXPECT_EQ(socket->callsOf("setDescription").size(), 1);
    // Opened again in this run: the editor starts with what could not be sent, as a change.
    DeskDescription* again = section();
    again->open();
    EXPECT_EQ(again->current(), QStringLiteral("<p>old more</p>"));
    EXPECT_TRUE(again->isDirty());
}

// "@" lists the people of the task's project; the picked name is kept through a save and a reopen.
TEST_F(DeskDescriptionTest, AtMentionsAProjectMemberThatSurvivesASave) {
    int loads = 0;
    transport->on("GET", "/api/v1/project-comments/project-members/p1", [&loads](const HttpRequest&) {
        ++loads;
        return test::FakeReply::json(200, R"({"done": true, "body": [{"id": "m1", "name": "Ann"},
            {"id": "m2", "name": "Anna Berg"}, {"id": "m3", "name": "Ben"}]})");
    });
    DeskDescription* s = section();
    s->open();
    settle();
    QTextEdit* edit = s->editor()->textEdit();
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    QTest::keyClicks(edit, QStringLiteral(" @an"));
    settle();
    EXPECT_GE(loads, 1);
    const int loaded = loads;
    ASSERT_TRUE(s->editor()->isMenuOpen());
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(s->editor()->isMenuOpen());
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(s->current(), QStringLiteral("<p>old @Anna Berg x</p>"));
    // A second "@" uses the people already loaded.
    QTest::keyClicks(edit, QStringLiteral(" @b"));
    settle();
    EXPECT_TRUE(s->editor()->isMenuOpen());
    EXPECT_EQ(loads, loaded);
    QTest::keyClick(edit, Qt::Key_Escape);  // closes the menu only
    EXPECT_TRUE(s->isEditing());
    for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
    s->save();
    settle();
    ASSERT_EQ(socket->callsOf("setDescription").size(), 1);
    socket->last()->succeed();
    settle();
    EXPECT_FALSE(s->isEditing());
    s->open();
    settle();
    EXPECT_EQ(s->editor()->lines().first()->text.text(), QStringLiteral("old @Anna Berg x"));
}

}  // namespace
}  // namespace tallowen
