/*
 * Shows a row of options with a thumb under the selected one, and turns clicks and keys into
 * requests for another. Input ends in activate(), which only emits `changed`; the thumb moves once
 * the caller answers with setSelected(). That starts two tweens, one for the thumb's place and one
 * for the label colours, and their ticks repaint the widget. Painting, hit testing and the
 * accessible rectangles share segmentRect(), so they agree on where a segment lies.
 */
#include "core/widgets/tl_segmented.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
constexpr qreal kPadding = 4;
constexpr qreal kHeight = 44;
constexpr qreal kLabelInset = 8;
const TlTextStyle kLabel = tlTextRoles().bodyStrong;

// The height of the track: 44, or more when the text is set larger.
qreal trackHeight() {
    // The line gets the padding of 4 above and below plus 12 of air: a line height of 20 needs 40,
    // so 44 stands, while 30 gives 50.
    return qMax(kHeight, std::ceil(kLabel.lineHeight()) + 2 * kPadding + 12);
}

}  // namespace

TlSegmented::TlSegmented(const QList<Option>& options, const QVariant& selected, QWidget* parent)
    : QWidget(parent),
      m_options(options),
      m_selected(selected),
      m_thumb(new TlTween(0, this)),
      m_colour(new TlTween(1, this)) {
    tlEnsureAccessibility();
    tlTrackFocusVisibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    connect(m_thumb, &TlTween::changed, this, [this] { update(); });
    connect(m_colour, &TlTween::changed, this, [this] { update(); });
    m_previousIndex = selectedIndex();
    m_thumb->jumpTo(m_previousIndex);
}

void TlSegmented::setOptions(const QList<Option>& options) {
    m_options = options;
    // The old index may now mean another option, so the previous index is set to the current one
    // and the thumb jumps. Otherwise an unrelated label could fade out.
    m_previousIndex = selectedIndex();
    m_thumb->jumpTo(m_previousIndex);
    updateGeometry();
    update();
}

void TlSegmented::setSelected(const QVariant& selected) {
    if (selected == m_selected) return;
    // Read before the assignment, because selectedIndex() compares against m_selected.
    const int before = selectedIndex();
    m_selected = selected;
    // The value can change while the shown index does not: going from a value that matches nothing
    // to the first option's value stays at index 0, so there is nothing to animate.
    if (selectedIndex() == before) return;
    m_previousIndex = before;
    moveThumb(true);
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
}

int TlSegmented::accessibleItemCount() const {
    return int(m_options.size());
}

QString TlSegmented::accessibleItemName(int index) const {
    return m_options.value(index).label;
}

void TlSegmented::accessibleItemState(int index, QAccessible::State& state) const {
    state.checkable = true;
    // Both tests are needed. The index alone would report the first option as checked when nothing
    // matches, and the value alone would check every duplicate.
    state.checked = selectedIndex() == index && m_options.value(index).value == m_selected;
    state.focusable = true;
    state.focused = hasFocus() && state.checked;
}

QRect TlSegmented::accessibleItemRect(int index) const {
    return segmentRect(index).toRect();
}

void TlSegmented::pressAccessibleItem(int index) {
    choose(index);
}

void TlSegmented::choose(int index) {
    activate(index);
}

int TlSegmented::selectedIndex() const {
    // The first of several equal values wins. The fallback of 0 also comes back for an empty list,
    // so callers must check the count before they index with it.
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].value == m_selected) return i;
    return 0;
}

qreal TlSegmented::segmentWidth(qreal innerWidth, int count) {
    return count > 0 ? innerWidth / count : 0;
}

qreal TlSegmented::thumbOffset(qreal innerWidth, int count, int index) {
    return index * segmentWidth(innerWidth, count);
}

// The widths add up to innerWidth in both modes. With 300 and labels of 40, 40 and 120, the padded
// widths are 56, 56 and 136; the last exceeds the equal 100, so they are scaled by 300 / 248 to
// about 67.7, 67.7 and 164.5.
QList<qreal> TlSegmented::segmentWidths(qreal innerWidth, const QList<qreal>& labelWidths) {
    const qsizetype count = labelWidths.size();
    QList<qreal> widths;
    if (count == 0) return widths;
    const qreal equal = innerWidth / count;
    qreal natural = 0;
    bool fits = true;
    for (qreal w : labelWidths) {
        natural += w + 2 * kLabelInset;
        fits = fits && w + 2 * kLabelInset <= equal;
    }
    // Equal segments while every label fits; otherwise each takes its share of its label's width,
    // so a long label ("Kanban-Board") is not cut while shorter ones have room to spare.
    for (qreal w : labelWidths) widths.append(fits || natural <= 0 ? equal : (w + 2 * kLabelInset) * innerWidth / natural);
    return widths;
}

