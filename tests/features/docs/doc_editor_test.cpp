// The description editor keeps everything it is given: every kind, depth, tick, list id, start number,
// language, mark, link and mention survives a round trip through the editor, and one edited word changes
// one line only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "core/theme/tl_theme.h"
#include "features/docs/presentation/doc_editor.h"

namespace tallowen {
namespace {

QList<DocLine> everyKindOfLine() {
    DocCharStyle bold;
    bold.marks = markBit(DocMark::bold) | markBit(DocMark::italic);
    DocCharStyle code;
    code.marks = markBit(DocMark::code) | markBit(DocMark::strike) | markBit(DocMark::underline);
    DocCharStyle link;
    link.href = QStringLiteral("https://example.com/x");
    DocCharStyle mention;
    mention.mentionId = QStringLiteral("m1");
    mention.mentionKind = DocMentionKind::member;
    QList<DocLine> lines;
    using K = DocBlockKind;
    for (K kind : {K::paragraph, K::heading1, K::heading2, K::heading3, K::bullet, K::numbered, K::check,
                   K::quote, K::callout, K::code}) {
        lines.append(DocLine({.kind = kind, .depth = int(kind) % 3,
                              .text = DocRichText(QStringLiteral("ab cd ") + fieldText(kind),
                                                  QList<DocCharStyle>{bold, bold, {}, code, code, {}} +
                                                      QList<DocCharStyle>(fieldText(kind).size(), link)),
                              .checked = kind == K::check,
                              .listId = kind == K::bullet ? std::optional<QString>("list-1") : std::nullopt,
                              .start = kind == K::numbered ? std::optional<int>(4) : std::nullopt,
                              .language = kind == K::code ? std::optional<QString>("cpp") : std::nullopt}));
    }
    lines.append(DocLine({.kind = K::code, .text = DocRichText(QStringLiteral("make\nmake install"))}));
    lines.append(DocLine({.kind = K::divider}));
    lines.append(DocLine({.text = DocRichText(QStringLiteral("hi \uFFFC"), {{}, {}, {}, mention})}));
    lines.append(DocLine({.kind = K::bullet, .depth = 2}));  // an empty line keeps its place
    // What a newer client wrote, kept on the line to be stored back.
    lines.append(DocLine({.text = DocRichText(QStringLiteral("cells")),
                          .keptBlock = QStringLiteral(R"({"id":"t","type":"table","content":[{"type":"text","text":"cells"}]})")}));
    lines.append(DocLine({.text = DocRichText(QStringLiteral("x")),
                          .keptContent = QStringLiteral(R"([{"type":"text","text":"x"},{"type":"emoji"}])")}));
    return lines;
}

TEST(DocEditorTest, LinesSurviveTheDocument) {
    const QList<DocLine> lines = everyKindOfLine();
    QTextDocument doc;
    writeDocLines(doc, lines);
    EXPECT_EQ(doc.blockCount(), lines.size());
    const QList<DocLine> back = readDocLines(doc);
    ASSERT_EQ(back.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_EQ(back[i], lines[i]) << "line " << i;
}

TEST(DocEditorTest, OneEditedWordChangesOneLine) {
    QWidget window;
    TlTheme theme(&window);
    const QList<DocLine> lines = everyKindOfLine();
    QList<QList<DocLine>> reported;
    auto* editor = new DocEditor({.projectId = "p1", .initialLines = lines,
                                  .onChanged = [&reported](const QList<DocLine>& now) { reported.append(now); }},
                                 &window);
    EXPECT_EQ(editor->lines(), lines);
    // Type a word at the end of the quote line (index 7).
    QTextCursor cursor(editor->textEdit()->document()->findBlockByNumber(7));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->textEdit()->setTextCursor(cursor);
    editor->textEdit()->textCursor().insertText(QStringLiteral(" more"));
    ASSERT_FALSE(reported.isEmpty());
    const QList<DocLine> after = reported.last();
    ASSERT_EQ(after.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 7) continue;
        EXPECT_EQ(after[i], lines[i]) << "line " << i;
    }
    EXPECT_EQ(after[7]->id, lines[7]->id);
    EXPECT_EQ(after[7]->kind, DocBlockKind::quote);
    EXPECT_TRUE(after[7]->text.text().endsWith(QStringLiteral("quote more")));
    EXPECT_EQ(after[7]->text.styles().size(), after[7]->text.text().size());
}

TEST(DocEditorTest, StartsWithOneParagraphAndTurnsListsBack) {
    QWidget window;
    TlTheme theme(&window);
    auto* editor = new DocEditor({.projectId = "p1", .initialLines = QList<DocLine>()}, &window);
    ASSERT_EQ(editor->lines().size(), 1);
    EXPECT_EQ(editor->lines().first()->kind, DocBlockKind::paragraph);
    editor->textEdit()->textCursor().insertText(QStringLiteral("Milk"));
    editor->setBlockKind(DocBlockKind::bullet);
    EXPECT_EQ(editor->lines().first()->kind, DocBlockKind::bullet);
    editor->setBlockKind(DocBlockKind::bullet);  // chosen again: back to a paragraph
    EXPECT_EQ(editor->lines().first()->kind, DocBlockKind::paragraph);
    editor->setBlockKind(DocBlockKind::heading2);
    EXPECT_EQ(editor->lines().first()->kind, DocBlockKind::heading2);
    EXPECT_EQ(editor->lines().first()->text.text(), QStringLiteral("Milk"));

    // A mark on a selection, toggled off again when the whole selection has it.
    QTextCursor select = editor->textEdit()->textCursor();
    select.setPosition(0);
    select.setPosition(2, QTextCursor::KeepAnchor);
    editor->textEdit()->setTextCursor(select);
    editor->toggleMark(DocMark::bold);
    QList<DocCharStyle> styles = editor->lines().first()->text.styles();
    EXPECT_TRUE(styles[0].has(DocMark::bold) && styles[1].has(DocMark::bold));
    EXPECT_FALSE(styles[2].has(DocMark::bold));
    editor->toggleMark(DocMark::bold);
    EXPECT_FALSE(editor->lines().first()->text.styles()[0].has(DocMark::bold));

    // Links: only web and mail addresses are taken.
    EXPECT_FALSE(editor->setLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(editor->lines().first()->text.styles()[0].href);
    EXPECT_TRUE(editor->setLink(QStringLiteral("https://example.com")));
    EXPECT_EQ(editor->lines().first()->text.styles()[0].href, QStringLiteral("https://example.com"));
    editor->clearFormatting();
    EXPECT_FALSE(editor->lines().first()->text.styles()[0].href);
}

TEST(DocEditorTest, ReturnStartsAFreshLine) {
    QWidget window;
    TlTheme theme(&window);
    auto* editor = new DocEditor(
        {.projectId = "p1",
         .initialLines = QList<DocLine>{DocLine({.kind = DocBlockKind::check, .text = DocRichText("a"), .checked = true})}},
        &window);
    QTextCursor cursor = editor->textEdit()->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->textEdit()->setTextCursor(cursor);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor->textEdit(), &enter);
    QList<DocLine> lines = editor->lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]->kind, DocBlockKind::check);
    EXPECT_FALSE(lines[1]->checked);
    EXPECT_NE(lines[1]->id, lines[0]->id);
    // Return on the empty item ends the list.
    QApplication::sendEvent(editor->textEdit(), &enter);
    lines = editor->lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]->kind, DocBlockKind::paragraph);
}

