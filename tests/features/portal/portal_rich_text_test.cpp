// Which portal texts are rich, their lines, and the value written back.
#include "features/portal/data/portal_rich_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tallowen {
namespace {

// The whole tag name counts, in either case and with or without attributes. A closing tag alone is
// enough, while "<bold>", "<header>" and "<pdf>" only begin like known tags and stay plain. A bare
// "<" in a sum does not make a text rich.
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

// Keeps only the characters of each line, in order. Kind, depth and styles are dropped, so the
// tests check those separately.
QStringList textsOf(const QList<DocLine>& lines) {
    QStringList texts;
    for (const DocLine& line : lines) texts.append(line->text.text());
    return texts;
}

TEST(PortalRichTextTest, StoredTextsBecomeLines) {
    // No text and a text of nothing but white space both give an empty list, not one blank line.
    EXPECT_TRUE(portalLines(std::nullopt).isEmpty());
    EXPECT_TRUE(portalLines(QStringLiteral(" \n\t ")).isEmpty());

    // "<line>" is not a portal tag, so the text is read as plain and keeps its brackets. "\r\n" is
    // one break, and the empty line between the two breaks is kept, giving three lines.
    const QList<DocLine> plain = portalLines(QStringLiteral("First <line> & more\r\n\nthird"));
    EXPECT_EQ(textsOf(plain), QStringList({"First <line> & more", "", "third"}));
    for (const DocLine& line : plain) {
        EXPECT_EQ(line->kind, DocBlockKind::paragraph);
        EXPECT_EQ(line->depth, 0);
        EXPECT_FALSE(line->id.isEmpty());
    }
    // Lines need ids of their own even when they come from one text.
    EXPECT_NE(plain[0]->id, plain[1]->id);

    const QList<DocLine> rich = portalLines(QStringLiteral("<p>Hi <b>team</b></p><ul><li>one</li><li>two</li></ul>"));
    // Each list item becomes a line of its own, with its list type held in the line's kind.
    EXPECT_EQ(textsOf(rich), QStringList({"Hi team", "one", "two"}));
    EXPECT_EQ(rich[1]->kind, DocBlockKind::bullet);
    // The bold part is the last style run, because "team" ends the line after the unstyled "Hi ".
    EXPECT_TRUE(rich[0]->text.styles().last().has(DocMark::bold));
}

TEST(PortalRichTextTest, LinesAreWrittenAsPortalHtmlAndPlainText) {
    // Each line becomes a paragraph and its special characters are escaped in the HTML. The plain
    // text keeps them as typed.
    const auto [html, plain] = portalRichValue(portalLines(QStringLiteral("First <line> & more\nsecond")));
    EXPECT_EQ(html, "<p>First &lt;line&gt; &amp; more</p><p>second</p>");
    EXPECT_EQ(plain, "First <line> & more\nsecond");

    // Two neighbouring lists of different types must not be merged into one, and items at depth 0
    // get no indent class.
    const auto [listHtml, listPlain] =
        portalRichValue(portalLines(QStringLiteral("<ol><li>a</li></ol><ul><li>b</li></ul>")));
    ASSERT_TRUE(listHtml.has_value());
    EXPECT_TRUE(listHtml->contains("<ol><li>a</li></ol>")) << listHtml->toStdString();
    EXPECT_TRUE(listHtml->contains("<ul><li>b</li></ul>")) << listHtml->toStdString();
    EXPECT_FALSE(listHtml->contains("ql-indent")) << listHtml->toStdString();
    EXPECT_FALSE(listPlain.isEmpty());

    // Three kinds of blank input: no lines, lines without visible text, and a divider beside a
    // blank line. A divider alone does not count as content, so all of them give no HTML and an
    // empty plain text.
    for (const QList<DocLine>& blank :
         {QList<DocLine>{},
          QList<DocLine>{DocLine({.text = DocRichText(QStringLiteral("  "))}), DocLine(DocLineFields{})},
          QList<DocLine>{DocLine({.kind = DocBlockKind::divider}), DocLine({.text = DocRichText(QStringLiteral(" "))})}}) {
        const auto [noHtml, noPlain] = portalRichValue(blank);
        EXPECT_EQ(noHtml, std::nullopt);
        EXPECT_EQ(noPlain, "");
    }
}

// Stored texts read into lines and written back: each tag of the portal set, a plain text with both line
// breaks, a tag outside the set and attributes. What the lines cannot hold (a span, a font, classes and
// styles) is dropped and its text kept; a link opens in a new tab without the referrer.
TEST(PortalRichTextTest, StoredTextsGoThroughTheLinesAndBack) {
    // Some cases do not come back as stored: b becomes strong, i becomes em, and the code tag
    // inside pre is dropped. A br stays within its paragraph but is a line break in the plain
    // text. Items of both list types get the same bullet there, so a numbered list loses its
    // numbers.
    const struct {
        const char* stored;
        const char* html;
        const char* plain;
    } cases[] = {
        {"one\r\ntwo\nthree", "<p>one</p><p>two</p><p>three</p>", "one\ntwo\nthree"},
        {"<p>a</p><p>b</p>", "<p>a</p><p>b</p>", "a\nb"},
        {"<p>a<br>b</p>", "<p>a<br>b</p>", "a\nb"},
        {"<h1>Big</h1>", "<h1>Big</h1>", "Big"},
        {"<h2>Mid</h2><h3>Small</h3>", "<h2>Mid</h2><h3>Small</h3>", "Mid\nSmall"},
        {"<p><strong>s</strong> <b>b</b></p>", "<p><strong>s</strong> <strong>b</strong></p>", "s b"},
        {"<p><em>e</em> <i>i</i></p>", "<p><em>e</em> <em>i</em></p>", "e i"},
        {"<p><u>u</u> <s>s</s></p>", "<p><u>u</u> <s>s</s></p>", "u s"},
        {"<ul><li>x</li><li>y</li></ul>", "<ul><li>x</li><li>y</li></ul>", "\u2022 x\n\u2022 y"},
        {"<ol><li>x</li></ol>", "<ol><li>x</li></ol>", "\u2022 x"},
        {"<p><a href=\"https://x.test/a\">site</a></p>",
         "<p><a href=\"https://x.test/a\" rel=\"noopener noreferrer\" target=\"_blank\">site</a></p>", "site"},
        {"<blockquote>q</blockquote>", "<blockquote>q</blockquote>", "q"},
        {"<pre><code>a\nb</code></pre>", "<pre>a\nb</pre>", "a\nb"},
        {"<p><code>c</code> <span>s</span></p>", "<p><code>c</code> s</p>", "c s"},
        {"<p>x <font color=\"red\">y</font></p>", "<p>x y</p>", "x y"},
        {"<p class=\"lead\" style=\"color:red\">t</p>", "<p>t</p>", "t"},
        {"<p>1 &lt; 2 &amp; 3</p>", "<p>1 &lt; 2 &amp; 3</p>", "1 < 2 & 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto [html, plain] = portalRichValue(portalLines(QString::fromUtf8(c.stored)));
        // A missing HTML value is compared as "(none)", so it shows up as a plain mismatch and an
        // empty optional is not dereferenced.
        EXPECT_EQ(html.value_or(QStringLiteral("(none)")).toStdString(), std::string(c.html));
        EXPECT_EQ(plain.toStdString(), std::string(c.plain));
    }
}

}  // namespace
}  // namespace tallowen
