#include "core/widgets/tl_pill.h"

#include <QPainter>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
const TlTextStyle kBadgeText{11.5, 700, 1.2, 0, {}, false};
constexpr qreal kIcon = 12;
constexpr qreal kGap = 4;
}  // namespace

TlBadgeLabel::TlBadgeLabel(const QString& label, TlTone tone, qreal radius, qreal paddingX, QWidget* parent)
    : QWidget(parent), m_label(label), m_tone(tone), m_radius(radius), m_paddingX(paddingX) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

void TlBadgeLabel::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void TlBadgeLabel::setTone(TlTone tone) {
    m_tone = tone;
    update();
}

void TlBadgeLabel::setColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void TlBadgeLabel::setIcon(const TlIcon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

TlPillColors TlBadgeLabel::colors() const {
    const TlTheme& theme = TlTheme::of(this);
    return tlPillColors(theme.colors(), theme.isDark(), m_tone, m_color);
}

qreal TlBadgeLabel::widthFor(qreal labelWidth) const {
    return 2 * m_paddingX + labelWidth + (m_icon.isNull() ? 0 : kIcon + kGap);
}

QSize TlBadgeLabel::sizeHint() const {
    const qreal w = widthFor(tlTextWidth(kBadgeText, m_label));
    const qreal h = qMax(22.0, 6 + kBadgeText.lineHeight());
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize TlBadgeLabel::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const qreal w = widthFor(tlTextWidth(kBadgeText, QStringLiteral("…")));
    return QSize(qMin(hint.width(), int(std::ceil(w))), hint.height());
}

void TlBadgeLabel::paintEvent(QPaintEvent*) {
    const TlPillColors c = colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.fillPath(tlRoundedPath(box, m_radius), c.background);
    QRectF content = box.adjusted(m_paddingX, 3, -m_paddingX, -3);
    if (!m_icon.isNull()) {
        m_icon.paint(p, QRectF(content.left(), content.center().y() - kIcon / 2, kIcon, kIcon), kIcon,
                     c.foreground);
        content.setLeft(content.left() + kIcon + kGap);
    }
    tlDrawTextLine(p, content, kBadgeText, m_label, Qt::AlignLeft, c.foreground);
}

}  // namespace tallowen