// A line a newer client wrote is not edited: typing, Return, joining with Backspace or Delete, turning it into
// another kind and marks leave it as it came, so a save stores it back unchanged; the caret still moves through
// it and the lines around it take typing.
TEST(DocEditorTest, LinesOfANewerClientStayAsTheyCame) {
    QWidget window;
    TlTheme theme(&window);
    const QList<DocLine> lines{
        DocLine({.id = QStringLiteral("a"), .text = DocRichText(QStringLiteral("before"))}),
        DocLine({.id = QStringLiteral("t"),
                 .text = DocRichText(QStringLiteral("cells")),
                 .keptBlock = QStringLiteral(R"({"id":"t","type":"table","content":[{"type":"text","text":"cells"}]})")}),
        DocLine({.id = QStringLiteral("b"), .text = DocRichText(QStringLiteral("after"))})};
    auto* editor = new DocEditor({.projectId = "p1", .initialLines = lines}, &window);
    QTextEdit* edit = editor->textEdit();
    const auto caretAt = [edit](int block, bool atEnd) {
        QTextCursor cursor(edit->document()->findBlockByNumber(block));
        if (atEnd) cursor.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(cursor);
    };
    const auto press = [edit](Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &event);
    };

    caretAt(1, false);
    EXPECT_TRUE(edit->isReadOnly());
    press(Qt::Key_X, QStringLiteral("x"));
    press(Qt::Key_Return);
    press(Qt::Key_Delete);
    editor->setBlockKind(DocBlockKind::heading2);
    editor->toggleMark(DocMark::bold);
    EXPECT_EQ(editor->lines(), lines);

    // Joining from the neighbours is refused too.
    caretAt(2, false);
    EXPECT_FALSE(edit->isReadOnly());
    press(Qt::Key_Backspace);
    caretAt(0, true);
    press(Qt::Key_Delete);
    EXPECT_EQ(editor->lines(), lines);

    // A selection that reaches into the kept line takes nothing either.
    QTextCursor across(edit->document()->findBlockByNumber(0));
    across.setPosition(edit->document()->findBlockByNumber(1).position() + 2, QTextCursor::KeepAnchor);
    edit->setTextCursor(across);
    EXPECT_TRUE(edit->isReadOnly());
    press(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(editor->lines(), lines);

    // The lines around it are edited as any.
    caretAt(2, true);
    EXPECT_FALSE(edit->isReadOnly());
    press(Qt::Key_S, QStringLiteral("s"));
    const QList<DocLine> after = editor->lines();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[1], lines[1]);
    EXPECT_EQ(after[2]->text.text(), QStringLiteral("afters"));

    // A text its owner made read only stays so wherever the caret goes, and comes back editable.
    editor->setReadOnly(true);
    caretAt(1, false);
    caretAt(0, false);
    EXPECT_TRUE(edit->isReadOnly());
    press(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(editor->lines()[0], lines[0]);
    editor->setReadOnly(false);
    EXPECT_FALSE(edit->isReadOnly());
}

}  // namespace
}  // namespace tallowen
