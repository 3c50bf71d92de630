#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_text_theme.h"

namespace tallowen {
namespace {

QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(Shadows, ExtentCoversBlurSpreadAndOffset) {
    const TlShadowList glow = {{QColor(6, 126, 252, 140), {0, 6}, 16, -6}};
    const QMarginsF m = tlShadowExtent(glow);
    const qreal reach = -6 + std::ceil(3 * tlBlurSigma(16));
    EXPECT_DOUBLE_EQ(m.left(), reach);
    EXPECT_DOUBLE_EQ(m.top(), reach - 6);
    EXPECT_DOUBLE_EQ(m.bottom(), reach + 6);
    EXPECT_TRUE(tlShadowExtent({}).isNull());
}

TEST(Shadows, BlurredShadowFadesOutsideTheBoxAndNegativeSpreadShrinksIt) {
    QImage image = canvas(QSize(300, 200));
    {
        QPainter p(&image);
        tlPaintShadows(p, QRectF(100, 60, 100, 60), 16, {{QColor(0, 0, 0, 255), {0, 0}, 16, 0}});
    }
    const int inside = qAlpha(image.pixel(150, 90));
    const int edge = qAlpha(image.pixel(100, 90));
    const int near = qAlpha(image.pixel(92, 90));
    const int far = qAlpha(image.pixel(40, 90));
    EXPECT_GT(inside, 240);
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
    // Left and right edges match: the nine slices meet without seams.
    EXPECT_NEAR(qAlpha(image.pixel(95, 90)), qAlpha(image.pixel(204, 90)), 3);

    QImage shrunk = canvas(QSize(300, 200));
    {
        QPainter p(&shrunk);
        tlPaintShadows(p, QRectF(100, 60, 100, 60), 16, {{QColor(0, 0, 0, 255), {0, 0}, 16, -20}});
    }
    EXPECT_LT(qAlpha(shrunk.pixel(100, 90)), edge);
}

// The running sums read past both ends of a line: a shape far narrower than the blur spreads evenly over its
// whole picture, and a dot spreads the same way to each side (an off-by-one would shift it).
TEST(Shadows, BlurSpreadsEvenlyPastTheEdgesAndToEachSide) {
    QImage small(2, 2, QImage::Format_Alpha8);
    small.fill(255);
    const QImage flat = tlBlurMask(small, 2, Qt::black);
    ASSERT_EQ(flat.size(), small.size());
    const int level = qAlpha(flat.pixel(0, 0));
    EXPECT_GT(level, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(qAlpha(flat.pixel(x, y)), level) << x << "," << y;

    QImage dot(31, 21, QImage::Format_Alpha8);
    dot.fill(0);
    dot.scanLine(10)[15] = 255;
    const QImage spread = tlBlurMask(dot, 1.5, QColor(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(spread.pixel(0, 0)), 0);
    const int peak = qAlpha(spread.pixel(15, 10));
    EXPECT_GT(peak, 0);
    for (int d = 1; d <= 4; ++d) {
        EXPECT_NEAR(qAlpha(spread.pixel(15 - d, 10)), qAlpha(spread.pixel(15 + d, 10)), 1) << d;
        EXPECT_NEAR(qAlpha(spread.pixel(15, 10 - d)), qAlpha(spread.pixel(15, 10 + d)), 1) << d;
        EXPECT_LE(qAlpha(spread.pixel(15 + d, 10)), qAlpha(spread.pixel(15 + d - 1, 10))) << d;
    }
    EXPECT_GT(qAlpha(spread.pixel(16, 10)), 0);
}

// A box that covers its shadow's middle leaves it out: nothing is painted under the covered rectangle, the ring
// around it is what the whole shadow paints there, and once the box is filled the picture is the same. At a part
// of a pixel, at less than full opacity or at two device pixels a point, the covered rectangle is ignored (the
// fill would not hide all of it, or the pieces cut around it would be filtered differently at their edges).
TEST(Shadows, ACoveredMiddleIsLeftOutWithoutChangingThePicture) {
    const TlShadowList shadows = {{QColor(16, 24, 40, 10), {0, 1}, 2, 0}, {QColor(16, 24, 40, 15), {0, 1}, 3, 0}};
    struct Case {
        const char* name;
        QRectF box;
        qreal opacity;
        bool leftOut;
        qreal dpr = 1;
    };
    const Case cases[] = {
        {"wide box", QRectF(20, 12, 700, 90), 1, true},
        {"small box, one pixmap", QRectF(20, 12, 30, 30), 1, true},
        {"at half a pixel", QRectF(20.5, 12, 700, 90), 1, false},
        {"half opaque", QRectF(20, 12, 700, 90), 0.5, false},
        {"at two pixels a point", QRectF(20, 12, 700, 90), 1, false, 2},
    };
    for (const Case& c : cases) {
        const QRectF covered = c.box.adjusted(6, 6, -6, -6);
        const auto paint = [&](const QRectF& leave, bool fill) {
            QImage image = canvas(QSize(760, 130) * c.dpr);
            image.setDevicePixelRatio(c.dpr);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setOpacity(c.opacity);
            tlPaintShadows(p, c.box, 12, shadows, 1, leave);
            if (fill) p.fillRect(covered, QColor(250, 250, 250));
            return image;
        };
        const QImage whole = paint({}, false);
        const QImage cut = paint(covered, false);
        const QPoint middle = (covered.center() * c.dpr).toPoint();
        EXPECT_NE(whole.pixel(middle), qRgb(255, 255, 255)) << c.name;
        EXPECT_EQ(cut.pixel(middle) == qRgb(255, 255, 255), c.leftOut) << c.name;
        // Outside the covered rectangle both paint the same.
        QImage ring = cut;
        QImage wholeRing = whole;
        {
            QPainter p(&ring);
            p.fillRect(covered, Qt::black);
            QPainter q(&wholeRing);
            q.fillRect(covered, Qt::black);
        }
        EXPECT_EQ(ring, wholeRing) << c.name;
        EXPECT_EQ(paint(covered, true), paint({}, true)) << c.name;
    }
}

TEST(Shadows, ShadowWithoutBlurIsASolidShape) {
    QImage image = canvas(QSize(60, 60));
    {
        QPainter p(&image);
        tlPaintShadows(p, QRectF(20, 20, 20, 20), 4, {{QColor(0, 0, 255), {0, 0}, 0, 4}});
    }
    EXPECT_EQ(image.pixel(18, 30), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(12, 30)), 0);
}

TEST(Fonts, TabularFamilyHasDigitsOfEqualWidth) {
    tlEnsureFonts();
    ASSERT_FALSE(tlTabularFontFamily().isEmpty());
    ASSERT_NE(tlTabularFontFamily(), tlFontFamily()) << "the generated Inter Tabular is not loaded";
    for (int weight : {400, 600, 700}) {
        const QFontMetricsF tabular(tlFont(20, weight, true));
        const qreal zero = tabular.horizontalAdvance(QStringLiteral("0"));
        for (QChar d : QStringLiteral("123456789"))
            EXPECT_NEAR(tabular.horizontalAdvance(d), zero, 0.3) << weight;
    }
    // The interface font's own digits are proportional, which is why the twin exists.
    const QFontMetricsF ui(tlFont(20, 400, false));
    EXPECT_GT(ui.horizontalAdvance(QStringLiteral("0")) - ui.horizontalAdvance(QStringLiteral("1")), 0.5);
}

TEST(Icons, GlyphsPaintInTheirColour) {
    ASSERT_FALSE(tlIconFontFamily().isEmpty()) << "fonts-material-design-icons-iconfont is missing";
    QImage image = canvas(QSize(24, 24));
    {
        QPainter p(&image);
        TlIcons::check.paint(p, QRectF(0, 0, 24, 24), 24, Qt::red);
    }
    int painted = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (qAlpha(image.pixel(x, y)) > 200) {
                ++painted;
                EXPECT_EQ(qRed(image.pixel(x, y)), qAlpha(image.pixel(x, y)));
            }
    EXPECT_GT(painted, 20);
    EXPECT_LT(painted, 24 * 24 / 2);
}

}  // namespace
}  // namespace tallowen
