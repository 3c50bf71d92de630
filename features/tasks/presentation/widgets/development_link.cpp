/*
 * Draws a one-line text link as a button and opens its address in the browser on a click. The
 * click goes through openGithubLink(), which repeats the check on the address, so a refused link
 * can still be shown but does nothing. The size hints and the painting share one font, so the
 * measured width fits the drawn text.
 */
#include "features/tasks/presentation/widgets/development_link.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

TlTextStyle linkStyle(bool monospace) {
    return monospace ? tlTextRoles().captionEmphasis : tlTextRoles().heading;
}

}  // namespace

QFont developmentLinkFont(bool monospace) {
    QFont font = linkStyle(monospace).font();
    if (monospace) font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    return font;
}

bool githubLinkOpenable(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !parsed.host().isEmpty();
}

void openGithubLink(const QString& url) {
    // Parsed in the same strict mode as in the check, so the address opened is the one that was
    // checked.
    if (githubLinkOpenable(url)) QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

DevelopmentLink::DevelopmentLink(const QString& text, const QString& url, bool monospace, QWidget* parent)
    : TlButtonBase(1, parent), m_url(url), m_monospace(monospace) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &DevelopmentLink::clicked, this, [this] { openGithubLink(m_url); });
}

QSize DevelopmentLink::sizeHint() const {
    const QFontMetricsF metrics(developmentLinkFont(m_monospace));
    const int padding = m_monospace ? 12 : 0;
    // Rounded up, as a width of 80.3 cut to 80 would elide the text. The 12 px of padding match
    // the 6 px taken from each side in paintEvent().
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + padding, int(std::ceil(metrics.height())) + (m_monospace ? 6 : 2));
}

QSize DevelopmentLink::minimumSizeHint() const {
    // A plain link may shrink to 24 px and be elided; a monospace one keeps its full width.
    return QSize(m_monospace ? sizeHint().width() : 24, sizeHint().height());
}

void DevelopmentLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = tlRoundedPath(box, m_monospace ? 6 : 4);
    if (m_monospace) p.fillPath(shape, c.muted);
    p.setFont(developmentLinkFont(m_monospace));
    p.setPen(c.primary);
    const QRectF textBox = m_monospace ? box.adjusted(6, 0, -6, 0) : box;
    const QString shown = QFontMetricsF(p.font()).elidedText(text(), Qt::ElideRight, textBox.width());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
    tlPaintInk(p, this, shape, inkState());
}

}  // namespace tallowen

#include "moc_development_link.cpp"
