/*
 * Builds the cards of the report screens from widgets handed in, and paints their boxes, rules and
 * dots in the theme's current colours. The chart card puts its content in a marked box inside a
 * scroll area, so the box keeps its full content height even when the page gives less. The stat
 * card drives its shadow, lift and border from one hover tween: pointer events set the target, and
 * each change of the tween reapplies the effects.
 */
#include "core/widgets/desk_report_cards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

// The one name under which markBoundary writes and isBoundary reads; being a dynamic property, it
// works on any widget.
const char* const kBoundaryProperty = "deskRenderBoundary";

// Fills and frames the widget's whole area. The rectangle is inset by half a pixel so that the 1
// px pen lies inside the widget and on whole pixels instead of being half cut off.
void paintBox(QWidget* widget, qreal radius, const QColor& border) {
    const TlColors& c = TlTheme::of(widget).colors();
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(c.surface);
    const QRectF box = QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (radius > 0)
        p.drawRoundedRect(box, radius, radius);
    else
        p.drawRect(box);
}

// The box of a chart card, which paints itself and is what the export captures.
class ChartBox : public QWidget {
public:
    ChartBox() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override { paintBox(this, 14, TlTheme::of(this).colors().border); }
};

// A scroll area as tall as its content (up to what the page gives it), without a frame or a fill.
class ContentScrollArea : public QScrollArea {
public:
    // Height-for-width has to be set on the policy as well, because layouts ask for it. The
    // viewport paints its own background, so its fill is switched off separately.
    ContentScrollArea() {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setBackgroundRole(QPalette::NoRole);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }
    // As tall as the content at a width; the page may give less, and the content scrolls.
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    // Content that does not trade width for height answers with its hinted height; without content
    // the height is 0.
    int heightForWidth(int width) const override {
        if (!widget()) return 0;
        return widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : widget()->sizeHint().height();
    }
    // Follows the content's preferred width and the height at that width, since QScrollArea's own
    // hint is bounded however large the content is.
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const int w = widget()->sizeHint().width();
        return QSize(w, heightForWidth(w));
    }
    // Lets the page's layout shrink the area below its content; without this the content would
    // hold the height instead of scrolling.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// Starts gently and settles slowly at the end; the last point, (1, 1), closes the curve at full
// progress.
QEasingCurve hoverCurve() {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1, 1));
    return c;
}

}  // namespace

// A null widget or one that was never marked gives false, as a missing property converts to false.
bool DeskBoundaryKey::isBoundary(const QWidget* widget) {
    return widget && widget->property(kBoundaryProperty).toBool();
}

void DeskBoundaryKey::markBoundary(QWidget* widget) {
    widget->setProperty(kBoundaryProperty, true);
}

// ---------------------------------------------------------------------------------------------------

DeskAntCard::DeskAntCard(const std::optional<QString>& title, QWidget* child, const QMargins& padding, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // Keeps the children off the 1 px border that paintEvent draws on the card itself.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (title) {
        m_bar = new QWidget;
        m_bar->setMinimumHeight(56);
        auto* bar = new QHBoxLayout(m_bar);
        // With the card's own 1 px margin the title stands 24 px in. The 1 px at the bottom is
        // left for the rule under the bar.
        bar->setContentsMargins(23, 0, 23, 1);
        m_title = new TlLabel(*title);
        m_title->setFixedStyle(tlTextRoles().bodyLarge.withWeight(500).withHeight(1.4), &TlColors::text);
        tlSetAccessibleRole(m_title, QAccessible::Heading);
        // The title's width is ignored in the layout, so a long title does not force the card
        // wider.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        bar->addWidget(m_title, 1, Qt::AlignVCenter);
        column->addWidget(m_bar);
    }
    auto* body = new QVBoxLayout;
    // The border's pixel is taken off the padding, so the content stands exactly `padding` from
    // the card's edge. With a title the top keeps its full value, since it is measured from the
    // bar: padding 24 gives 23 at the left and 24 on top, or 23 on top without a title.
    body->setContentsMargins(padding - QMargins(1, title ? 0 : 1, 1, 1));
    if (child) body->addWidget(child);
    column->addLayout(body);
    // As tall as its content: stretched taller, the content stays at the top.
    column->addStretch(1);
}

int DeskAntCard::titleBarHeight() const {
    return m_bar ? m_bar->height() : 0;
}

void DeskAntCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    paintBox(this, 8, c.border);
    if (!m_bar) return;
    QPainter p(this);
    // QRect's bottom is the last row inside the rectangle, so for a bar of 56 px from y = 1 the
    // rule fills row 56, the one its bottom margin leaves free.
    p.fillRect(QRectF(1, m_bar->geometry().bottom(), width() - 2, 1), c.border);
}

// ---------------------------------------------------------------------------------------------------

