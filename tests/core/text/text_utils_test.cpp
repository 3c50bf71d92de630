#include "core/utils/text_utils.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

TEST(DecodeHtmlEntities, DecodesTheKnownEntitiesOnceInOrder) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"a&nbsp;b", "a b"},
        {"&lt;b&gt; &quot;q&quot; it&#39;s it&#x27;s", "<b> \"q\" it's it's"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&amp;lt;", "&lt;"},      // decoded once: the result is not decoded again
        {"&copy; &#169;", "&copy; &#169;"},
        {"R&D && &&amp; &", "R&D && && &"},  // a lone ampersand stays, also before an entity and at the end
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeHtmlEntities(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
}

TEST(RichToPlain, TurnsBlocksIntoLinesAndItemsIntoBullets) {
    EXPECT_EQ(richToPlain(QStringLiteral("<p>A &amp; B</p><ul><li>x</li><li>y</li></ul>")),
              QStringLiteral("A & B\n\n• x\n• y"));
    EXPECT_EQ(richToPlain(QStringLiteral("one<BR>two< br / >three")), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(richToPlain(QStringLiteral("<LI class=\"a\">item</Li>")), QStringLiteral("• item"));
    EXPECT_EQ(richToPlain(QStringLiteral("<h1>T</h1></div></div></div><p>b</p>")), QStringLiteral("T\n\nb"));
    EXPECT_EQ(richToPlain(QStringLiteral("  <span style=\"x\">plain</span> &lt;tag&gt;  ")),
              QStringLiteral("plain <tag>"));
}

TEST(BoldRuns, SplitsPlainAndBoldRuns) {
    const QList<BoldRun> runs = boldRuns(QStringLiteral("Hi <b>Ann</b>, <strong>this</strong>"));
    const QList<BoldRun> expected = {{false, QStringLiteral("Hi ")},
                                     {true, QStringLiteral("Ann")},
                                     {false, QStringLiteral(", ")},
                                     {true, QStringLiteral("this")}};
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(boldRuns(QStringLiteral("<b></b>")).isEmpty());
}

// Opening tags that no closing tag follows are passed over, not searched to the end each time: this text took
// seconds (quadratic in its length). The limit leaves room for sanitizers on a busy machine.
TEST(BoldRuns, UnclosedOpeningTagsCostLinearTime) {
    const QString hostile = QStringLiteral("<i><b></x></y>").repeated(20000) + QStringLiteral("<strong>s</strong>");
    QElapsedTimer timer;
    timer.start();
    const QList<BoldRun> runs = boldRuns(hostile);
    EXPECT_LT(timer.elapsed(), test::scaledMs(10000));
    EXPECT_EQ(runs, (QList<BoldRun>{{true, QStringLiteral("s")}}));
    // An unclosed one before a closed pair of the other name, and one closed after it by its own name.
    EXPECT_EQ(boldRuns(QStringLiteral("a<b>b<strong>c</strong>d")),
              (QList<BoldRun>{{false, QStringLiteral("ab")}, {true, QStringLiteral("c")}, {false, QStringLiteral("d")}}));
    EXPECT_EQ(boldRuns(QStringLiteral("<b>x<strong>y</b>z</strong>")),
              (QList<BoldRun>{{true, QStringLiteral("xy")}, {false, QStringLiteral("z")}}));
}

TEST(BoldRuns, CleansEachRunAndNeedsMatchingTags) {
    // Shortest match, case-insensitive, across lines; breaks become spaces and entities are decoded.
    EXPECT_EQ(boldRuns(QStringLiteral("<B>a<br/>b</b> &amp; <b>c\nd</B>")),
              (QList<BoldRun>{{true, QStringLiteral("a b")},
                              {false, QStringLiteral(" & ")},
                              {true, QStringLiteral("c\nd")}}));
    // A <b> closed by </strong> is not bold, and an opening tag with attributes is not recognised.
    EXPECT_EQ(boldRuns(QStringLiteral("<b>x</strong>")), (QList<BoldRun>{{false, QStringLiteral("x")}}));
    EXPECT_EQ(boldRuns(QStringLiteral("<b class=\"k\">y</b>")),
              (QList<BoldRun>{{false, QStringLiteral("y")}}));
    // A run of blanks is kept.
    EXPECT_EQ(boldRuns(QStringLiteral("<b>a</b> <b>b</b>")),
              (QList<BoldRun>{{true, QStringLiteral("a")},
                              {false, QStringLiteral(" ")},
                              {true, QStringLiteral("b")}}));
}

}  // namespace
}  // namespace tallowen
