/*
 * Sorts widths into size classes and places a page's single child by the class of its window.
 * Showing or reparenting the page, and resizing it or its window, lead to relayout(), which takes
 * the child's place from childRect(). heightForWidth() asks childRect() too, so the height it
 * reports belongs to the width the child will get.
 */
#include "core/widgets/tl_window.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "core/theme/tl_theme.h"

namespace tallowen {

TlWindow tlWindowClassFor(qreal width) {
    if (std::isnan(width)) return TlWindow::compact;
    if (width >= 960) return TlWindow::expanded;
    if (width >= 600) return TlWindow::medium;
    return TlWindow::compact;
}

TlWindow TlWindowContext::window(const QWidget* widget) {
    if (!widget) return TlWindow::compact;
    return tlWindowClassFor(widget->window()->width());
}

TlReadableWidth::TlReadableWidth(QWidget* child, qreal maxWidth, QWidget* parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth) {
    child->setParent(this);
    child->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// With a maximum of 680, a page 1000 wide in an expanded window gives x = (1000 - 680) / 2 = 160
// and a width of 680; a page 640 wide is filled.
QRect TlReadableWidth::childRect(int width, int height) const {
    if (TlWindowContext::window(this) == TlWindow::compact || width <= m_maxWidth)
        return QRect(0, 0, width, height);
    const int w = int(m_maxWidth);
    return QRect((width - w) / 2, 0, w, height);
}

void TlReadableWidth::relayout() {
    m_child->setGeometry(childRect(width(), height()));
    update();
}

QSize TlReadableWidth::sizeHint() const {
    return m_child->sizeHint();
}
QSize TlReadableWidth::minimumSizeHint() const {
    return m_child->minimumSizeHint();
}
bool TlReadableWidth::hasHeightForWidth() const {
    return m_child->hasHeightForWidth();
}

int TlReadableWidth::heightForWidth(int width) const {
    return m_child->heightForWidth(childRect(width, 0).width());
}

void TlReadableWidth::paintEvent(QPaintEvent*) {
    if (TlWindowContext::window(this) == TlWindow::compact) return;
    QPainter p(this);
    p.fillRect(rect(), TlTheme::of(this).colors().background);
}

void TlReadableWidth::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool TlReadableWidth::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::ParentChange:
        case QEvent::Show: {
            // The size class follows the window, which may resize without resizing this page.
            QWidget* w = window();
            if (w != m_window) {
                if (m_window) m_window->removeEventFilter(this);
                m_window = w;
                // A page that is itself the window needs no filter, as its own resizeEvent()
                // already lays it out.
                if (w && w != this) w->installEventFilter(this);
            }
            relayout();
            break;
        }
        default:
            break;
    }
    return QWidget::event(e);
}

bool TlReadableWidth::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) relayout();
    // No layout manages the child, so a change of its size hints has to be passed on to the layout
    // around this page.
    if (watched == m_child && event->type() == QEvent::LayoutRequest) updateGeometry();
    return false;
}

}  // namespace tallowen
