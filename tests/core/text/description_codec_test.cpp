/*
 * Checks how Markdown typed as a description becomes HTML, and which addresses may be opened
 * outside the program. Conversion goes through cmark-gfm, which is opened on demand; when it
 * cannot be opened, the text is escaped and only split into paragraphs and lines. The library's
 * file name is state shared by the whole process, so the test that changes it has to set it back,
 * and the test about the first load runs in a child process. The address check at the end is
 * separate from the conversion.
 */
#include "core/utils/description_codec.h"

#include <gtest/gtest.h>

#include <cmark-gfm_version.h>

#include <cstdlib>

#include "core/utils/deferred_library.h"
#include "core/utils/external_url.h"

namespace tallowen {
namespace {

// Folds a missing result into a visible text, so a test that expected HTML fails with a readable
// difference instead of reading an empty optional.
QString html(const char* markdown) {
    const auto result = DescriptionCodec::toHtml(QString::fromUtf8(markdown));
    return result.value_or(QStringLiteral("<none>"));
}

// Blank input gives no value at all rather than an empty string, and white space alone counts as
// blank.
TEST(DescriptionCodec, BlankGivesNone) {
    EXPECT_EQ(DescriptionCodec::toHtml(QString()), std::nullopt);
    EXPECT_EQ(DescriptionCodec::toHtml(QStringLiteral(" \n\t ")), std::nullopt);
}

TEST(DescriptionCodec, ConvertsGithubFlavouredMarkdown) {
    // The blanks around the text are trimmed, and the result carries no line feed after the
    // closing tag.
    EXPECT_EQ(html("  **Fix** the ~~old~~ bug  "),
              QStringLiteral("<p><strong>Fix</strong> the <del>old</del> bug</p>"));
    // The line feed inside the code element belongs to the code, so it stays.
    EXPECT_EQ(html("```cpp\nint x;\n```"),
              QStringLiteral("<pre><code class=\"language-cpp\">int x;\n</code></pre>"));
    EXPECT_EQ(html("- [x] done\n- [ ] open"),
              QStringLiteral("<ul>\n<li><input type=\"checkbox\" checked=\"\" disabled=\"\" /> done</li>\n"
                             "<li><input type=\"checkbox\" disabled=\"\" /> open</li>\n</ul>"));
    // Only the start is compared, which shows that the table syntax is recognised without fixing
    // the layout of its rows.
    EXPECT_TRUE(html("| a | b |\n|---|---|\n| 1 | 2 |").startsWith(QStringLiteral("<table>")));
    EXPECT_EQ(html("see https://example.com/x"),
              QStringLiteral("<p>see <a href=\"https://example.com/x\">https://example.com/x</a></p>"));
}

// These cases look for forbidden pieces instead of comparing whole results, so they hold whether
// raw HTML is removed or replaced by a placeholder.
TEST(DescriptionCodec, RawHtmlAndScriptLinksDoNotSurvive) {
    const char* hostile[] = {
        "<script>alert(1)</script>",
        "text <img src=x onerror=\"alert(1)\"> more",
        "<iframe src=\"https://evil.example\"></iframe>",
        "[click](javascript:alert(1))",
        "![pic](javascript:alert(1))",
        "<a href=\"javascript:alert(1)\">x</a>",
    };
    for (const char* markdown : hostile) {
        const QString out = html(markdown);
        // All inputs share the same checks, so the trace shows which output failed.
        SCOPED_TRACE(out.toStdString());
        EXPECT_FALSE(out.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_FALSE(out.contains(QStringLiteral("<img src=\"x\""), Qt::CaseInsensitive));
        EXPECT_FALSE(out.contains(QStringLiteral("onerror"), Qt::CaseInsensitive));
        EXPECT_FALSE(out.contains(QStringLiteral("<iframe"), Qt::CaseInsensitive));
        EXPECT_FALSE(out.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive));
    }
    // Inside code the text is escaped, not dropped.
    EXPECT_EQ(html("`<script>`"), QStringLiteral("<p><code>&lt;script&gt;</code></p>"));
}

// Embedded content is dropped like script: cmark-gfm itself lets "data:image/png" and a few other image
// types through. Targets are read as a browser reads them (case, blanks, tabs and entities).
TEST(DescriptionCodec, DataAndOtherUnsafeTargetsAreEmptied) {
    const std::pair<const char*, const char*> cases[] = {
        {"![pic](data:image/png;base64,iVBORw0KGgo=)", "<p><img src=\"\" alt=\"pic\" /></p>"},
        {"[x](data:image/gif;base64,R0lGOD=)", "<p><a href=\"\">x</a></p>"},
        {"[x](DATA:image/webp;base64,AAAA)", "<p><a href=\"\">x</a></p>"},
        {"[x](<  data:image/png;base64,AA>)", "<p><a href=\"\">x</a></p>"},
        {"[x](java&#9;script:alert(1))", "<p><a href=\"\">x</a></p>"},
        {"[x](vbscript:msgbox)", "<p><a href=\"\">x</a></p>"},
        {"[x](file:///etc/passwd)", "<p><a href=\"\">x</a></p>"},
        {"<data:image/png;base64,AA>", "<p><a href=\"\">data:image/png;base64,AA</a></p>"},
    };
    for (const auto& [markdown, expected] : cases) {
        EXPECT_EQ(html(markdown), QString::fromUtf8(expected)) << markdown;
    }
    // Ordinary targets, and texts that only contain an unsafe word, pass.
    EXPECT_EQ(html("[x](https://example.com/data:x)"),
              QStringLiteral("<p><a href=\"https://example.com/data:x\">x</a></p>"));
    EXPECT_EQ(html("[x](docs/data.md)"), QStringLiteral("<p><a href=\"docs/data.md\">x</a></p>"));
    EXPECT_EQ(html("[x](mailto:ann@example.com)"),
              QStringLiteral("<p><a href=\"mailto:ann@example.com\">x</a></p>"));
}

// cmark-gfm is not loaded when the program starts, only by the first conversion: checked in a process of
// its own, which nothing else has converted in.
TEST(DescriptionCodec, OpensItsLibraryAtTheFirstConversion) {
    // In this style the child starts the test program anew and runs only this test, instead of
    // being forked from a process where earlier tests may already have loaded the library.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The order inside matters: the first look must come before html(), which does the loading.
    // The child reports through its exit code, 0 only if all three conditions hold, and _Exit ends
    // it without running exit handlers or static destructors.
    EXPECT_EXIT(
        {
            const bool loadedAtStart = isSharedObjectLoaded(QStringLiteral("libcmark-gfm"));
            const bool converted = html("**a**") == QStringLiteral("<p><strong>a</strong></p>");
            const bool loadedAfter = isSharedObjectLoaded(QStringLiteral("libcmark-gfm-extensions")) &&
                                     isSharedObjectLoaded(QStringLiteral("libcmark-gfm.so"));
            std::_Exit(!loadedAtStart && converted && loadedAfter ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Without the library what was typed is still sent, escaped, and no markup of its own gets through; with
// the library back the next conversion formats again.
TEST(DescriptionCodec, WithoutItsLibraryTheTextGoesAsTyped) {
    // The new name must take effect even if an earlier test in this process has already converted
    // with the real library.
    DescriptionCodec::setLibraryFileName(QStringLiteral("libcmark-gfm-not-installed.so"));
    // A single line end, here CR LF, becomes a break; the run of three line feeds becomes one
    // paragraph boundary; and the blanks before "two" go. The asterisks stay as typed.
    EXPECT_EQ(html("  **a** < b\r\n<script>x</script>\n\n\n  two  "),
              QStringLiteral("<p>**a** &lt; b<br />\n&lt;script&gt;x&lt;/script&gt;</p>\n<p>two</p>"));
    // The rule for blank input does not depend on the library.
    EXPECT_EQ(DescriptionCodec::toHtml(QStringLiteral("  ")), std::nullopt);
    // Puts the real name back, built from the version of the cmark-gfm header this was compiled
    // with. Later conversions in the same process would otherwise stay unformatted. The checks
    // above are EXPECTs, so this line is reached even when one of them fails.
    DescriptionCodec::setLibraryFileName(QStringLiteral("libcmark-gfm-extensions.so.%1").arg(QLatin1String(CMARK_GFM_VERSION_STRING)));
    EXPECT_EQ(html("**a**"), QStringLiteral("<p><strong>a</strong></p>"));
}

TEST(ExternalUrl, OnlyWebAndMailAddressesLeaveTheClient) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com", true},
        {"mailto:ann@example.com", true},
        {"  https://example.com  ", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"tallowen://projects/1", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"mailto:", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isSafeExternalUrl(QString::fromUtf8(text)), expected) << text;
    }
}

}  // namespace
}  // namespace tallowen
