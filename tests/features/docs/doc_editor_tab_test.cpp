// Tab, Shift+Tab and the Ctrl shortcuts of the block editor, offscreen: which lines move a level, what stays,
// that the focus stays in the text, and which shortcuts a description leaves alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "core/theme/tl_theme.h"
#include "features/docs/data/doc_content.h"
#include "features/docs/presentation/doc_editor.h"
#include "tests/features/docs/doc_editor_fixture.h"

namespace tallowen {
namespace {

DocLine line(DocBlockKind kind, int depth, const char* text) {
    return DocLine({.kind = kind, .depth = depth, .text = DocRichText(QString::fromUtf8(text))});
}

class DocEditorTabTest : public test::DocEditorFixture {
protected:
    void open(DocEditorOptions options, const QList<DocLine>& lines, int caretLine) {
        show(std::move(options), lines);
        QTextCursor cursor(editor->textEdit()->document()->findBlockByNumber(caretLine));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor->textEdit()->setTextCursor(cursor);
    }
    QList<int> depths() const {
        QList<int> out;
        for (const DocLine& l : editor->lines()) out << l->depth;
        return out;
    }
};

// Tab nests a list item, with its children, under the item above; Shift+Tab takes it out again.
TEST_F(DocEditorTabTest, TabNestsALineWithItsChildrenAsStoredContent) {
    open({.documentMode = true},
         {line(DocBlockKind::bullet, 0, "a"), line(DocBlockKind::bullet, 0, "b"), line(DocBlockKind::bullet, 1, "c"),
          line(DocBlockKind::paragraph, 0, "p")},
         1);
    key(Qt::Key_Tab);
    EXPECT_EQ(depths(), (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(json(), std::string(
        R"({"version":2,"sections":[{"id":"*","type":"bulletList","items":[{"id":"*","content":[{"type":"text","text":"a"}],)"
        R"("children":[{"id":"*","type":"bulletList","items":[{"id":"*","content":[{"type":"text","text":"b"}],)"
        R"("children":[{"id":"*","type":"bulletList","items":[{"id":"*","content":[{"type":"text","text":"c"}]}]}]}]}]}]},)"
        R"({"id":"*","type":"paragraph","content":[{"type":"text","text":"p"}]}]})"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(depths(), (QList<int>{0, 0, 1, 0}));
    EXPECT_EQ(editor->lines()[1]->text.text(), QStringLiteral("b"));
}

// Where Tab or Shift+Tab cannot move the line nothing changes, and the focus stays in the text.
TEST_F(DocEditorTabTest, TabThatCannotMoveChangesNothingAndKeepsTheFocus) {
    struct Case {
        const char* name;
        QList<DocLine> lines;
        int caret;
        bool out;
    };
    const Case cases[] = {
        {"first line", {line(DocBlockKind::bullet, 0, "a")}, 0, false},
        {"under a paragraph", {line(DocBlockKind::paragraph, 0, "a"), line(DocBlockKind::bullet, 0, "b")}, 1, false},
        {"under a heading", {line(DocBlockKind::heading2, 0, "a"), line(DocBlockKind::bullet, 0, "b")}, 1, false},
        {"already deeper than the line above",
         {line(DocBlockKind::bullet, 0, "a"), line(DocBlockKind::bullet, 1, "b"), line(DocBlockKind::bullet, 1, "c")},
         1, false},
        {"deepest level",
         {line(DocBlockKind::bullet, 0, "0"), line(DocBlockKind::bullet, 1, "1"), line(DocBlockKind::bullet, 2, "2"),
          line(DocBlockKind::bullet, 3, "3"), line(DocBlockKind::bullet, 4, "4"), line(DocBlockKind::bullet, 5, "5"),
          line(DocBlockKind::bullet, 6, "6"), line(DocBlockKind::bullet, 6, "7")},
         7, false},
        {"outdent at level 0", {line(DocBlockKind::bullet, 0, "a")}, 0, true},
    };
    for (const Case& c : cases) {
        open({.documentMode = true}, c.lines, c.caret);
        const QList<DocLine> before = editor->lines();
        if (c.out) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            key(Qt::Key_Tab);
        }
        EXPECT_EQ(editor->lines(), before) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), editor->textEdit()) << c.name;
    }
}

// A field among a form's (the description mode) never holds the keyboard: Tab indents a list line that can
// go deeper and otherwise moves on to the next control, Shift+Tab outdents a nested line and otherwise goes
// back, and Ctrl+Tab always moves on.
TEST_F(DocEditorTabTest, InAFieldTabLeavesUnlessItIndentsAListLine) {
    const QList<DocLine> lines{line(DocBlockKind::paragraph, 0, "p"), line(DocBlockKind::bullet, 0, "a"),
                               line(DocBlockKind::bullet, 0, "b")};
    const struct {
        const char* name;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool leaves;
        QList<int> depths;
    } cases[] = {
        {"a paragraph", 0, Qt::Key_Tab, Qt::NoModifier, true, {0, 0, 0}},
        {"a list line that nests", 2, Qt::Key_Tab, Qt::NoModifier, false, {0, 0, 1}},
        {"the first list line, which cannot nest", 1, Qt::Key_Tab, Qt::NoModifier, true, {0, 0, 0}},
        {"Shift+Tab at level 0", 2, Qt::Key_Backtab, Qt::ShiftModifier, true, {0, 0, 0}},
        {"Ctrl+Tab in a list line", 2, Qt::Key_Tab, Qt::ControlModifier, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open({}, lines, c.caret);
        auto* after = new QLineEdit(window.get());
        after->setGeometry(20, 440, 200, 30);
        after->show();
        editor->textEdit()->setFocus();
        QApplication::processEvents();
        key(c.key, c.mods);
        EXPECT_EQ(QApplication::focusWidget() != editor->textEdit(), c.leaves);
        EXPECT_EQ(depths(), c.depths);
    }
}

// With the block menu open Tab picks its highlighted kind instead of indenting.
TEST_F(DocEditorTabTest, TabPicksFromAnOpenMenu) {
    open({.documentMode = true}, {line(DocBlockKind::bullet, 0, "a"), line(DocBlockKind::paragraph, 0, "")}, 1);
    QTest::keyClicks(editor->textEdit(), QStringLiteral("/head"));
    ASSERT_TRUE(editor->isMenuOpen());
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_EQ(editor->lines()[1]->kind, DocBlockKind::heading2);
    EXPECT_EQ(editor->lines()[1]->text.text(), QString());
    EXPECT_EQ(depths(), (QList<int>{0, 0}));
}

// In code Tab types two spaces over the selection; Shift+Tab takes the code line out a level.
TEST_F(DocEditorTabTest, TabInCodeTypesSpacesAndShiftTabOutdents) {
    open({.documentMode = true}, {line(DocBlockKind::bullet, 0, "a"), line(DocBlockKind::code, 1, "xyz")}, 1);
    QTextCursor cursor = editor->textEdit()->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    editor->textEdit()->setTextCursor(cursor);
    key(Qt::Key_Tab);
    EXPECT_EQ(editor->lines()[1]->text.text(), QStringLiteral("  z"));
    EXPECT_EQ(editor->lines()[1]->depth, 1);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(depths(), (QList<int>{0, 0}));
    EXPECT_EQ(editor->lines()[1]->text.text(), QStringLiteral("  z"));
}

// Enter on an empty nested item takes its own children out with it.
TEST_F(DocEditorTabTest, EnterOnAnEmptyNestedItemOutdentsItsChildrenToo) {
    open({}, {line(DocBlockKind::bullet, 0, "a"), line(DocBlockKind::bullet, 1, ""), line(DocBlockKind::bullet, 2, "c")},
         1);
    key(Qt::Key_Return);
    EXPECT_EQ(depths(), (QList<int>{0, 0, 1}));
}

// The Ctrl shortcuts per mode: what each does to the selected word "word" of a paragraph, or to its line.
TEST_F(DocEditorTabTest, ShortcutsPerMode) {
    struct Case {
        bool documentMode;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        DocBlockKind lineKind;  // of the line before the key
        int marks;              // of the word after it
        DocBlockKind kind;      // of the line after it
    };
    const auto bold = markBit(DocMark::bold);
    const auto code = markBit(DocMark::code);
    const auto strike = markBit(DocMark::strike);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {true, Qt::Key_B, ctrl, DocBlockKind::paragraph, bold, DocBlockKind::paragraph},
        {false, Qt::Key_B, ctrl, DocBlockKind::paragraph, bold, DocBlockKind::paragraph},
        {true, Qt::Key_E, ctrl, DocBlockKind::paragraph, code, DocBlockKind::paragraph},
        {false, Qt::Key_E, ctrl, DocBlockKind::paragraph, 0, DocBlockKind::paragraph},  // no inline code there
        {true, Qt::Key_S, ctrlShift, DocBlockKind::paragraph, strike, DocBlockKind::paragraph},
        {false, Qt::Key_S, ctrlShift, DocBlockKind::paragraph, strike, DocBlockKind::paragraph},
        {true, Qt::Key_B, ctrl, DocBlockKind::code, 0, DocBlockKind::code},  // code stays plain
        {false, Qt::Key_8, ctrlShift, DocBlockKind::paragraph, 0, DocBlockKind::bullet},
        {false, Qt::Key_7, ctrlShift, DocBlockKind::paragraph, 0, DocBlockKind::numbered},
        {true, Qt::Key_8, ctrlShift, DocBlockKind::bullet, 0, DocBlockKind::paragraph},
    };
    for (const Case& c : cases) {
        open({.documentMode = c.documentMode}, {line(c.lineKind, 0, "word")}, 0);
        QTextCursor all = editor->textEdit()->textCursor();
        all.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        editor->textEdit()->setTextCursor(all);
        key(c.key, c.mods);
        const DocLine after = editor->lines()[0];
        const std::string name = std::to_string(int(c.key)) + (c.documentMode ? " document" : " description");
        EXPECT_EQ(after->kind, c.kind) << name;
        EXPECT_EQ(after->text.text(), QStringLiteral("word")) << name;
        EXPECT_EQ(after->text.styles().value(0).marks, c.marks) << name;
    }
}

}  // namespace
}  // namespace tallowen
