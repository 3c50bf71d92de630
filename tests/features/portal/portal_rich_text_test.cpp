// Which portal texts are rich, and the value of a plain-paragraph field.
#include "features/portal/data/portal_rich_text.h"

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

TEST(PortalRichTextTest, PlainParagraphsBecomeEscapedParagraphs) {
    auto [html, plain] = portalPlainValue("First <line> & more\r\nsecond");
    EXPECT_EQ(html, "<p>First &lt;line&gt; &amp; more</p><p>second</p>");
    EXPECT_EQ(plain, "First <line> & more\nsecond");
    const auto [emptyHtml, emptyPlain] = portalPlainValue("  \n\t");
    EXPECT_EQ(emptyHtml, std::nullopt);
    EXPECT_EQ(emptyPlain, "");
}

}  // namespace
}  // namespace tallowen
