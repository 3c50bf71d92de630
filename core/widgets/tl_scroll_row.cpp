#include "core/widgets/tl_scroll_row.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {
constexpr int kButtonSize = 28;
// The strip a shown chevron takes at its end of the row.
constexpr int kStrip = kButtonSize + 4;
// Room kept beside a revealed control.
constexpr int kRevealMargin = 16;
}  // namespace

TlScrollRow::TlScrollRow(QWidget* parent) : QWidget(parent) {
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);  // setWidget turned it on

    const auto makeButton = [this](const TlIcon& icon, int direction) {
        auto* button = new TlIconButton(icon, QString(), kButtonSize, this);
        button->setIconSize(18);
        // The controls themselves take the focus (and scroll into view); the chevrons are for the pointer.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, direction] { scrollBy(direction); });
        return button;
    };
    m_back = makeButton(TlIcons::chevronLeft, -1);
    m_forward = makeButton(TlIcons::chevronRight, 1);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_back->setToolTip(l10n.deskPrevious());
        m_back->setAccessibleName(l10n.deskPrevious());
        m_forward->setToolTip(l10n.deskNext());
        m_forward->setAccessibleName(l10n.deskNext());
    });

    QScrollBar* bar = m_scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { syncButtons(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        syncButtons();
        if (m_pending) revealNow(m_pending);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !m_content->isAncestorOf(now)) return;
        m_pending = now;  // kept in view from now on, as a revealed control is
        revealNow(now);
    });
}

int TlScrollRow::offset() const {
    return m_scroll->horizontalScrollBar()->value();
}

QSize TlScrollRow::sizeHint() const {
    return m_content->sizeHint();
}

QSize TlScrollRow::minimumSizeHint() const {
    return QSize(2 * kStrip + kRevealMargin, m_content->minimumSizeHint().height());
}

void TlScrollRow::reveal(QWidget* child) {
    m_pending = child;
    // After the layout has placed the content (the range of the scroll follows it).
    QTimer::singleShot(0, this, [this] {
        if (m_pending) revealNow(m_pending);
    });
}

void TlScrollRow::revealNow(QWidget* child) {
    if (!child || !m_content->isAncestorOf(child)) return;
    m_scroll->ensureWidgetVisible(child, kRevealMargin, 0);
}

void TlScrollRow::scrollBy(int direction) {
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    bar->setValue(bar->value() + direction * qMax(40, m_scroll->viewport()->width() * 2 / 3));
}

void TlScrollRow::syncButtons() {
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const bool back = bar->value() > bar->minimum();
    const bool forward = bar->value() < bar->maximum();
    m_back->setVisible(back);
    m_forward->setVisible(forward);
    // A chevron has its own strip beside the row, so no cut control shows under or past it.
    const QRect shown = rect().adjusted(back ? kStrip : 0, 0, forward ? -kStrip : 0, 0);
    if (m_scroll->geometry() != shown) m_scroll->setGeometry(shown);
}

void TlScrollRow::resizeEvent(QResizeEvent*) {
    const int y = (height() - kButtonSize) / 2;
    m_back->setGeometry(0, y, kButtonSize, kButtonSize);
    m_forward->setGeometry(width() - kButtonSize, y, kButtonSize, kButtonSize);
    m_scroll->setGeometry(rect());
    syncButtons();
}

bool TlScrollRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // An ordinary (vertical) wheel scrolls the row sideways.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const int steps = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
        if (steps == 0) return false;
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - steps / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tallowen
