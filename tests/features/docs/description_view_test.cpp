// The read-only view of description lines: the numbering of numbered runs, the style runs, when the view
// collapses, and which links open anything.
#include <gtest/gtest.h>

#include <QTest>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "features/docs/presentation/description_view.h"

namespace tallowen {
namespace {

// Checks the pure helpers first, on hand-built lines with no widget: numbers and markers, style
// runs and the overflow rule. The later tests then build a real view inside a window, size it from
// its own height for a width, show it, and only then ask about overflow or links. Links go to an
// opener that records them in a list, so a test can tell a refused link from one handed on.
DocLine viewLine(DocBlockKind kind, int depth = 0, const QString& text = QStringLiteral("x")) {
    return DocLine({.kind = kind, .depth = depth, .text = DocRichText(text)});
}

TEST(DescriptionViewTest, NumberedRunsCountPerDepth) {
    using K = DocBlockKind;
    struct Case {
        const char* name;
        QList<DocLine> lines;
        // One number per line, at the same index; 0 stands for a line that is not numbered.
        QList<int> numbers;
    };
    // A line ends the counts deeper than itself, and one that is not numbered also ends the count
    // at its own depth; shallower counts go on. In the third case the inner run reaches 2, the
    // outer item becomes 2, and the next inner line is 1 again.
    const QList<Case> cases = {
        {"a nested bullet does not break the outer run",
         {viewLine(K::numbered), viewLine(K::numbered), viewLine(K::bullet, 1), viewLine(K::numbered)},
         {1, 2, 0, 3}},
        {"a paragraph between two runs restarts the second",
         {viewLine(K::numbered), viewLine(K::numbered), viewLine(K::paragraph), viewLine(K::numbered)},
         {1, 2, 0, 1}},
        {"a deeper run starts at 1 under each outer item",
         {viewLine(K::numbered), viewLine(K::numbered, 1), viewLine(K::numbered, 1), viewLine(K::numbered),
          viewLine(K::numbered, 1)},
         {1, 1, 2, 2, 1}},
        {"the stored start number is not used",
         {DocLine({.kind = K::numbered, .start = 5}), DocLine({.kind = K::numbered, .start = 5})},
         {1, 2}},
        {"an outer line ends the deeper run",
         {viewLine(K::numbered, 1), viewLine(K::bullet, 0), viewLine(K::numbered, 1)},
         {1, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(descriptionNumbers(c.lines), c.numbers) << c.name;
    // The marker prints the number it is given, so it relies on the count made beforehand.
    EXPECT_EQ(descriptionMarker(viewLine(K::numbered), 3), QStringLiteral("3."));
    EXPECT_EQ(descriptionMarker(DocLine({.kind = K::check, .checked = true}), 0), QStringLiteral("☑"));
    EXPECT_EQ(descriptionMarker(DocLine({.kind = K::check}), 0), QStringLiteral("☐"));
    EXPECT_EQ(descriptionMarker(viewLine(K::quote), 0), QString());
}

TEST(DescriptionViewTest, RunsSplitWhereTheStyleChanges) {
    DocCharStyle bold;
    bold.marks = markBit(DocMark::bold);
    DocCharStyle link;
    link.href = QStringLiteral("https://a.test");
    // One style per character: a and b bold, c plain, d and e linked, which gives runs of length
    // 2, 1 and 2.
    const DocRichText text(QStringLiteral("abcde"), {bold, bold, {}, link, link});
    const QList<DescriptionRun> runs = descriptionRuns(text);
    // Stops here on a wrong count, since the lines below index three runs.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0], (DescriptionRun{0, 2, bold}));
    EXPECT_EQ(runs[1], (DescriptionRun{2, 1, DocCharStyle()}));
    EXPECT_EQ(runs[2], (DescriptionRun{3, 2, link}));
    EXPECT_TRUE(descriptionRuns(DocRichText()).isEmpty());
}

TEST(DescriptionViewTest, CollapsesOnlyWhenMoreThanEightPixelsTaller) {
    EXPECT_FALSE(descriptionOverflows(125, 120));
    // Exactly 8 px over the limit still shows in full.
    EXPECT_FALSE(descriptionOverflows(128, 120));
    EXPECT_TRUE(descriptionOverflows(130, 120));
    // Without a limit no height overflows.
    EXPECT_FALSE(descriptionOverflows(5000, std::nullopt));

    // Measured on the real layout: a long description is cut at 120 px and says "Read more"; expanding
    // it shows everything.
    QList<DocLine> many;
    for (int i = 0; i < 30; ++i) many.append(viewLine(DocBlockKind::paragraph, 0, QStringLiteral("Line %1").arg(i)));
    QWidget window;
    TlTheme theme(&window);
    auto* view = new DescriptionView(many, 120, &window);
    view->resize(400, view->heightForWidth(400));
    window.show();
    EXPECT_TRUE(view->overflows());
    // isHidden tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(view->toggleButton()->isHidden());
    // The bound is above 120 because the view's height is more than the cut text alone.
    EXPECT_LT(view->heightForWidth(400), 200);
    view->toggleButton()->click();
    EXPECT_TRUE(view->isExpanded());
    EXPECT_GT(view->heightForWidth(400), int(view->contentHeight()));

    auto* shortView = new DescriptionView({viewLine(DocBlockKind::paragraph)}, 120, &window);
    shortView->resize(400, shortView->heightForWidth(400));
    // Qt does not show a child added to a window that is already visible, so this one needs its
    // own show.
    shortView->show();
    EXPECT_FALSE(shortView->overflows());
    EXPECT_TRUE(shortView->toggleButton()->isHidden());
    auto* unbounded = new DescriptionView(many, std::nullopt, &window);
    unbounded->resize(400, unbounded->heightForWidth(400));
    unbounded->show();
    EXPECT_FALSE(unbounded->overflows());
}

TEST(DescriptionViewTest, OnlyWebAndMailLinksOpen) {
    // The last entry has a web scheme but no host, so the scheme alone is not enough.
    const QStringList refused = {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>",
                                 "tallowen://task/1", "relative/path", "http://"};
    const QStringList opened = {"https://example.com/a", "http://example.com", "mailto:ann@example.com"};
    QWidget window;
    TlTheme theme(&window);
    QList<DocLine> lines;
    // The order matters: the clicks below expect the first refused link on the first line and the
    // last opened one on the last.
    for (const QString& href : refused + opened) {
        DocCharStyle style;
        style.href = href;
        lines.append(DocLine({.text = DocRichText(QStringLiteral("link"), {style, style, style, style})}));
    }
    auto* view = new DescriptionView(lines, std::nullopt, &window);
    QList<QUrl> handed;
    view->setLinkOpener([&handed](const QUrl& url) { handed.append(url); });
    view->resize(300, view->heightForWidth(300));
    window.show();
    for (const QString& href : refused) EXPECT_FALSE(view->activateLink(href)) << href.toStdString();
    EXPECT_TRUE(handed.isEmpty());
    for (const QString& href : opened) EXPECT_TRUE(view->activateLink(href)) << href.toStdString();
    EXPECT_EQ(handed.size(), opened.size());

    // A click on the drawn link: the first line is a javascript: link and does nothing; the last is mailto.
    handed.clear();
    // Each line holds the same short text, so an equal share of the height finds its middle. With
    // nine lines and a height of 180, a line is 20, and the clicks land at 10 and 170.
    const int lineHeight = int(view->contentHeight() / lines.size());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, lineHeight / 2));
    EXPECT_TRUE(handed.isEmpty());
    // The link is still found at this point, so the click did hit it and was refused rather than
    // missing.
    EXPECT_EQ(view->linkAt(QPoint(8, lineHeight / 2)), refused.first());
    const QPoint last(8, int(view->contentHeight()) - lineHeight / 2);
    // Confirms the target before the click, so a wrong position fails here and not as a link that
    // did not open.
    ASSERT_EQ(view->linkAt(last), opened.last());
    QTest::mouseClick(view, Qt::LeftButton, {}, last);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().scheme(), QStringLiteral("mailto"));
}

}  // namespace
}  // namespace tallowen
