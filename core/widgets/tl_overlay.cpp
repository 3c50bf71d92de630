#include "core/widgets/tl_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_window.h"

namespace tallowen {

namespace {

constexpr int kSheetEntranceMs = 250;
constexpr int kSheetExitMs = 200;
constexpr int kSidePanelEntranceMs = 260;

// The surface of a sheet: the dialog theme's in dialog form (22 of space above the content), the
// bottom-sheet theme's with a drag handle in the bottom form.
class SheetFrame : public QWidget {
public:
    SheetFrame(QWidget* content, bool bottom, QWidget* parent) : QWidget(parent), m_bottom(bottom) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, bottom ? 22 : 22, 0, 0);
        column->setSpacing(0);
        column->addWidget(content);
    }
    int preferredHeight(int width) const {
        QLayout* l = layout();
        return l->hasHeightForWidth() ? l->heightForWidth(width) : l->sizeHint().height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlComponentThemes& themes = TlTheme::of(this).components();
        if (m_bottom) {
            const qreal r = themes.sheet.topRadius;
            QPainterPath path;
            const QRectF box(rect());
            path.addRoundedRect(box.adjusted(0, 0, 0, r), r, r);
            p.fillPath(path, themes.sheet.background);
            const QSizeF handle = themes.sheet.handle;
            p.fillPath(tlRoundedPath(QRectF((width() - handle.width()) / 2, 8, handle.width(), handle.height()),
                                     handle.height() / 2),
                       themes.sheet.handleColor);
        } else {
            p.fillPath(tlRoundedPath(QRectF(rect()), themes.dialog.radius), themes.dialog.background);
        }
    }

private:
    bool m_bottom;
};

int preferredHeight(QWidget* w, int width) {
    if (auto* frame = dynamic_cast<SheetFrame*>(w)) return frame->preferredHeight(width);
    if (w->hasHeightForWidth()) return w->heightForWidth(width);
    if (w->layout() && w->layout()->hasHeightForWidth()) return w->layout()->heightForWidth(width);
    return w->sizeHint().height();
}

void resumeLater(const std::shared_ptr<detail::RouteWaiter>& waiter) {
    if (!qApp) return;
    QTimer::singleShot(0, qApp, [waiter] {
        if (std::coroutine_handle<> h = std::exchange(waiter->waiting, {})) h.resume();
    });
}

QCoro::Task<QVariant> awaitRoute(TlRouteResult result) {
    co_return co_await result;
}

}  // namespace

TlOverlayRoute::TlOverlayRoute(QWidget* host, QWidget* body, Form form, const TlDialogOptions& options,
                               bool fullHeight)
    : QWidget(host),
      m_form(form),
      m_body(body),
      m_options(options),
      m_fullHeight(fullHeight),
      m_progress(new TlTween(0, this)) {
    // The durations are those of the moment it opened, whatever the setting does meanwhile.
    m_progress->setProperty("tlKeepsDuration", true);
    setFocusPolicy(Qt::ClickFocus);
    m_frame = body;
    connect(m_progress, &TlTween::changed, this, &TlOverlayRoute::apply);
    connect(m_progress, &TlTween::finished, this, [this] {
        if (m_closing) finish();
    });
}

TlOverlayRoute::~TlOverlayRoute() {
    stopRefusingInput();
    deliver(QVariant());
}

TlOverlayRoute* TlOverlayRoute::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* route = qobject_cast<TlOverlayRoute*>(const_cast<QWidget*>(w))) return route;
    return nullptr;
}

qreal TlOverlayRoute::progress() const {
    return m_progress->value();
}

TlRouteResult TlOverlayRoute::result() {
    return TlRouteResult(m_waiter);
}

void TlOverlayRoute::deliver(const QVariant& result) {
    if (m_delivered) return;
    m_delivered = true;
    m_waiter->done = true;
    m_waiter->result = result;
    resumeLater(m_waiter);
}

