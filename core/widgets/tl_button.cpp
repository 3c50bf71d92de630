/*
 * Turns a variant, a size and some overrides into a self-painted button. Tweens hold the moving
 * values: opacity, pressed fill and spinner angle repaint the widget, while the glow rebuilds the
 * shadow on its layer. Setters store a value and refresh what depends on it: geometry for size,
 * decoration for variant or fill, a repaint for colour. `contentWidth` measures for the size hints
 * what `paintEvent` lays out again with the same gaps, so a change to one needs the same change in
 * the other.
 */
#include "core/widgets/tl_button.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_layer.h"

namespace tallowen {

namespace {

struct VariantLook {
    QColor fill;
    QColor pressedFill;
    QColor text;
    QColor border;  // invalid: none
    QColor glow;    // invalid: none
};

// The look is built from the given palette on every call and kept nowhere, so after a theme change
// a repaint and new shadows are enough. The return after the switch serves a value outside the
// enum: primary colours without a glow.
VariantLook lookOf(TlButtonVariant v, const TlColors& c) {
    const QColor white = c.onAccent;
    switch (v) {
        case TlButtonVariant::primary:
            return {c.primary, c.primaryPressed, white, {}, c.accentBright};
        case TlButtonVariant::secondary:
            return {c.surface2, c.surface2, c.text, {}, {}};
        case TlButtonVariant::soft:
            return {c.primarySoft, c.primarySoft, c.primaryText, {}, {}};
        case TlButtonVariant::outline:
            return {c.surface, c.surface, c.text, c.border, {}};
        case TlButtonVariant::ghost:
            return {Qt::transparent, Qt::transparent, c.primaryText, {}, {}};
        case TlButtonVariant::danger:
            return {c.danger, c.danger, white, {}, c.danger};
        case TlButtonVariant::white:
            // A white button on a dark hero or a coloured band, the same in both themes.
            return {white, white, c.ink, {}, {}};
        case TlButtonVariant::glass:
            return {tlWithAlpha(white, 0.12), tlWithAlpha(white, 0.12), white, {}, {}};
    }
    return {c.primary, c.primaryPressed, white, {}, {}};
}

}  // namespace

TlButton::TlButton(const QString& label, QWidget* parent)
    : TlButtonBase(0.97, parent) {
    setText(label);
    init(TlButtonVariant::primary);
}

TlButton::TlButton(const QString& label, TlButtonVariant variant, QWidget* parent)
    : TlButtonBase(0.97, parent) {
    setText(label);
    init(variant);
}

// Both constructors end here. The tweens have to exist before `updateDecoration`, which uses the
// glow and opacity ones at once; passing false gives them a duration of 0, so a new button does
// not fade into its first look.
void TlButton::init(TlButtonVariant variant) {
    m_variant = variant;
    m_opacity = new TlTween(1, this);
    m_pressFill = new TlTween(0, this);
    m_glow = new TlTween(1, this);
    m_spin = new TlTween(0, this);
    for (TlTween* t : {m_opacity, m_pressFill, m_spin})
        connect(t, &TlTween::changed, this, [this] { update(); });
    // The glow is a shadow on the layer and not part of `paintEvent`, so a repaint alone would not
    // move it.
    connect(m_glow, &TlTween::changed, this, [this] { updateShadows(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateDecoration(false);
}

void TlButton::setVariant(TlButtonVariant variant) {
    if (variant == m_variant) return;
    m_variant = variant;
    updateDecoration(true);
    update();
}

void TlButton::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    updateGeometry();
    // The corner radius changes between 16 and 12 with the size, and the shadow has to follow the
    // same corners.
    updateShadows();
    update();
}

void TlButton::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    // Once `m_loading` is set, the base class swallows mouse and activation key events, so the
    // release of a press already under way would never arrive and the button would stay down.
    // Lifting it here does not emit `clicked`.
    if (loading && isDown()) setDown(false);
    m_spin->jumpTo(0);
    syncSpinner();
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QAccessible::State changed;
    // This marks which state has changed, not its new value, so it is set both when loading starts
    // and when it ends.
    changed.disabled = true;
    tlNotifyStateChanged(this, changed);
    updateGeometry();  // the label leaves and comes back: the size hint changes
    update();
}

// Can be called at any time and in any order: it compares what should be with what is and does
// nothing when they agree. The child named "spinner" is itself the record that the arc turns,
// which `isSpinning` reads too.
void TlButton::syncSpinner() {
    // One turn per second while loading; a still arc with reduced motion or while hidden.
    auto* spin = m_spin->findChild<QVariantAnimation*>(QStringLiteral("spinner"));
    const bool turning = m_loading && isVisible() && !TlMotion::isReduced(this);
    if (!turning) {
        delete spin;
        return;
    }
    if (spin) return;
    spin = new QVariantAnimation(m_spin);
    spin->setObjectName(QStringLiteral("spinner"));
    spin->setStartValue(0.0);
    // 0 and 360 degrees draw the same arc, so the endless loop (-1) shows no jump when it starts
    // over.
    spin->setEndValue(360.0);
    spin->setDuration(1000);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, m_spin, [this](const QVariant& v) { m_spin->jumpTo(v.toReal()); });
    spin->start();
}

bool TlButton::isSpinning() const {
    return m_spin->findChild<QVariantAnimation*>(QStringLiteral("spinner")) != nullptr;
}

void TlButton::setExpand(bool expand) {
    m_expand = expand;
    setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

void TlButton::setMinimumButtonHeight(std::optional<qreal> height) {
    // An empty value brings back the default of the size, through `value_or` in `heightForSize`.
    m_height = height;
    updateGeometry();
}

void TlButton::setLeadingIcon(const TlIcon& icon) {
    m_leading = icon;
    updateGeometry();
    update();
}

void TlButton::setPicture(const QIcon& picture) {
    m_picture = picture;
    updateGeometry();
    update();
}

void TlButton::setTrailingIcon(const TlIcon& icon) {
    m_trailing = icon;
    updateGeometry();
    update();
}

void TlButton::setForeground(const std::optional<QColor>& color) {
    m_foreground = color;
    update();
}

void TlButton::setForegroundRole(TlColorRole role) {
    m_foregroundRole = role;
    update();
}

void TlButton::setBackground(const std::optional<QColor>& color) {
    m_background = color;
    updateDecoration(true);
    update();
}

void TlButton::setSemanticLabel(const QString& label) {
    m_semanticLabel = label;
    // Passes on the resolved name, so an empty label falls back to the visible text.
    setAccessibleName(semanticLabel());
}

qreal TlButton::heightForSize() const {
    return m_height.value_or(m_compact ? 40 : 52);
}

// A picture takes the place of the leading icon, so only one of them is counted, each with its own
// gap. Example at normal size: a label of 60 with a leading and a trailing icon gives 60 + 19 + 8
// + 8 + 18 = 113.
qreal TlButton::contentWidth(qreal labelWidth) const {
    qreal w = labelWidth;
    if (!m_picture.isNull())
        w += iconSize() + 10;
    else if (!m_leading.isNull())
        w += iconSize() + 8;
    if (!m_trailing.isNull()) w += 8 + 18;
    return w;
}

QSize TlButton::sizeHint() const {
    const TlTextStyle label = TlTextStyle{labelSize(), 600, 1.2, 0, {}, false};
    // A loading button shows only its spinner but keeps the width of its label, so the buttons beside it and
    // the row they stand in do not move while the write runs.
    const qreal labelWidth = tlTextWidth(label, text());
    // The spinner's 20 matters only when the content is narrower. A normal button with a label of
    // 60 and no icons is 100 wide, loading or not; with an empty label it is 40, and 60 while
    // loading.
    const qreal w = 2 * paddingX() + qMax(contentWidth(labelWidth), m_loading ? 20.0 : 0.0);
    const qreal contentHeight = qMax(labelSize() * 1.2, m_loading ? 20.0 : iconSize());
    // The 16 is the inset of 8 above and below that `paintEvent` uses. The content can therefore
    // outgrow a requested height: at normal size, 30 gives max(30, 19.2 + 16) = 35.2, rounded up
    // to 36.
    const qreal h = qMax(heightForSize(), contentHeight + 16);
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize TlButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const TlTextStyle label = TlTextStyle{labelSize(), 600, 1.2, 0, {}, false};
    const qreal shortLabel = tlTextWidth(label, QStringLiteral("…"));
    // A layout may squeeze the label down to the width of an ellipsis while padding and icons keep
    // theirs. `qMin` keeps the minimum from exceeding the hint when the label is narrower than the
    // ellipsis, as an empty one is.
    return QSize(qMin(hint.width(), int(std::ceil(2 * paddingX() + contentWidth(shortLabel)))),
                 hint.height());
}

bool TlButton::hasGlow() const {
    const VariantLook look = lookOf(m_variant, TlTheme::of(this).colors());
    // The glow has the variant's colour, which would not match an overridden fill.
    return look.glow.isValid() && isEnabled() && !m_background;
}

// A disabled primary button is drawn in the neutral look of an idle control instead of a faded blue, which
// stood at about 2:1 against both the surface and an enabled primary button: the neutral fill is 3:1 from
// the enabled blue and its edge 3:1 from the surface, in both themes.
bool TlButton::showsDisabledLook() const {
    return m_variant == TlButtonVariant::primary && !isEnabled() && !m_loading && !m_background;
}

QColor TlButton::fillColor() const {
    const VariantLook look = lookOf(m_variant, TlTheme::of(this).colors());
    // The override is returned before the press blend, so a button with its own fill keeps that
    // colour while pressed.
    if (m_background) return *m_background;
    if (showsDisabledLook()) return TlTheme::of(this).colors().surface2;
    return tlLerpColor(look.fill, look.pressedFill, m_pressFill->value());
}

QColor TlButton::foregroundColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    // The order is the precedence: the disabled look beats both overrides, a fixed colour beats a
    // palette role, and the variant's text colour comes last.
    if (showsDisabledLook()) return c.text3;
    if (m_foreground) return *m_foreground;
    if (m_foregroundRole) return c.*m_foregroundRole;
    return lookOf(m_variant, c).text;
}

qreal TlButton::paintedOpacity() const {
    return m_opacity->value();
}

void TlButton::updateDecoration(bool animate) {
    const int decoration = animate ? TlMotion::of(this, TlDurations::press) : 0;
    m_glow->animateTo(hasGlow() ? 1 : 0, decoration);
    m_opacity->animateTo(isEnabled() || showsDisabledLook() ? 1 : 0.45, animate ? TlMotion::of(this, 240) : 0);
    // Shadows are also rebuilt directly, because the glow's colour can change while its strength
    // does not: from primary to danger the target stays 1, but the colour is another.
    updateShadows();
}

void TlButton::updateShadows() {
    const VariantLook look = lookOf(m_variant, TlTheme::of(this).colors());
    TlShadowList shadows;
    // A variant without a glow colour drops the shadow at once, even if the tween is still above
    // 0. Otherwise the strength scales the alpha: halfway through the fade it is 0.55 * 0.5 =
    // 0.275.
    if (look.glow.isValid() && m_glow->value() > 0)
        shadows.append(TlShadow{tlWithAlpha(look.glow, 0.55 * m_glow->value()), {0, 6}, 16, -6});
    TlLayer::of(this)->setShadows(shadows, radius());
}

void TlButton::pressedChanged(bool pressed) {
    m_pressFill->animateTo(pressed ? 1 : 0, TlMotion::of(this, TlDurations::press));
    update();
}

// The base class repaints after this call, so only what lies outside painting is refreshed: the
// shadow's colour, and the spinner, since the reduced motion setting may have changed as well.
void TlButton::themeChanged() {
    updateShadows();
    syncSpinner();
}

void TlButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) updateDecoration(true);
    TlButtonBase::changeEvent(event);
}