// Measured afresh on each call, so new options or a resize leave no stale geometry. An index out
// of range gives a rectangle of zero width.
QRectF TlSegmented::segmentRect(int index) const {
    const QRectF inner = QRectF(0, 0, width(), trackHeight()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    QList<qreal> labels;
    for (const Option& o : m_options) labels.append(tlTextWidth(kLabel, o.label));
    const QList<qreal> widths = segmentWidths(inner.width(), labels);
    qreal x = inner.left();
    for (int i = 0; i < index && i < widths.size(); ++i) x += widths[i];
    const qreal w = index >= 0 && index < widths.size() ? widths[index] : 0;
    return QRectF(x, inner.top(), w, inner.height());
}

qreal TlSegmented::thumbPosition() const {
    return thumbRect().left() - kPadding;
}

QRectF TlSegmented::thumbRect() const {
    // Between the two segments the thumb is passing, in proportion.
    const qreal v = m_thumb->value();
    // At 1.25 the thumb is a quarter of the way from segment 1 to segment 2, in both left edge and
    // width. At the last index the second segment is clamped to the first, so the thumb stays on
    // it.
    const int a = int(std::floor(v));
    const int b = qMin(int(m_options.size()) - 1, a + 1);
    const QRectF ra = segmentRect(a);
    const QRectF rb = segmentRect(b);
    const qreal f = v - a;
    return QRectF(ra.left() + (rb.left() - ra.left()) * f, ra.top(), ra.width() + (rb.width() - ra.width()) * f,
                  ra.height());
}

void TlSegmented::moveThumb(bool animate) {
    const int ms = animate ? TlMotion::of(this, 320) : 0;
    m_thumb->animateTo(selectedIndex(), ms, TlCurves::standard());
    // The fade restarts from 0 on each move, even when the last one is still running.
    m_colour->jumpTo(0);
    m_colour->animateTo(1, animate ? TlMotion::of(this, 200) : 0, TlCurves::linear());
    update();
}

QSize TlSegmented::sizeHint() const {
    qreal total = 0;
    // 24 per label is more than the 16 that segmentWidths() counts, so at this width every label
    // has room, whether the segments are equal or proportional.
    for (const Option& o : m_options) total += tlTextWidth(kLabel, o.label) + 24;
    return QSize(int(std::ceil(2 * kPadding + total)), int(trackHeight()));
}

QSize TlSegmented::minimumSizeHint() const {
    return QSize(int(2 * kPadding + m_options.size() * 32), int(trackHeight()));
}

int TlSegmented::indexAt(const QPointF& pos) const {
    for (int i = 0; i < m_options.size(); ++i)
        if (segmentRect(i).contains(pos)) return i;
    // The padding around the segments belongs to none of them, so a press there has no target.
    return -1;
}

void TlSegmented::activate(int index) {
    // This also covers the keys when there are no options: Right asks for index -1 and Left for
    // index 0, and both are turned away here.
    if (index < 0 || index >= m_options.size()) return;
    // The segment shown as selected does nothing (also when the selection matches no option and
    // the first segment is shown).
    if (index == selectedIndex() && m_options[index].value == m_selected) return;
    emit changed(m_options[index].value);
}

void TlSegmented::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressIndex = indexAt(event->position());
}

void TlSegmented::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = indexAt(event->position());
    // Press and release must hit the same segment, so dragging off before letting go cancels. The
    // test for -1 keeps a press and release in the padding from counting as a match.
    if (index >= 0 && index == m_pressIndex) activate(index);
    m_pressIndex = -1;
}

void TlSegmented::keyPressEvent(QKeyEvent* event) {
    const int count = int(m_options.size());
    const int current = selectedIndex();
    switch (event->key()) {
        case Qt::Key_Left:
            // The step is clamped and does not wrap, so Left on the selected first option ends in
            // activate() without a signal.
            activate(qMax(0, current - 1));
            return;
        case Qt::Key_Right:
            activate(qMin(count - 1, current + 1));
            return;
        case Qt::Key_Home:
            activate(0);
            return;
        case Qt::Key_End:
            activate(count - 1);
            return;
        case Qt::Key_Up:
            activate(qMax(0, current - 1));
            return;
        case Qt::Key_Down:
            activate(qMin(count - 1, current + 1));
            return;
        default:
            // Keys not used here go to the base class, which ignores them so that a parent can act
            // on them.
            QWidget::keyPressEvent(event);
    }
}

void TlSegmented::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TlSegmented::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TlSegmented::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), trackHeight());
    p.fillPath(tlRoundedPath(track, 14), c.divider);
    const int count = int(m_options.size());
    if (count == 0) return;
    const QRectF thumb = thumbRect();
    tlPaintShadows(p, thumb, 10, c.shadowSm);
    p.fillPath(tlRoundedPath(thumb, 10), c.surface);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(thumb, 10));
    const int selected = selectedIndex();
    const qreal t = m_colour->value();
    for (int i = 0; i < count; ++i) {
        const QRectF segment = segmentRect(i);
        QColor colour = c.text3;
        // The new label fades in while the previous one fades out: at 0.25 each has gone a quarter
        // of its way. When both indexes are the same, as after setOptions(), this first branch
        // wins.
        if (i == selected)
            colour = tlLerpColor(c.text3, c.text, t);
        else if (i == m_previousIndex && t < 1)
            colour = tlLerpColor(c.text, c.text3, t);
        tlDrawTextLine(p, segment.adjusted(kLabelInset, 0, -kLabelInset, 0), kLabel, m_options[i].label, Qt::AlignHCenter,
                       colour);
    }
}

}  // namespace tallowen