DeskChartLegendItem::DeskChartLegendItem(const QColor& color, const QString& label, QWidget* parent)
    : QWidget(parent), m_color(color), m_label(new TlLabel(label)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 0, 0);  // the dot and its 8 px gap
    row->setSpacing(0);
    m_label->setStyleRole(&TlTextTheme::lead, &TlColors::text);
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets the label shrink below its text in a narrow legend, while the item's Maximum policy
    // keeps it from being stretched beyond its content.
    m_label->setMinimumWidth(0);
    row->addWidget(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString DeskChartLegendItem::label() const {
    return m_label->text();
}

void DeskChartLegendItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // Centres the 6 px dot on the item's height, in the space the left margin keeps free.
    p.drawEllipse(QRectF(0, height() / 2.0 - 3, 6, 6));
}

// ---------------------------------------------------------------------------------------------------

DeskChartCard::DeskChartCard(std::shared_ptr<DeskBoundaryKey> key, const QList<QWidget*>& children, QWidget* header,
                             qreal gap, const QMargins& padding, QWidget* parent)
    : QWidget(parent), m_key(std::move(key)), m_scroll(new ContentScrollArea), m_box(new ChartBox) {
    // `padding` lies outside the framed box, so it is not part of the widget the key is attached
    // to; the 18 px margins inside the box are.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding);
    outer->setSpacing(0);
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(0);
    // Layout spacing takes whole pixels, so the gap is rounded: 12.5 becomes 13, and the header
    // gets 4 more than that.
    const int space = int(std::lround(gap));
    if (header) {
        column->addWidget(header);
        column->addSpacing(space + 4);
    }
    for (int i = 0; i < children.size(); ++i) {
        if (i > 0) column->addSpacing(space);
        column->addWidget(children.at(i));
    }
    column->addStretch(1);  // a taller box keeps its content at the top
    // Marked before it is attached, so the key receives a widget that already passes isBoundary.
    // The key may be null, and then the box is only marked.
    DeskBoundaryKey::markBoundary(m_box);
    if (m_key) m_key->attach(m_box);
    // The box's layout has to be in place before this call, which also hands the box to the scroll
    // area.
    m_scroll->setWidget(m_box);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // the rows inside are the stops; the wheel and the bar scroll it
    outer->addWidget(m_scroll);
}

// ---------------------------------------------------------------------------------------------------

// The 64 px tile with the icon: a soft fill and border of the primary colour, a small shadow, and the
// icon with a soft shadow of its own colour.
class DeskOverviewStatCard::Tile : public QWidget {
public:
    // The widget measures 72 px, the 64 px tile and 4 px on each side, because a widget cannot
    // paint its shadow outside its own area. Mouse events pass through to the card.
    Tile(const TlIcon& icon, const QColor& color) : m_icon(icon), m_color(color) {
        setFixedSize(64 + 2 * kMargin, 64 + 2 * kMargin);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    static constexpr int kMargin = 4;  // room for the tile's shadow

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        const bool dark = TlTheme::of(this).isDark();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(kMargin, kMargin, 64, 64);
        tlPaintShadows(p, tile, 0, {TlShadow{tlWithAlpha(c.primary, dark ? 0.2 : 0.1), QPointF(0, 2), 4, 0}});
        // Going through rgb() drops any alpha of the primary colour, so the light fill is mixed
        // with an opaque colour.
        const QColor fill = dark ? c.surface2 : tlLerpColor(c.surface, QColor(c.primary.rgb()), 0.03);
        p.fillRect(tile, fill);
        p.setPen(QPen(dark ? c.border : tlWithAlpha(c.primary, 0.1), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(tile.adjusted(0.5, 0.5, -0.5, -0.5));
        // The shadow goes first so that the icon lies on top of it.
        paintIconShadow(p, tile);
        m_icon.paint(p, tile, 40, m_color);
    }

private:
    // Blurring is costly, so the result is kept in the pixmap cache. The key holds what varies
    // here, the glyph, the shadow colour with its alpha, and the pixel ratio. The sizes and the
    // blur are fixed; if they ever vary, they must join the key.
    void paintIconShadow(QPainter& p, const QRectF& tile) {
        const qreal dpr = devicePixelRatioF();
        const QColor shadow = tlWithAlpha(m_color, m_color.alphaF() * 0.3);
        const QString key = QStringLiteral("desk-icon-shadow/%1/%2/%3")
                                .arg(m_icon.codepoint)
                                .arg(shadow.rgba(), 8, 16, QLatin1Char('0'))
                                .arg(dpr, 0, 'f', 2);
        QPixmap pm;
        if (!QPixmapCache::find(key, &pm)) {
            // The mask is made in device pixels: at a ratio of 1.25 it is 80 px wide, and the
            // painter is scaled to match.
            const int side = int(std::ceil(64 * dpr));
            QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                // The inner scope ends this painter before the image is converted.
                QPainter mp(&mask);
                mp.scale(dpr, dpr);
                m_icon.paint(mp, QRectF(0, 0, 64, 64), 40, Qt::black);  // a mask: only its alpha is read
            }
            // The blur works on device pixels, so its sigma grows with the ratio and looks equally
            // soft on each screen.
            pm = QPixmap::fromImage(tlBlurMask(mask.convertToFormat(QImage::Format_Alpha8), tlBlurSigma(4) * dpr, shadow));
            // Set before the pixmap is cached, so a cached copy also draws at 64 logical pixels.
            pm.setDevicePixelRatio(dpr);
            QPixmapCache::insert(key, pm);
        }
        p.drawPixmap(tile.topLeft() + QPointF(0, 2), pm);
    }

    TlIcon m_icon;
    QColor m_color;
};

DeskOverviewStatCard::DeskOverviewStatCard(const TlIcon& icon, const QColor& color, const QString& value,
                                           const QList<Line>& lines, QWidget* parent)
    : QWidget(parent), m_color(color), m_hover(new TlTween(0, this)), m_value(new TlCountUp(value)) {
    auto* row = new QHBoxLayout(this);
    // The tile widget brings 4 px of empty margin, which is taken off here and from the spacing
    // after it: 20 + 4 puts the visible tile 24 px in, and 16 + 4 leaves 20 before the text.
    row->setContentsMargins(24 - Tile::kMargin, 24 - Tile::kMargin, 24, 24);
    row->setSpacing(0);
    row->addWidget(new Tile(icon, color), 0, Qt::AlignTop);
    row->addSpacing(20 - Tile::kMargin);
    auto* column = new QVBoxLayout;
    // Gives the 4 px back at the top, so the value starts level with the visible tile.
    column->setContentsMargins(0, Tile::kMargin, 0, 0);
    column->setSpacing(0);
    m_value->setFixedStyle(tlTextRoles().title.withHeight(1.4), &TlColors::text);
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_value);
    column->addSpacing(12);
    for (const Line& line : lines) {
        auto* label = new TlCountUp(line.text);
        label->setFixedStyle(tlTextRoles().lead.withHeight(1.5), &TlColors::text);
        if (line.color) label->setColorOverride(*line.color);
        // A line longer than the card ("2 mit überfälligen Aufgaben") goes on over the next, whole.
        label->setWrapping(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(label);
        m_lines.append(label);
    }
    column->addStretch(1);
    row->addLayout(column, 1);
    setAttribute(Qt::WA_Hover);
    connect(m_hover, &TlTween::changed, this, [this] { applyHover(); });
    // The tween reports only changes, so the resting shadow has to be set once by hand.
    applyHover();
}

qreal DeskOverviewStatCard::hoverAmount() const {
    return m_hover->value();
}

// Mixed at each call from the current theme and tween value, so a repaint is enough to update it.
QColor DeskOverviewStatCard::borderColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    return tlLerpColor(c.border, c.primary, m_hover->value());
}