void TlOverlayRoute::open() {
    const bool reduced = TlMotion::isReduced(this);
    const bool sheet = m_form == Form::bottomSheet;
    const bool side = m_form == Form::sidePanel;
    m_entranceMs = reduced ? 0 : (side ? kSidePanelEntranceMs : sheet ? kSheetEntranceMs : TlDurations::dialog);
    m_exitMs = reduced ? 0 : (side ? kSheetExitMs : sheet ? kSheetExitMs : TlDurations::press);
    m_returnFocus = QApplication::focusWidget();
    // Opened while another leaves (a dialog that follows the one just closed): the focus that one holds
    // goes with it, so this one gives it back to where that one would have.
    if (TlOverlayRoute* leaving = TlOverlayRoute::of(m_returnFocus); leaving && leaving->isClosing())
        m_returnFocus = leaving->m_returnFocus;
    setGeometry(parentWidget()->rect());
    m_frame->setParent(this);
    place();
    m_frame->show();
    show();
    raise();
    apply(0);
    m_progress->animateTo(1, m_entranceMs, TlCurves::linear());
    if (!isAncestorOf(QApplication::focusWidget())) {
        if (!focusNextPrevChild(true)) setFocus(Qt::OtherFocusReason);
        if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    }
}

void TlOverlayRoute::close(const QVariant& result) {
    if (m_closing) return;
    m_closing = true;
    refuseInput();
    deliver(result);
    QPointer<TlOverlayRoute> self = this;
    emit closed(result);
    if (!self) return;
    m_progress->animateTo(0, m_exitMs, TlCurves::linear());
}

void TlOverlayRoute::hold() {
    ++m_holds;
}

void TlOverlayRoute::release() {
    if (m_holds > 0) --m_holds;
}

namespace {

// What a person does to a widget: pressing, typing, scrolling, shortcuts and drops. Hovering, painting and
// focus changes are not input.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Gesture:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// Keys that act on the application whatever is open: quitting and full screen.
bool isApplicationKey(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    QList<QKeySequence> keys = tlQuitKeys();
    keys += QKeySequence::keyBindings(QKeySequence::FullScreen);
    for (const QKeySequence& bound : keys)
        if (bound.matches(pressed) == QKeySequence::ExactMatch) return true;
    return false;
}

}  // namespace

