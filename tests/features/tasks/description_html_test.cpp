// The description converter both ways: the service's HTML read into lines and written back, as one table of
// round trips, hostile input among them; the portal flavour; and input that must merely not break it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdlib>

#include "core/utils/deferred_library.h"
#include "features/tasks/data/description_html.h"
#include "tests/support/wait_scale.h"

using namespace tallowen;

namespace {
namespace description_html_cases {

// "kind@depth[x]: text", the styled runs of the text in braces: {b,i,u,s,c,->href}text.
QString describeRich(const DocRichText& rich) {
    QString out;
    const QString& text = rich.text();
    qsizetype start = 0;
    while (start < text.size()) {
        const DocCharStyle style = rich.styles().value(start);
        qsizetype end = start + 1;
        while (end < text.size() && rich.styles().value(end) == style) ++end;
        QStringList marks;
        if (style.has(DocMark::bold)) marks << QStringLiteral("b");
        if (style.has(DocMark::italic)) marks << QStringLiteral("i");
        if (style.has(DocMark::underline)) marks << QStringLiteral("u");
        if (style.has(DocMark::strike)) marks << QStringLiteral("s");
        if (style.has(DocMark::code)) marks << QStringLiteral("c");
        if (style.href) marks << QStringLiteral("->") + *style.href;
        if (!marks.isEmpty()) out += u'{' + marks.join(u',') + u'}';
        out += text.mid(start, end - start);
        start = end;
    }
    return out;
}

QString describe(const QList<DocLine>& lines) {
    QStringList out;
    for (const DocLine& line : lines) {
        out << fieldText(line->kind) + u'@' + QString::number(line->depth) + (line->checked ? QStringLiteral("[x]") : QString()) +
                   QStringLiteral(": ") + describeRich(line->text);
    }
    return out.join(QStringLiteral(" | "));
}

struct RoundTrip {
    const char* name;
    const char* html;
    const char* lines;   // describe() of the lines read
    const char* written; // fromLines of them; nullptr for none
};

const RoundTrip kRoundTrips[] = {
    {"blank", "  \n ", "", nullptr},
    {"two empty paragraphs", "<p></p><p> </p>", "", nullptr},
    {"a paragraph of a br only", "<p><br></p>", "", nullptr},
    {"loose text with mark-up", "hello <b>world</b>", "paragraph@0: hello {b}world",
     "<p>hello <strong>world</strong></p>"},
    {"text between paragraphs", "<p>a</p>mid<p>b</p>", "paragraph@0: a | paragraph@0: mid | paragraph@0: b",
     "<p>a</p><p>mid</p><p>b</p>"},
    {"unchecked item with indent", "<ol><li data-list=\"unchecked\" class=\"ql-indent-1\">x</li></ol>", "check@1: x",
     "<ol><li data-list=\"unchecked\" class=\"ql-indent-1\">x</li></ol>"},
    {"checked, ordered and unknown kinds", "<ol><li data-list=\"checked\">a</li><li data-list=\"ordered\">b</li><li data-list=\"odd\">c</li></ol>",
     "check@0[x]: a | numbered@0: b | numbered@0: c",
     "<ol><li data-list=\"checked\">a</li><li data-list=\"ordered\">b</li><li data-list=\"ordered\">c</li></ol>"},
    {"nested bullet list", "<ul><li>a<ul><li>b</li></ul></li></ul>", "bullet@0: a | bullet@1: b",
     "<ol><li data-list=\"bullet\">a</li><li data-list=\"bullet\" class=\"ql-indent-1\">b</li></ol>"},
    {"item holding one paragraph", "<ol><li><p>x <em>y</em></p></li></ol>", "numbered@0: x {i}y",
     "<ol><li data-list=\"ordered\">x <em>y</em></li></ol>"},
    {"pre with a trailing line feed", "<pre>if (a &lt; b)\n  go();\n</pre>", "code@0: if (a < b)\n  go();",
     "<pre>if (a &lt; b)\n  go();</pre>"},
    {"quote of two paragraphs", "<blockquote><p>a</p><p>b</p></blockquote>", "quote@0: a | quote@0: b",
     "<blockquote>a</blockquote><blockquote>b</blockquote>"},
    {"heading inside a quote stays a heading", "<blockquote><h2>t</h2>q</blockquote>", "heading2@0: t | quote@0: q",
     "<h2>t</h2><blockquote>q</blockquote>"},
    {"table cells without blocks", "<table><tr><td>a</td>\n<td>b<img src=\"x.png\"></td></tr></table>", "paragraph@0: a b",
     "<p>a b</p>"},
    {"containers flatten", "<div><p>a</p><section><h3 class=\"ql-indent-2\">b</h3></section></div>",
     "paragraph@0: a | heading3@2: b", "<p>a</p><h3 class=\"ql-indent-2\">b</h3>"},
    {"h4 to h6 read as level 3", "<h4>x</h4><h6>y</h6>", "heading3@0: x | heading3@0: y", "<h3>x</h3><h3>y</h3>"},
    {"bold and italic inside a link", "<p><a href=\"https://x.example\"><strong><em>t</em></strong></a></p>",
     "paragraph@0: {b,i,->https://x.example}t",
     "<p><a href=\"https://x.example\" rel=\"noopener noreferrer\" target=\"_blank\"><strong><em>t</em></strong></a></p>"},
    {"every mark", "<p><u>u</u><s>s</s><del>d</del><code>c</code></p>", "paragraph@0: {u}u{s}sd{c}c",
     "<p><u>u</u><s>sd</s><code>c</code></p>"},
    {"typed entity keeps its ampersand", "<p>&amp;lt; &quot;q&quot;</p>", "paragraph@0: &lt; \"q\"",
     "<p>&amp;lt; &quot;q&quot;</p>"},
    {"empty paragraph among others", "<p>a</p><p><br></p>", "paragraph@0: a | paragraph@0: ", "<p>a</p><p><br></p>"},
    {"line breaks: br kept, source breaks folded", "<p>a<br>b\r\n\nc  </p>", "paragraph@0: a\nb c",
     "<p>a<br>b c</p>"},
    {"a divider alone", "<hr>", "divider@0: ", "<hr>"},
    {"kept link schemes", "<p><a href=\"mailto:a@b.example\">m</a> <a href=\"tallowen://t/1\">t</a> <a href=\"HTTP://x\">h</a></p>",
     "paragraph@0: {->mailto:a@b.example}m {->tallowen://t/1}t {->HTTP://x}h",
     "<p><a href=\"mailto:a@b.example\" rel=\"noopener noreferrer\" target=\"_blank\">m</a> "
     "<a href=\"tallowen://t/1\" rel=\"noopener noreferrer\" target=\"_blank\">t</a> "
     "<a href=\"HTTP://x\" rel=\"noopener noreferrer\" target=\"_blank\">h</a></p>"},
    // Hostile input.
    // Loose elements make a paragraph of their own, here an empty one.
    {"script and style dropped", "<script>alert(1)</script><style>p{}</style><p>x<script>y</script></p>",
     "paragraph@0:  | paragraph@0: x", "<p><br></p><p>x</p>"},
    {"event attributes are not carried", "<p onclick=\"evil()\">x<img src=x onerror=alert(1)></p>", "paragraph@0: x",
     "<p>x</p>"},
    {"javascript link becomes plain text", "<a href=\"javascript:alert(1)\">click</a>", "paragraph@0: click",
     "<p>click</p>"},
    {"disguised javascript link", "<a href=\" JaVa&#9;Script:alert(1)\">c</a>", "paragraph@0: c", "<p>c</p>"},
    {"data and relative links become plain text", "<a href=\"data:text/html,x\">d</a><a href=\"/docs\">r</a>",
     "paragraph@0: dr", "<p>dr</p>"},
    {"an unsafe inner link drops the outer one too", "<a href=\"https://ok\">a<a href=\"vbscript:x\">b</a></a>",
     "paragraph@0: {->https://ok}ab",  // nested anchors: the parser closes the first before the second
     nullptr},
    {"unclosed tags", "<p><b>bold<i>both", "paragraph@0: {b}bold{b,i}both",
     "<p><strong>bold</strong><strong><em>both</em></strong></p>"},
    {"markup in text is escaped on the way out", "<p>&lt;script&gt;x&lt;/script&gt;</p>", "paragraph@0: <script>x</script>",
     "<p>&lt;script&gt;x&lt;/script&gt;</p>"},
    {"iframe content is only text", "<iframe src=\"https://evil\"><b>x</b></iframe>", "paragraph@0: <b>x</b>",
     "<p>&lt;b&gt;x&lt;/b&gt;</p>"},
};

}  // namespace description_html_cases
}  // namespace

