// The portal text field: its value after edits, the limit's counter and border; the shown text.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "core/theme/tl_theme.h"
#include "features/portal/presentation/desk_rich_text.h"

namespace tallowen {
namespace {

TEST(DeskRichFieldTest, ReportsEveryEditAndCountsAgainstTheLimit) {
    QWidget window;
    new TlTheme(&window);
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
    EXPECT_EQ(lastHtml, "<p>one</p><p>two</p>");
    EXPECT_EQ(lastPlain, "one\ntwo");
    field->editor()->setPlainText("0123456789");
    EXPECT_FALSE(field->isOverLimit());
    EXPECT_FALSE(field->showsErrorBorder());
    field->editor()->setPlainText("0123456789a");
    EXPECT_TRUE(field->isOverLimit());
    EXPECT_TRUE(field->showsErrorBorder());
    EXPECT_EQ(field->counterText(), "11/10");
    field->editor()->clear();
    EXPECT_EQ(lastHtml, std::nullopt);
    EXPECT_EQ(lastPlain, "");
}

TEST(DeskRichFieldTest, StartsFromTheStoredLinesAndKeepsUntouchedMarks) {
    QWidget window;
    new TlTheme(&window);
    std::optional<QString> lastHtml;
    auto* field = new DeskRichField(
        {.initial = QStringLiteral("<p>Hello <b>team</b></p><ul><li>one</li></ul>"),
         .onChanged = [&](const std::optional<QString>& html, const QString&) { lastHtml = html; }},
        &window);
    EXPECT_EQ(field->editor()->toPlainText(), "Hello team\none");
    EXPECT_EQ(field->lines().size(), 2);
    field->editor()->setPlainText("Hello team\none\ntwo");
    EXPECT_EQ(lastHtml, "<p>Hello <strong>team</strong></p><ul><li>one</li></ul><p>two</p>");

    const auto* plain = new DeskRichField({.initial = QStringLiteral("a\r\nb")}, &window);
    EXPECT_EQ(plain->lines().size(), 2);
    EXPECT_EQ(plain->html(), "<p>a</p><p>b</p>");
}

TEST(DeskRichFieldTest, RichStoredTextsAreShownAsTheirPlainReading) {
    DeskRichText rich(QStringLiteral("<p>Hello <b>team</b></p><p>Bye</p>"));
    EXPECT_EQ(rich.shownText(), "Hello team\nBye");
    DeskRichText plain(QStringLiteral("Two < three\nlines"));
    EXPECT_EQ(plain.shownText(), "Two < three\nlines");
}

}  // namespace
}  // namespace tallowen