// A route that closes takes no input while its exit plays: its buttons are enabled again (the write that
// closed it hands its dialog back), so a second click, Return or Space, or a button's mnemonic, would run
// the write once more. The focus leaves the contents for the route, and an application-wide filter drops
// every input event meant for the route or anything it holds (also a release after a press that came
// before, or a shortcut object inside it), until the route is gone.
void TlOverlayRoute::refuseInput() {
    if (m_refusing || !qApp) return;
    m_refusing = true;
    qApp->installEventFilter(this);
    // The window's focus, also while another window is active (it comes back there when this one is).
    if (QWidget* focused = window()->focusWidget(); focused && focused != this && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void TlOverlayRoute::stopRefusingInput() {
    if (!m_refusing) return;
    m_refusing = false;
    if (qApp) qApp->removeEventFilter(this);
}

bool TlOverlayRoute::eventFilter(QObject* watched, QEvent* e) {
    if (!m_refusing || !isInput(e->type())) return false;
    // The route itself and what it holds, through its windows too (a popup opened from the contents) and
    // to the objects that deliver shortcuts (a QShortcut or an action of a control inside).
    bool inside = false;
    for (QObject* o = watched; o && !inside; o = o->parent()) inside = o == this;
    if (!inside) return false;
    // Quitting and full screen still reach the window's shortcuts, as while the route is open.
    if (e->type() == QEvent::ShortcutOverride && isApplicationKey(static_cast<QKeyEvent*>(e))) return false;
    // A dragged payload is refused; anything else is taken here: it goes no further up, and a shortcut
    // override keeps the key from the window's shortcuts.
    const bool drag = e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop;
    e->setAccepted(!drag);
    return true;
}

void TlOverlayRoute::finish() {
    stopRefusingInput();
    // The focus goes back only from this route: one opened during its exit keeps the focus it took.
    QWidget* now = window()->focusWidget();
    const bool holdsFocus = !now || now == this || isAncestorOf(now);
    hide();
    QWidget* back = holdsFocus ? m_returnFocus.data() : nullptr;
    if (back && !back->isVisible()) {
        // The opener went meanwhile (a pill hidden with the release it showed): the focus goes on to the next
        // control of its window's Tab chain, so the keyboard keeps a place.
        QWidget* next = back->nextInFocusChain();
        while (next != back && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
                                 !next->focusProxy()))
            next = next->nextInFocusChain();
        back = next != back ? next : nullptr;
    }
    if (back) back->setFocus(Qt::OtherFocusReason);
    QWidget* host = parentWidget();
    setParent(nullptr);
    deleteLater();
    if (auto* overlays = qobject_cast<TlOverlayHost*>(host)) QMetaObject::invokeMethod(overlays, [overlays] {
        overlays->sync();
    }, Qt::QueuedConnection);
}

void TlOverlayRoute::place() {
    const QRect area = rect();
    if (m_form == Form::sidePanel) {
        const int w = qMin(m_sideWidth, area.width());
        m_frame->setGeometry(area.width() - w, 0, w, area.height());
        return;
    }
    if (m_form == Form::bottomSheet) {
        const int w = area.width();
        const int h = m_fullHeight ? int(area.height() * 0.88)
                                   : qMin(area.height(), preferredHeight(m_frame, w));
        m_frame->setGeometry(0, area.height() - h, w, h);
        return;
    }
    const bool sheet = dynamic_cast<SheetFrame*>(m_frame) != nullptr;
    const QRect avail = sheet ? area.adjusted(24, 24, -24, -24) : area.adjusted(28, 24, -28, -24);
    int w;
    int h;
    if (sheet) {
        w = qMin(520, avail.width());
        const int cap = qMin(avail.height(), int(area.height() * 0.8));
        h = m_fullHeight ? qMin(qMin(720, int(area.height() * 0.8)), avail.height())
                         : qMin(cap, preferredHeight(m_frame, w));
    } else {
        const QSize hint = m_frame->sizeHint().expandedTo(m_frame->minimumSizeHint());
        w = qBound(qMin(m_frame->minimumWidth(), avail.width()), hint.width(), avail.width());
        w = qMin(w, m_frame->maximumWidth());
        h = qMin(preferredHeight(m_frame, w), avail.height());
    }
    const qreal align = m_form == Form::dialog && !sheet ? m_options.verticalAlignment : 0;
    const int y = align == 0 ? area.center().y() - h / 2
                             : avail.top() + qRound((avail.height() - h) * (1 + qBound(-1.0, align, 1.0)) / 2);
    m_frame->setGeometry(area.center().x() - w / 2 + (area.width() % 2 ? 1 : 0) / 2, y, w, qMax(0, h));
}

void TlOverlayRoute::apply(qreal v) {
    TlLayer* layer = TlLayer::of(m_frame);
    if (m_form == Form::sidePanel) {
        const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(v);
        layer->setTranslation(QPointF((1 - eased) * m_frame->width(), 0));
    } else if (m_form == Form::bottomSheet) {
        const qreal eased = (m_closing ? TlCurves::easeOut() : TlCurves::standard()).valueForProgress(v);
        layer->setTranslation(QPointF(0, (1 - eased) * m_frame->height() + m_drag));
    } else {
        layer->setOpacity(TlCurves::easeOut().valueForProgress(v));
        // Forward on the standard curve, back on ease-in.
        const qreal grow = m_closing ? QEasingCurve(QEasingCurve::InCubic).valueForProgress(v)
                                     : TlCurves::standard().valueForProgress(v);
        layer->setScale(v >= 1 ? 1 : 0.94 + 0.06 * grow);
    }
    update();
}

void TlOverlayRoute::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlComponentThemes& themes = TlTheme::of(this).components();
    QColor scrim = m_options.barrierColor.value_or(
        m_form == Form::bottomSheet ? themes.sheet.barrier : themes.dialog.barrier);
    if (!scrim.isValid()) scrim = tlWithAlpha(TlTheme::of(this).colors().shade, 0.54);
    scrim.setAlphaF(scrim.alphaF() * qBound(0.0, progress(), 1.0));
    p.fillRect(rect(), scrim);
}

void TlOverlayRoute::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (m_closing || e->button() != Qt::LeftButton) return;
    if (m_frame->geometry().contains(e->position().toPoint())) {
        if (m_form == Form::bottomSheet) m_pressY = e->position().y();
        return;
    }
    if (m_options.barrierDismissible && !isHeld()) close();
}

void TlOverlayRoute::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (m_pressY < 0 || m_closing) return;
    m_drag = qMax(0.0, e->position().y() - m_pressY);
    apply(progress());
}

void TlOverlayRoute::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (m_pressY < 0) return;
    m_pressY = -1;
    const bool dismiss = m_drag > m_frame->height() * 0.25 && !isHeld();
    if (dismiss) {
        close();
        return;
    }
    m_drag = 0;
    apply(progress());
}