TEST(DescriptionHtmlTest, RoundTripsTheServicesHtml) {
    using namespace description_html_cases;
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const QList<DocLine> lines = DescriptionHtml::toLines(QString::fromUtf8(c.html));
        EXPECT_EQ(describe(lines).toStdString(), std::string(c.lines));
        const std::optional<QString> written = DescriptionHtml::fromLines(lines);
        if (!c.written) {
            if (lines.isEmpty()) {
                EXPECT_FALSE(written.has_value());
            }
            continue;
        }
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->toStdString(), std::string(c.written));
        // What we write reads back as the same lines.
        EXPECT_EQ(describe(DescriptionHtml::toLines(written)), describe(lines));
    }
}

TEST(DescriptionHtmlTest, LinesGetFreshIdsAndNothingElse) {
    const QList<DocLine> lines = DescriptionHtml::toLines(QStringLiteral("<p>a</p><p>b</p>"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[0]->id, lines[1]->id);
    EXPECT_EQ(lines[0]->id.size(), 36);
    EXPECT_FALSE(lines[0]->listId || lines[0]->start || lines[0]->language);
    EXPECT_FALSE(DescriptionHtml::toLines(std::nullopt).size());
}

TEST(DescriptionHtmlTest, WritesDepthsAndLinksOfTheEditorsLines) {
    using namespace description_html_cases;
    const auto line = [](DocBlockKind kind, int depth, DocRichText text) {
        return DocLine({.kind = kind, .depth = depth, .text = std::move(text)});
    };
    // Depth 12 writes its full class but reads back at one digit.
    const QList<DocLine> deep{line(DocBlockKind::paragraph, 12, DocRichText(QStringLiteral("x")))};
    const QString html = *DescriptionHtml::fromLines(deep);
    EXPECT_EQ(html, QStringLiteral("<p class=\"ql-indent-12\">x</p>"));
    EXPECT_EQ(describe(DescriptionHtml::toLines(html)), QStringLiteral("paragraph@1: x"));

    // A link the editor holds is written only when its scheme is kept; its address is escaped.
    DocCharStyle bad;
    bad.href = QStringLiteral("javascript:alert(1)");
    DocCharStyle good;
    good.href = QStringLiteral("https://x.example/?a=1&b=\"2\"");
    good.marks = markBit(DocMark::bold);
    const QList<DocLine> linked{line(DocBlockKind::callout, 3,
                                     DocRichText(QStringLiteral("ab"), {bad, good}))};
    EXPECT_EQ(*DescriptionHtml::fromLines(linked),
              QStringLiteral("<blockquote>a<a href=\"https://x.example/?a=1&amp;b=&quot;2&quot;\" rel=\"noopener "
                             "noreferrer\" target=\"_blank\"><strong>b</strong></a></blockquote>"));

    // A mention character is written as itself, without its marks.
    DocCharStyle mention;
    mention.mentionId = QStringLiteral("m1");
    mention.mentionKind = DocMentionKind::member;
    mention.marks = markBit(DocMark::bold);
    const QList<DocLine> mentioned{line(DocBlockKind::paragraph, 0, DocRichText(QString(QChar(0xFFFC)), {mention}))};
    EXPECT_EQ(*DescriptionHtml::fromLines(mentioned), QStringLiteral("<p>") + QChar(0xFFFC) + QStringLiteral("</p>"));
}

TEST(DescriptionHtmlTest, PortalFlavourWritesPlainLists) {
    const auto line = [](DocBlockKind kind, int depth, const char* text, bool checked = false) {
        return DocLine({.kind = kind, .depth = depth, .text = DocRichText(QString::fromUtf8(text)), .checked = checked});
    };
    const QList<DocLine> lines{line(DocBlockKind::heading1, 2, "H"),     line(DocBlockKind::numbered, 0, "1"),
                               line(DocBlockKind::numbered, 1, "2"),     line(DocBlockKind::bullet, 0, "b"),
                               line(DocBlockKind::check, 2, "c", true),  line(DocBlockKind::divider, 0, ""),
                               line(DocBlockKind::paragraph, 3, "p")};
    EXPECT_EQ(*DescriptionHtml::fromLines(lines, true),
              QStringLiteral("<h1>H</h1><ol><li>1</li><li>2</li></ol><ul><li>b</li><li>c</li></ul><p>p</p>"));
    EXPECT_EQ(*DescriptionHtml::fromLines(lines),
              QStringLiteral("<h1 class=\"ql-indent-2\">H</h1><ol><li data-list=\"ordered\">1</li><li data-list=\"ordered\" "
                             "class=\"ql-indent-1\">2</li><li data-list=\"bullet\">b</li><li data-list=\"checked\" "
                             "class=\"ql-indent-2\">c</li></ol><hr><p class=\"ql-indent-3\">p</p>"));
    // A divider alone: "<hr>", and an empty text in the portal; blank paragraphs: no description.
    const QList<DocLine> divider{line(DocBlockKind::divider, 0, "")};
    EXPECT_EQ(*DescriptionHtml::fromLines(divider), QStringLiteral("<hr>"));
    EXPECT_EQ(*DescriptionHtml::fromLines(divider, true), QString());
    EXPECT_FALSE(DescriptionHtml::fromLines({line(DocBlockKind::paragraph, 0, "  "), line(DocBlockKind::quote, 0, "")}));
}

TEST(DescriptionHtmlTest, SurvivesDeepNestingAndBrokenInput) {
    const QString divs = QStringLiteral("<div>").repeated(20000) + QStringLiteral("deep") + QStringLiteral("</div>").repeated(3);
    const QList<DocLine> fromDivs = DescriptionHtml::toLines(divs);
    ASSERT_EQ(fromDivs.size(), 1);
    EXPECT_EQ(fromDivs[0]->text.text(), QStringLiteral("deep"));

    const QString quotes = QStringLiteral("<blockquote><ul><li>").repeated(5000) + QStringLiteral("q");
    EXPECT_FALSE(DescriptionHtml::toLines(quotes).isEmpty());
    const QString marks = QStringLiteral("<span><a href=\"https://x\"><b>").repeated(20000) + QStringLiteral("m");
    const QList<DocLine> fromMarks = DescriptionHtml::toLines(marks);
    ASSERT_EQ(fromMarks.size(), 1);
    EXPECT_TRUE(fromMarks[0]->text.text().endsWith(u'm'));

    for (const char* broken : {"<", "</p>", "<p", "<<>>", "<ol><li", "<pre>", "&#0;&#xD800;", "<a href=", "\xff\xfe<p>x"}) {
        const QList<DocLine> lines = DescriptionHtml::toLines(QString::fromUtf8(broken));
        for (const DocLine& line : lines) EXPECT_EQ(line->text.text().size(), line->text.styles().size()) << broken;
        (void)DescriptionHtml::fromLines(lines);
    }
}

// Closing tags that close nothing must not reopen the nesting budget: these took the parser many seconds
// (quadratic in their length, 18 s in an optimised build) on the interface thread. With the budget they
// read in a fraction of a second; the limit leaves room for sanitizers on a busy machine.
TEST(DescriptionHtmlTest, StrayClosingTagsKeepTheParserLinear) {
    using namespace description_html_cases;
    struct Hostile {
        const char* name;
        QString html;
    };
    const Hostile cases[] = {
        {"span with a stray end tag", QStringLiteral("<span></x>").repeated(20000) + QStringLiteral("tail")},
        {"marks with stray end tags", QStringLiteral("<i><b></x></y>").repeated(10000) + QStringLiteral("tail")},
    };
    for (const Hostile& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const QList<DocLine> lines = DescriptionHtml::toLines(c.html);
        EXPECT_LT(timer.elapsed(), test::scaledMs(8000)) << c.name;
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_EQ(lines[0]->text.text(), QStringLiteral("tail")) << c.name;
    }
    // Past the nesting budget, closing tags of the kept elements still close them: later text is read
    // with its own marks, not as if nested in hundreds of bold elements.
    const QString nested = QStringLiteral("<b>").repeated(300) + QStringLiteral("x") + QStringLiteral("</b>").repeated(300) +
                           QStringLiteral("<i>y</i>");
    EXPECT_EQ(describe(DescriptionHtml::toLines(nested)), QStringLiteral("paragraph@0: {b}x{i}y"));
}

// Beyond a bound on elements in all, the rest of a description is read as plain text: nothing is lost.
TEST(DescriptionHtmlTest, ElementsBeyondTheBoundAreReadAsText) {
    const QList<DocLine> lines = DescriptionHtml::toLines(QStringLiteral("<i>a</i>").repeated(30000));
    ASSERT_EQ(lines.size(), 1);
    const DocRichText& text = lines[0]->text;
    EXPECT_EQ(text.text(), QStringLiteral("a").repeated(30000));
    EXPECT_TRUE(text.styles().first().has(DocMark::italic));
    EXPECT_FALSE(text.styles().last().has(DocMark::italic));
}

// gumbo is not loaded when the program starts, only by the first description read: checked in a process of
// its own, which nothing else has read in.
TEST(DescriptionHtmlTest, OpensItsParserAtTheFirstRead) {
    using namespace description_html_cases;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool loadedAtStart = isSharedObjectLoaded(QStringLiteral("libgumbo.so"));
            const bool read = describe(DescriptionHtml::toLines(QStringLiteral("<p>a <b>b</b></p>"))) ==
                              QStringLiteral("paragraph@0: a {b}b");
            std::_Exit(!loadedAtStart && read && isSharedObjectLoaded(QStringLiteral("libgumbo.so")) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Without the parser a description still shows its text, a paragraph a block, so an edit keeps it; with
// the parser back the next read is whole again.
TEST(DescriptionHtmlTest, WithoutItsParserTheTextIsKept) {
    using namespace description_html_cases;
    DescriptionHtml::setLibraryFileName(QStringLiteral("libgumbo-not-installed.so"));
    const QString html = QStringLiteral("<h1>Plan</h1><p>a &lt; b &amp; <b>c</b><br>d</p><ol><li data-list=\"bullet\">"
                                        "item</li></ol>");
    EXPECT_EQ(describe(DescriptionHtml::toLines(html)).toStdString(),
              "paragraph@0: Plan | paragraph@0: a < b & c | paragraph@0: d | paragraph@0: item");
    EXPECT_TRUE(DescriptionHtml::toLines(QStringLiteral("<p> </p>")).isEmpty());
    DescriptionHtml::setLibraryFileName(QStringLiteral("libgumbo.so.1"));
    EXPECT_EQ(describe(DescriptionHtml::toLines(html)).toStdString(),
              "heading1@0: Plan | paragraph@0: a < b & {b}c\nd | bullet@0: item");
}
