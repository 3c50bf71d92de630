// The portal text field: its value after edits, the limit's counter and border; the shown text.
#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "core/theme/tl_theme.h"
#include "features/portal/presentation/desk_rich_text.h"

namespace tallowen {
namespace {

// Edits the field through its QTextEdit, first by replacing the whole text and then by key
// presses, and checks what it reports. An edit reaches onChanged as portal HTML and as plain text;
// the lambdas store both in locals, so an assertion after an edit reads the latest report. Stored
// text goes the other way, into lines that html() writes out again in the portal's own tags. The
// last test covers DeskRichText, which shows a stored text without its marks.
TEST(DeskRichFieldTest, ReportsEveryEditAndCountsAgainstTheLimit) {
    QWidget window;
    new TlTheme(&window);
    // Neither null nor HTML, so the std::nullopt expected at the end can only come from a report.
    std::optional<QString> lastHtml = QStringLiteral("unset");
    QString lastPlain;
    auto* field = new DeskRichField({.initial = QStringLiteral("   "),
                                     .placeholder = QStringLiteral("Write a message"),
                                     .maxLength = 10,
                                     .onChanged = [&](const std::optional<QString>& html, const QString& plain) {
                                         lastHtml = html;
                                         lastPlain = plain;
                                     }},
                                    &window);
    EXPECT_TRUE(field->editor()->toPlainText().isEmpty()) << "a blank start is an empty field";
    EXPECT_EQ(field->counterText(), "0/10");
    field->editor()->setPlainText("one\ntwo");
    // Each line of the text becomes a paragraph of its own.
    EXPECT_EQ(lastHtml, "<p>one</p><p>two</p>");
    EXPECT_EQ(lastPlain, "one\ntwo");
    // Ten characters are exactly the limit and still allowed; the eleventh below is over it. The
    // text isn't cut, so the counter can read "11/10".
    field->editor()->setPlainText("0123456789");
    EXPECT_FALSE(field->isOverLimit());
    EXPECT_FALSE(field->showsErrorBorder());
    field->editor()->setPlainText("0123456789a");
    EXPECT_TRUE(field->isOverLimit());
    EXPECT_TRUE(field->showsErrorBorder());
    EXPECT_EQ(field->counterText(), "11/10");
    field->editor()->clear();
    // An emptied field reports no HTML at all rather than an empty paragraph, while the plain text
    // is an empty string.
    EXPECT_EQ(lastHtml, std::nullopt);
    EXPECT_EQ(lastPlain, "");
}

// The field holds the stored text's kinds and marks, and the keys make more: Return for a list's next item
// (twice to end it), Ctrl+B and Ctrl+I around words, Ctrl+Shift+7 for a numbered list; each edit reports the
// portal HTML.
TEST(DeskRichFieldTest, StartsFromTheStoredLinesAndTypesMarksAndLists) {
    QWidget window;
    auto* theme = new TlTheme(&window);
    theme->setReduceMotion(true);
    std::optional<QString> lastHtml;
    QString lastPlain;
    auto* field = new DeskRichField(
        {.initial = QStringLiteral("<p>Hello <b>team</b></p><ul><li>one</li></ul>"),
         .placeholder = QStringLiteral("Write"),
         .onChanged = [&](const std::optional<QString>& html, const QString& plain) {
             lastHtml = html;
             lastPlain = plain;
         }},
        &window);
    window.resize(600, 400);
    // No layout places the field, so it gets its size by hand.
    field->setGeometry(0, 0, 560, 300);
    window.show();
    // Qt gives a widget keyboard focus only in an active window, which setFocus() below relies on.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(field->editor()->toPlainText(), "Hello team\none");
    EXPECT_EQ(field->lines().size(), 2);
    // The stored <b> comes back as <strong>: the HTML is written anew from the lines, not handed
    // back as it was.
    EXPECT_EQ(field->html(), "<p>Hello <strong>team</strong></p><ul><li>one</li></ul>");
    QTextEdit* editor = field->editor();
    editor->setFocus();
    // Puts the cursor behind "one", inside the list item, so that Return continues the list.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("two"));
    EXPECT_EQ(lastHtml, "<p>Hello <strong>team</strong></p><ul><li>one</li><li>two</li></ul>");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);  // an empty item ends the list
    QTest::keyClicks(editor, QStringLiteral("Ship "));
    // Nothing is selected, so the key switches bold on for the text typed next, and the second
    // press switches it off.
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("now"));
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    // Typed with both marks off, so the space stands between the two elements and belongs to
    // neither.
    QTest::keyClicks(editor, QStringLiteral(" "));
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("please"));
    EXPECT_EQ(lastHtml, "<p>Hello <strong>team</strong></p><ul><li>one</li><li>two</li></ul>"
                        "<p>Ship <strong>now</strong> <em>please</em></p>");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);  // a numbered list
    QTest::keyClicks(editor, QStringLiteral("first"));
    // Only the tail is compared, as the earlier lines were checked above. The item is expected
    // without <em>, although italics were on in the paragraph before it.
    EXPECT_TRUE(lastHtml->endsWith("<ol><li>first</li></ol>")) << lastHtml->toStdString();
    // The plain text drops the marks but keeps the words and the spaces between them.
    EXPECT_TRUE(lastPlain.contains("Ship now please")) << lastPlain.toStdString();

    // A stored text without tags is split at its line breaks, and "\r\n" counts as one break, not
    // two.
    const auto* plain = new DeskRichField({.initial = QStringLiteral("a\r\nb")}, &window);
    EXPECT_EQ(plain->lines().size(), 2);
    EXPECT_EQ(plain->html(), "<p>a</p><p>b</p>");
}

// Paragraphs turn into lines and marks disappear. A text that isn't HTML stays as it is, so the
// "<" in "Two < three" isn't taken for the start of a tag.
TEST(DeskRichFieldTest, RichStoredTextsAreShownAsTheirPlainReading) {
    DeskRichText rich(QStringLiteral("<p>Hello <b>team</b></p><p>Bye</p>"));
    EXPECT_EQ(rich.shownText(), "Hello team\nBye");
    DeskRichText plain(QStringLiteral("Two < three\nlines"));
    EXPECT_EQ(plain.shownText(), "Two < three\nlines");
}

}  // namespace
}  // namespace tallowen
