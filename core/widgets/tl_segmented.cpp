#include "core/widgets/tl_segmented.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
constexpr qreal kPadding = 4;
constexpr qreal kHeight = 44;
const TlTextStyle kLabel{13.5, 600, 1.3, 0, {}, false};
}  // namespace

TlSegmented::TlSegmented(const QList<Option>& options, const QVariant& selected, QWidget* parent)
    : QWidget(parent),
      m_options(options),
      m_selected(selected),
      m_thumb(new TlTween(0, this)),
      m_colour(new TlTween(1, this)) {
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
    m_previousIndex = selectedIndex();
    m_thumb->jumpTo(m_previousIndex);
    updateGeometry();
    update();
}

void TlSegmented::setSelected(const QVariant& selected) {
    if (selected == m_selected) return;
    const int before = selectedIndex();
    m_selected = selected;
    if (selectedIndex() == before) return;
    m_previousIndex = before;
    moveThumb(true);
}

int TlSegmented::selectedIndex() const {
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

qreal TlSegmented::thumbPosition() const {
    return m_thumb->value() * segmentWidth(width() - 2 * kPadding, int(m_options.size()));
}

void TlSegmented::moveThumb(bool animate) {
    m_thumb->animateTo(selectedIndex(), animate ? TlMotion::of(this, 320) : 0, TlCurves::standard());
    // The label colours fade over a fixed 200 ms, also with reduced motion.
    m_colour->jumpTo(0);
    m_colour->animateTo(1, isVisible() ? 200 : 0, TlCurves::linear());
    update();
}

QSize TlSegmented::sizeHint() const {
    qreal widest = 0;
    for (const Option& o : m_options) widest = qMax(widest, tlTextWidth(kLabel, o.label));
    const qreal w = 2 * kPadding + m_options.size() * (widest + 24);
    return QSize(int(std::ceil(w)), int(kHeight));
}

QSize TlSegmented::minimumSizeHint() const {
    return QSize(int(2 * kPadding + m_options.size() * 32), int(kHeight));
}

int TlSegmented::indexAt(const QPointF& pos) const {
    const QRectF inner = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (!inner.contains(pos) || m_options.isEmpty()) return -1;
    const qreal w = segmentWidth(inner.width(), int(m_options.size()));
    return qBound(0, int((pos.x() - inner.left()) / w), int(m_options.size()) - 1);
}

void TlSegmented::activate(int index) {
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
    if (index >= 0 && index == m_pressIndex) activate(index);
    m_pressIndex = -1;
}

void TlSegmented::keyPressEvent(QKeyEvent* event) {
    const int count = int(m_options.size());
    const int current = selectedIndex();
    switch (event->key()) {
        case Qt::Key_Left:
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
        default:
            QWidget::keyPressEvent(event);
    }
}

void TlSegmented::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = tlIsKeyboardFocus(event);
    QWidget::focusInEvent(event);
    update();
}

void TlSegmented::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
    update();
}

void TlSegmented::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), kHeight);
    p.fillPath(tlRoundedPath(track, 14), c.divider);
    const int count = int(m_options.size());
    if (count == 0) return;
    const QRectF inner = track.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const qreal w = segmentWidth(inner.width(), count);
    const QRectF thumb(inner.left() + thumbPosition(), inner.top(), w, inner.height());
    tlPaintShadows(p, thumb, 10, c.shadowSm);
    p.fillPath(tlRoundedPath(thumb, 10), c.surface);
    if (m_keyboardFocus && hasFocus())
        tlPaintInk(p, this, tlRoundedPath(thumb, 10), TlInkState{false, false, true});
    const int selected = selectedIndex();
    const qreal t = m_colour->value();
    for (int i = 0; i < count; ++i) {
        const QRectF segment(inner.left() + i * w, inner.top(), w, inner.height());
        QColor colour = c.text3;
        if (i == selected)
            colour = tlLerpColor(c.text3, c.text, t);
        else if (i == m_previousIndex && t < 1)
            colour = tlLerpColor(c.text, c.text3, t);
        tlDrawTextLine(p, segment.adjusted(8, 0, -8, 0), kLabel, m_options[i].label, Qt::AlignHCenter,
                       colour);
    }
}

}  // namespace tallowen
