/*
 * Checks how a layer got from TlLayer::of changes what its widget shows: scale, opacity and
 * translation go through a graphics effect, shadows through a sibling widget beneath. The tests
 * put widgets in the fixture's window, show it, set values on the layer and read back the effect,
 * the transform, the underlay or grabbed pixels. The effect appears as soon as a value leaves rest
 * but goes only on a later event-loop turn, so where processEvents stands decides what a test
 * sees.
 */
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

class LayerTest : public test::KitTest {
protected:
    // The layout makes the window the label's parent, so a test need not delete it.
    QLabel* box() {
        auto* l = add(new QLabel(QStringLiteral("box")));
        l->setMinimumSize(100, 40);
        return l;
    }
};

TEST_F(LayerTest, EffectOnlyWhileNotAtRest) {
    QLabel* l = box();
    show();
    TlLayer* layer = TlLayer::of(l);
    EXPECT_EQ(TlLayer::of(l), layer);  // one per widget
    EXPECT_TRUE(layer->isAtRest());
    EXPECT_EQ(l->graphicsEffect(), nullptr);
    layer->setScale(0.97);
    EXPECT_NE(l->graphicsEffect(), nullptr);
    layer->setScale(1);
    QCoreApplication::processEvents();  // removed on the next turn
    EXPECT_EQ(l->graphicsEffect(), nullptr);
    layer->setOpacity(0.5);
    layer->setTranslation({0, 8});
    EXPECT_NE(l->graphicsEffect(), nullptr);
    layer->setOpacity(1);
    // Opacity is back at 1 but the 8 pixel translation remains: one value off rest is enough to
    // keep the effect.
    EXPECT_NE(l->graphicsEffect(), nullptr);
    layer->setTranslation({});
    QCoreApplication::processEvents();
    EXPECT_EQ(l->graphicsEffect(), nullptr);
}

TEST_F(LayerTest, ScaleIsAboutTheCentre) {
    QLabel* l = box();
    show();
    TlLayer* layer = TlLayer::of(l);
    layer->setScale(0.5);
    const QPointF centre = QRectF(l->rect()).center();
    EXPECT_EQ(layer->transform().map(centre), centre);
    // Scaling by 0.5 about the centre c sends p to c + (p - c) / 2, so the origin lands on c / 2.
    // Scaling about the origin would leave the origin at 0 and move the centre instead.
    EXPECT_EQ(layer->transform().map(QPointF(0, 0)), centre / 2);
}

TEST_F(LayerTest, ShadowUnderlaySitsBelowAndFollowsTheWidget) {
    QLabel* l = box();
    show();
    TlLayer* layer = TlLayer::of(l);
    layer->setShadows(theme->colors().shadowMd, 20);
    QWidget* under = layer->underlay();
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->parentWidget(), l->parentWidget());
    EXPECT_TRUE(under->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(under->geometry().contains(l->geometry()));
    EXPECT_GT(under->geometry().bottom(), l->geometry().bottom() + 10);  // the shadow falls below
    // Qt paints siblings in the order of their parent's child list, so the lower index lies
    // underneath.
    const QObjectList siblings = l->parentWidget()->children();
    EXPECT_LT(siblings.indexOf(under), siblings.indexOf(l));  // painted first

    l->move(l->x() + 30, l->y());
    EXPECT_TRUE(under->geometry().contains(l->geometry()));
    l->hide();
    EXPECT_FALSE(under->isVisible());
    l->show();
    EXPECT_TRUE(under->isVisible());
    layer->setShadows({}, 20);
    EXPECT_EQ(layer->underlay(), nullptr);
    // Set again so that there is an underlay to go when the label is deleted.
    layer->setShadows(theme->colors().shadowSm, 20);
    delete l;  // the underlay goes with its widget
    for (QWidget* w : window->findChildren<QWidget*>())
        EXPECT_NE(w->objectName(), QStringLiteral("tl-shadow-underlay"));
}

TEST_F(LayerTest, NoUnderlayInASplitter) {
    auto* splitter = add(new QSplitter);
    auto* l = new QLabel(QStringLiteral("pane"));
    splitter->addWidget(l);
    show();
    TlLayer::of(l)->setShadows(theme->colors().shadowSm, 10);
    EXPECT_EQ(TlLayer::of(l)->underlay(), nullptr);
    // A QSplitter turns a child widget into a pane of its own, so an underlay there would raise
    // the count to 2.
    EXPECT_EQ(splitter->count(), 1);
}

TEST_F(LayerTest, SnapshotIsPaintedWithTheLayersOpacity) {
    auto* l = box();
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::black);
    l->setPalette(pal);
    window->setAutoFillBackground(true);
    QPalette white = window->palette();
    white.setColor(QPalette::Window, Qt::white);
    window->setPalette(white);
    show();
    // Near the corner, away from the label's text, so the pixel shows plain background.
    const QPoint inside = l->geometry().topLeft() + QPoint(5, 5);
    EXPECT_EQ(QColor(window->grab().toImage().pixel(inside)).lightness(), 0);
    TlLayer::of(l)->setOpacity(0.5);
    const int faded = QColor(window->grab().toImage().pixel(inside)).lightness();
    // Half black over white gives about 127; the bounds leave room for rounding.
    EXPECT_GT(faded, 100);
    EXPECT_LT(faded, 155);
}

// A layer that came to rest keeps its effect until the next turn of the event loop; a frame painted then,
// while rows inside it still arrive on layers of their own, paints every row and logs nothing.
TEST_F(LayerTest, AFrameBetweenRestAndRemovalPaintsTheLayersInside) {
    auto* outer = add(new QWidget);
    outer->setMinimumSize(300, 200);
    auto* area = new QScrollArea(outer);
    area->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    content->resize(280, 400);
    area->setWidget(content);
    QList<QLabel*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = new QLabel(QStringLiteral("row"), content);
        // The rows start at 10, 60 and 110, so the last ends at 150, inside the 200 pixel high
        // area.
        row->setGeometry(10, 10 + 50 * i, 100, 40);
        row->setAutoFillBackground(true);
        QPalette black = row->palette();
        black.setColor(QPalette::Window, Qt::black);
        row->setPalette(black);
        rows << row;
    }
    show();
    test::LogCapture log;
    TlLayer::of(outer)->setOpacity(0.5);
    TlLayer::of(rows[0])->setOpacity(0.5);  // arriving
    TlLayer::of(rows[1])->setOpacity(0);    // waiting for its turn
    TlLayer::of(rows[2])->setTranslation({0, 4});
    // No event-loop turn may come between this and the repaint, or the effect would be gone and
    // the frame in question never painted.
    TlLayer::of(outer)->setOpacity(1);  // at rest, its effect still set
    ASSERT_NE(outer->graphicsEffect(), nullptr);
    window->repaint();
    const QImage frame = window->grab().toImage();
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QStringLiteral("\n")).toStdString();
    // Right of the short text, in the row's black background, mapped to the window because the
    // frame is in its coordinates.
    const QPoint arriving = rows[0]->mapTo(window.get(), QPoint(90, 5));
    const int shade = QColor(frame.pixel(arriving)).lightness();
    EXPECT_LT(shade, 200);  // the half-faded row is there
}

}  // namespace
}  // namespace tallowen
