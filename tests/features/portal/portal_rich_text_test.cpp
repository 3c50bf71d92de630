// Which portal texts are rich, their lines, the value written back, and the lines after typing.
#include "features/portal/data/portal_rich_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tallowen {
namespace {

TEST(PortalRichTextTest, RichOnlyWithATagOfThePortalSet) {
    const std::pair<const char*, bool> cases[] = {
        {"Hello <b>there</b>", true},
        {"line one<BR/>line two", true},
        {"<P class=\"x\">para</P>", true},
        {"<h3>Title</h3>", true},
        {"</span>", true},
        {"<a href='https://x.test'>link</a>", true},
        {"2 < 3 and 5 > 4", false},
        {"<div>block</div>", false},
        {"<bold> <header> <pdf>", false},
        {"plain\ntext", false},
        {"", false},
    };
    for (const auto& [text, rich] : cases) EXPECT_EQ(isPortalRichHtml(text), rich) << text;
}

QStringList textsOf(const QList<DocLine>& lines) {
    QStringList texts;
    for (const DocLine& line : lines) texts.append(line->text.text());
    return texts;
}

TEST(PortalRichTextTest, StoredTextsBecomeLines) {
    EXPECT_TRUE(portalLines(std::nullopt).isEmpty());
    EXPECT_TRUE(portalLines(QStringLiteral(" \n\t ")).isEmpty());

    const QList<DocLine> plain = portalLines(QStringLiteral("First <line> & more\r\n\nthird"));
    EXPECT_EQ(textsOf(plain), QStringList({"First <line> & more", "", "third"}));
    for (const DocLine& line : plain) {
        EXPECT_EQ(line->kind, DocBlockKind::paragraph);
        EXPECT_EQ(line->depth, 0);
        EXPECT_FALSE(line->id.isEmpty());
    }
    EXPECT_NE(plain[0]->id, plain[1]->id);

    const QList<DocLine> rich = portalLines(QStringLiteral("<p>Hi <b>team</b></p><ul><li>one</li><li>two</li></ul>"));
    EXPECT_EQ(textsOf(rich), QStringList({"Hi team", "one", "two"}));
    EXPECT_EQ(rich[1]->kind, DocBlockKind::bullet);
    EXPECT_TRUE(rich[0]->text.styles().last().has(DocMark::bold));
}

TEST(PortalRichTextTest, LinesAreWrittenAsPortalHtmlAndPlainText) {
    const auto [html, plain] = portalRichValue(portalLines(QStringLiteral("First <line> & more\nsecond")));
    EXPECT_EQ(html, "<p>First &lt;line&gt; &amp; more</p><p>second</p>");
    EXPECT_EQ(plain, "First <line> & more\nsecond");

    const auto [listHtml, listPlain] =
        portalRichValue(portalLines(QStringLiteral("<ol><li>a</li></ol><ul><li>b</li></ul>")));
    ASSERT_TRUE(listHtml.has_value());
    EXPECT_TRUE(listHtml->contains("<ol><li>a</li></ol>")) << listHtml->toStdString();
    EXPECT_TRUE(listHtml->contains("<ul><li>b</li></ul>")) << listHtml->toStdString();
    EXPECT_FALSE(listHtml->contains("ql-indent")) << listHtml->toStdString();
    EXPECT_FALSE(listPlain.isEmpty());

    for (const QList<DocLine>& blank :
         {QList<DocLine>{},
          QList<DocLine>{DocLine({.text = DocRichText(QStringLiteral("  "))}), DocLine(DocLineFields{})},
          QList<DocLine>{DocLine({.kind = DocBlockKind::divider}), DocLine({.text = DocRichText(QStringLiteral(" "))})}}) {
        const auto [noHtml, noPlain] = portalRichValue(blank);
        EXPECT_EQ(noHtml, std::nullopt);
        EXPECT_EQ(noPlain, "");
    }
}

TEST(PortalRichTextTest, TypingKeepsTheUntouchedBlocks) {
    const QList<DocLine> before =
        portalLines(QStringLiteral("<h2>Plan</h2><p>middle</p><pre><code>a\nb</code></pre><ul><li><b>end</b></li></ul>"));
    ASSERT_EQ(portalEditorText(before), "Plan\nmiddle\na\nb\nend");

    // A changed middle line and an inserted one become paragraphs; the heading, the code block and the
    // bulleted item keep their kind and marks.
    const QList<DocLine> after = portalTypedLines(before, QStringLiteral("Plan\nmiddle!\nnew\na\nb\nend"));
    EXPECT_EQ(textsOf(after), QStringList({"Plan", "middle!", "new", "a\nb", "end"}));
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(after[2]->kind, DocBlockKind::paragraph);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_EQ(after[4], before[3]);

    EXPECT_EQ(portalTypedLines(before, portalEditorText(before)), before);
    EXPECT_EQ(textsOf(portalTypedLines(before, QStringLiteral("Plan\nend"))), QStringList({"Plan", "end"}));
    const QList<DocLine> cleared = portalTypedLines(before, QString());
    EXPECT_EQ(portalRichValue(cleared).first, std::nullopt);
    // Typing the same text twice does not let the kept start and end overlap.
    const QList<DocLine> twice = portalLines(QStringLiteral("x\nx"));
    EXPECT_EQ(textsOf(portalTypedLines(twice, QStringLiteral("x"))), QStringList({"x"}));
}

}  // namespace
}  // namespace tallowen