bool DeskOverviewStatCard::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        m_hovered = event->type() == QEvent::Enter;
        m_hover->animateTo(m_hovered ? 1 : 0, TlMotion::of(this, 300), hoverCurve());
        break;
    }
    default:
        // The layer holds shadow colours computed earlier, so a new theme has to compute them
        // again; a repaint alone would leave the old ones.
        if (event->type() == TlThemeChangeEvent::eventType()) applyHover();
        break;
    }
    return QWidget::event(event);
}

// Maps the tween value h to the shadow, the lift and a repaint for the border. From rest to hover
// the shadow's offset goes from 2 to 4 and its blur from 8 to 16; halfway they are 3 and 12.
void DeskOverviewStatCard::applyHover() {
    const TlColors& c = TlTheme::of(this).colors();
    const bool dark = TlTheme::of(this).isDark();
    const qreal h = m_hover->value();
    const QColor rest = tlWithAlpha(c.shade, dark ? 0.3 : 0.06);
    const QColor hovered = dark ? tlWithAlpha(c.shade, 0.4) : tlWithAlpha(c.primary, 0.15);
    TlLayer* layer = TlLayer::of(this);
    layer->setShadows({TlShadow{tlLerpColor(rest, hovered, h), QPointF(0, 2 + 2 * h), 8 + 8 * h, 0}}, 0);
    // The lift is a sixtieth of the card's height, so a card of 120 px rises by 2 px. It moves the
    // layer, not the widget's place in its layout.
    layer->setTranslation(QPointF(0, -height() / 60.0 * h));
    update();
}

void DeskOverviewStatCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const bool dark = TlTheme::of(this).isDark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), c.surface);
    // The corner triangle, over the content; it takes no pointer events because it is only painted.
    const qreal a1 = dark ? 0.12 : 0.03;
    const qreal a2 = dark ? 0.064 : 0.012;
    const QRectF square(width() - 60, height() - 60, 60, 60);
    // The gradient runs across the whole square while only its lower right half is filled, so the
    // slanted edge starts at the middle value: 0.021 in the light theme, 0.092 in the dark one.
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, tlWithAlpha(c.primary, a1));
    gradient.setColorAt(1, tlWithAlpha(c.primary, a2));
    QPainterPath triangle;
    triangle.moveTo(square.topRight());
    triangle.lineTo(square.bottomRight());
    triangle.lineTo(square.bottomLeft());
    triangle.closeSubpath();
    p.fillPath(triangle, gradient);
    // The border comes last, so the triangle does not tint it where the two meet in the corner.
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tallowen