void TlButton::showEvent(QShowEvent* event) {
    TlButtonBase::showEvent(event);
    syncSpinner();
}

void TlButton::hideEvent(QHideEvent* event) {
    TlButtonBase::hideEvent(event);
    // The widget already counts as not visible here, so the animation is deleted and a hidden
    // button causes no repaints. `showEvent` starts it again if the button is still loading.
    syncSpinner();
}

void TlButton::paintEvent(QPaintEvent*) {
    const TlTheme& theme = TlTheme::of(this);
    const VariantLook look = lookOf(m_variant, theme.colors());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity->value());
    const QRectF box = QRectF(rect());
    const QPainterPath shape = tlRoundedPath(box, radius());
    p.fillPath(shape, fillColor());
    const QColor border = showsDisabledLook() ? theme.colors().control : look.border;
    if (border.isValid()) {
        const qreal w = showsDisabledLook() ? 1.0 : 1.5;
        p.setPen(QPen(border, w));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the width to keep the stroke
        // inside the box. For 1.5 that is 0.75, and a radius of 16 becomes 15.25, which keeps both
        // curves parallel.
        p.drawPath(tlRoundedPath(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius() - w / 2));
    }
    TlInkState ink = inkState();
    ink.pressed = false;  // no splash: the fill and the scale show the press
    tlPaintInk(p, this, shape, ink);

    const QColor fg = foregroundColor();
    const QRectF content = box.adjusted(paddingX(), 8, -paddingX(), -8);
    if (m_loading) {
        const QRectF spinner(content.center().x() - 10, content.center().y() - 10, 20, 20);
        const qreal stroke = 2.4;
        p.setPen(QPen(fg, stroke, Qt::SolidLine, Qt::SquareCap));
        p.setBrush(Qt::NoBrush);
        const QRectF arc = spinner.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The minus sign makes
        // the arc turn clockwise: at 90 degrees it starts at -1440 and covers three quarters of
        // the circle.
        p.drawArc(arc, int(-m_spin->value() * 16), 270 * 16);
        return;
    }
    const TlTextStyle label = TlTextStyle{labelSize(), 600, 1.2, 0, fg, false};
    const qreal leadW = !m_picture.isNull() ? iconSize() + 10 : !m_leading.isNull() ? iconSize() + 8 : 0;
    const qreal trailW = m_trailing.isNull() ? 0 : 8 + 18;
    // Icons keep their width and the label takes what is left. With a content width of 200 and a
    // leading icon (19 + 8), a label of 60 gives a group of 87, centred; a label of 300 is held to
    // 173 and the group fills the 200.
    const qreal available = qMax(0.0, content.width() - leadW - trailW);
    const qreal labelW = qMin(available, tlTextWidth(label, text()));
    const qreal total = leadW + labelW + trailW;
    qreal x = content.center().x() - total / 2;
    const qreal cy = content.center().y();
    if (!m_picture.isNull()) {
        const qreal s = iconSize();
        m_picture.paint(&p, QRectF(x, cy - s / 2, s, s).toAlignedRect());
    } else if (!m_leading.isNull()) {
        m_leading.paint(p, QRectF(x, cy - iconSize() / 2, iconSize(), iconSize()), iconSize(), fg);
    }
    x += leadW;
    tlDrawTextLine(p, QRectF(x, content.top(), labelW, content.height()), label, text());
    x += labelW;
    if (!m_trailing.isNull()) m_trailing.paint(p, QRectF(x + 8, cy - 9, 18, 18), 18, fg);
}

}  // namespace tallowen