void TlOverlayRoute::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (!isHeld()) close();
        return;
    }
    // Keys the overlay's controls left alone stop here: the window below is not reachable.
    e->accept();
}

void TlOverlayRoute::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}

bool TlOverlayRoute::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) place();
    if (e->type() == QEvent::ShortcutOverride && !isApplicationKey(static_cast<QKeyEvent*>(e))) {
        // The window's shortcuts belong to the page below: while the overlay is open its controls get
        // the keys (and what they leave stops at the overlay).
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

bool TlOverlayRoute::focusNextPrevChild(bool next) {
    // A route that closes keeps the focus it took from its contents until it is gone.
    if (m_closing) return true;
    // Tab cycles among the overlay's own controls.
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            chain.append(w);
    }
    if (chain.isEmpty()) return false;
    QWidget* current = QApplication::focusWidget();
    while (current && !chain.contains(current) && current != this) current = current->parentWidget();
    qsizetype index = chain.indexOf(current);
    if (index < 0)
        index = next ? 0 : chain.size() - 1;
    else
        index = (index + (next ? 1 : -1) + chain.size()) % chain.size();
    chain.at(index)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

TlOverlayHost::TlOverlayHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tl-overlay-host"));
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    hide();
}

TlOverlayHost* TlOverlayHost::find(const QWidget* context) {
    if (!context) return nullptr;
    return context->window()->findChild<TlOverlayHost*>(QStringLiteral("tl-overlay-host"));
}

TlOverlayHost* TlOverlayHost::of(QWidget* context) {
    if (TlOverlayHost* host = find(context)) return host;
    QWidget* window = context->window();
    QWidget* parent = qobject_cast<TlNoticeHost*>(window);
    if (!parent) parent = window->findChild<TlNoticeHost*>();
    if (!parent) parent = window;
    return new TlOverlayHost(parent);
}

QList<TlOverlayRoute*> TlOverlayHost::routes() const {
    QList<TlOverlayRoute*> list;
    for (QObject* child : children())
        if (auto* route = qobject_cast<TlOverlayRoute*>(child)) list.append(route);
    return list;
}

TlOverlayRoute* TlOverlayHost::top() const {
    const QList<TlOverlayRoute*> list = routes();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!list.at(i)->isClosing()) return list.at(i);
    return nullptr;
}

void TlOverlayHost::sync() {
    const bool any = !routes().isEmpty();
    setVisible(any);
    if (!any) return;
    raise();
    // Notices stay above every dialog and sheet.
    if (auto* notices = qobject_cast<TlNoticeHost*>(parentWidget()); notices && notices->card())
        notices->card()->raise();
}

bool TlOverlayHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        for (TlOverlayRoute* route : routes()) route->setGeometry(rect());
    }
    return false;
}

TlOverlayRoute* tlOpenDeskDialog(QWidget* context, QWidget* dialog, const TlDialogOptions& options) {
    TlOverlayHost* host = TlOverlayHost::of(context);
    host->show();
    host->raise();
    auto* route = new TlOverlayRoute(host, dialog, TlOverlayRoute::Form::dialog, options, false);
    route->open();
    host->sync();
    return route;
}

TlOverlayRoute* tlOpenSheet(QWidget* context, QWidget* content, bool fullHeight) {
    TlOverlayHost* host = TlOverlayHost::of(context);
    host->show();
    host->raise();
    const bool compact = TlWindowContext::window(context) == TlWindow::compact;
    auto form = compact ? TlOverlayRoute::Form::bottomSheet : TlOverlayRoute::Form::dialog;
    auto* route = new TlOverlayRoute(host, content, form, TlDialogOptions{}, fullHeight);
    route->m_frame = new SheetFrame(content, compact, route);
    route->m_body = content;
    route->open();
    host->sync();
    return route;
}

TlOverlayRoute* tlOpenSidePanel(QWidget* context, QWidget* panel, int width, const TlDialogOptions& options) {
    TlOverlayHost* host = TlOverlayHost::of(context);
    host->show();
    host->raise();
    auto* route = new TlOverlayRoute(host, panel, TlOverlayRoute::Form::sidePanel, options, true);
    route->m_sideWidth = width;
    route->open();
    host->sync();
    return route;
}

QCoro::Task<QVariant> tlAwaitRoute(TlOverlayRoute* route) {
    return awaitRoute(route->result());
}

}  // namespace tallowen
