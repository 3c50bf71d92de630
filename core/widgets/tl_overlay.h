#pragma once
// The in-window overlays: dialogs and sheets over a scrim, one stack per window.
//
// Screens open them through the show functions and await the value they close with; the route of an
// open overlay is the contents' way to close it (TlOverlayRoute::of(widget)->close(value)):
//
//   // a page: the answer reaches it only while it lives (runFor, core/utils/async.h)
//   runFor(this, showDeskDialog<QString>(this, new RenameDialog),
//          [this](const std::optional<QString>& name) { if (name) rename(*name); });
//
//   // or inside a coroutine the page runs through runFor
//   const std::optional<QString> name = co_await showDeskDialog<QString>(this, new RenameDialog);
//
//   // or without a coroutine: the route's `closed` signal, connected with the page as context
//   TlOverlayRoute* route = tlOpenDeskDialog(this, new RenameDialog);
//   connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& v) { ... });
//
// While an overlay is open the window below takes no pointer input, Tab cycles inside the overlay,
// and Escape closes the top one with no value (not while a write of its contents runs: `hold`). Once it
// starts closing it takes no input at all while its exit plays (the focus leaves its contents for the route,
// which drops what comes), so a second press of the button that closed it acts on nothing. Closing gives
// focus back to where it was once the exit has played.
#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace tallowen {

class TlTween;

struct TlDialogOptions {
    // The scrim; none for the dialog theme's.
    std::optional<QColor> barrierColor;
    // A click on the scrim closes the overlay (with no value).
    bool barrierDismissible = true;
    // Where a dialog sits between the top (-1) and the bottom (1) of the free height; 0 centres it.
    qreal verticalAlignment = 0;
};

namespace detail {
struct RouteWaiter {
    bool done = false;
    QVariant result;
    std::coroutine_handle<> waiting;
};
}  // namespace detail

// The awaitable value an overlay closes with (invalid when it was dismissed or its window closed).
// The awaiting coroutine resumes on a later turn of the event loop, never inside the close.
class TlRouteResult {
public:
    explicit TlRouteResult(std::shared_ptr<detail::RouteWaiter> state) : m_state(std::move(state)) {}
    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    QVariant await_resume() const { return m_state->result; }

private:
    std::shared_ptr<detail::RouteWaiter> m_state;
};

// One open overlay: it covers its window, paints the scrim and holds the overlay's body.
class TlOverlayRoute : public QWidget {
    Q_OBJECT
public:
    enum class Form { dialog, bottomSheet, sidePanel };

    // The route holding `widget`, or null.
    static TlOverlayRoute* of(const QWidget* widget);

    Form form() const { return m_form; }
    QWidget* body() const { return m_body; }
    bool isClosing() const { return m_closing; }
    // Starts the exit and delivers `result` (invalid: dismissed). Later calls do nothing. From then on
    // neither the route nor anything in it takes a press, a key, a wheel, a shortcut or a drop.
    void close(const QVariant& result = {});
    // While held (a write of its contents runs: runDialogWrite, tl_dialog_write.h) neither a click on the
    // scrim, nor Escape, nor a drag of the sheet dismisses the overlay; `close` still does. Holds nest.
    void hold();
    void release();
    bool isHeld() const { return m_holds > 0; }
    TlRouteResult result();

    // The motion this route opened with (zero when motion was reduced at that moment).
    int entranceMs() const { return m_entranceMs; }
    int exitMs() const { return m_exitMs; }
    // 0 closed .. 1 open.
    qreal progress() const;

signals:
    // Once, when the route starts closing, with its value.
    void closed(const QVariant& result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TlOverlayHost;
    friend TlOverlayRoute* tlOpenDeskDialog(QWidget*, QWidget*, const TlDialogOptions&);
    friend TlOverlayRoute* tlOpenSheet(QWidget*, QWidget*, bool);
    friend TlOverlayRoute* tlOpenSidePanel(QWidget*, QWidget*, int, const TlDialogOptions&);
    TlOverlayRoute(QWidget* host, QWidget* body, Form form, const TlDialogOptions& options, bool fullHeight);
    ~TlOverlayRoute() override;
    void open();
    void place();
    void apply(qreal value);
    void finish();
    void deliver(const QVariant& result);
    void refuseInput();
    void stopRefusingInput();

    Form m_form;
    QWidget* m_frame;  // the sheet's surface (bottom sheet), else the body itself
    QWidget* m_body;
    TlDialogOptions m_options;
    bool m_fullHeight;
    int m_sideWidth = 0;  // a side panel's width
    int m_entranceMs = 0;
    int m_exitMs = 0;
    bool m_closing = false;
    bool m_delivered = false;
    TlTween* m_progress;
    QPointer<QWidget> m_returnFocus;
    std::shared_ptr<detail::RouteWaiter> m_waiter = std::make_shared<detail::RouteWaiter>();
    qreal m_pressY = -1;
    qreal m_drag = 0;
    int m_holds = 0;
    bool m_refusing = false;
};

// The stack of overlays of one window (made on first use, below the window's notices).
class TlOverlayHost : public QWidget {
    Q_OBJECT
public:
    static TlOverlayHost* of(QWidget* context);
    static TlOverlayHost* find(const QWidget* context);
    QList<TlOverlayRoute*> routes() const;
    TlOverlayRoute* top() const;
    // Shown and on top while it holds routes, hidden otherwise.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TlOverlayHost(QWidget* parent);
};

// Opens `dialog` (owned by the route) centred at its size hint over the context's window, fading in
// (ease-out) while it grows from 0.94 (260 ms; exit 160 ms; none with reduced motion, read once).
TlOverlayRoute* tlOpenDeskDialog(QWidget* context, QWidget* dialog, const TlDialogOptions& options = {});
// Opens `content` as a sheet: a bottom sheet in a compact window (narrower than 600), else a dialog
// (at most 520 wide and 80% of the window high; `fullHeight`: exactly 80%, at most 720).
TlOverlayRoute* tlOpenSheet(QWidget* context, QWidget* content, bool fullHeight = false);
// Opens `panel` along the right edge of the context's window, `width` wide (at most the window's width)
// and as high as the window, sliding in from its own width to the right (ease-out cubic, 260 ms) and
// out the same way (200 ms; none with reduced motion).
TlOverlayRoute* tlOpenSidePanel(QWidget* context, QWidget* panel, int width, const TlDialogOptions& options = {});

// The value an overlay closes with, as a coroutine.
QCoro::Task<QVariant> tlAwaitRoute(TlOverlayRoute* route);

template <class T>
std::optional<T> tlRouteValue(const QVariant& value) {
    if (!value.isValid() || !value.canConvert<T>()) return std::nullopt;
    return value.value<T>();
}

// Opens a desktop dialog and gives the value it closes with (none when dismissed).
template <class T>
QCoro::Task<std::optional<T>> showDeskDialog(QWidget* context, QWidget* dialog, TlDialogOptions options = {}) {
    co_return tlRouteValue<T>(co_await tlAwaitRoute(tlOpenDeskDialog(context, dialog, options)));
}

// Opens a sheet (see tlOpenSheet) and gives the value it closes with (none when dismissed).
template <class T>
QCoro::Task<std::optional<T>> showTlSheet(QWidget* context, QWidget* content, bool fullHeight = false) {
    co_return tlRouteValue<T>(co_await tlAwaitRoute(tlOpenSheet(context, content, fullHeight)));
}

}  // namespace tallowen
