#pragma once
// Notices: the one way screens report the outcome of an action.
//
// The root view mounts one TlNoticeHost around the window's content; screens never talk to it
// directly but take a messenger where they need one:
//
//   TlMessenger messenger = TlMessenger::of(this);   // take it before any wait
//   ...                                              // the screen may close meanwhile
//   messenger.success(l10n.taskSaved());
//   messenger.error(std::current_exception());       // the error's localised message
//   messenger.show(text, {.kind = TlNoticeKind::info, .actionLabel = l10n.undo(), .onAction = undo});
//
// A notice drops in at the top of the window, replaces the one on screen at once (there is no
// queue) and leaves by itself after 4 s (info, success), 6 s (error, or with an action) or 8 s (with a
// secondary action). Without a host the messenger falls back to the status bar of the window, and
// without that shows nothing.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "core/utils/clock.h"

class QStatusBar;

namespace tallowen {

class AppLocalizations;
class TlTween;

enum class TlNoticeKind { info, success, error };

// What a notice shows besides its text.
struct TlNoticeOptions {
    TlNoticeKind kind = TlNoticeKind::info;
    QString actionLabel;
    std::function<void()> onAction;
    QString secondaryLabel;
    std::function<void()> onSecondary;
};

// The window's notice host: lays its child out unchanged and shows the current notice over it, in a
// card centred at the top (at most 520 wide). One per window; the root view mounts it.
class TlNoticeHost : public QWidget {
    Q_OBJECT
public:
    // `child` is the window's content (owned); none gives an empty box.
    explicit TlNoticeHost(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~TlNoticeHost() override;

    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

    // The host serving `widget`: the nearest host above it, else the most recently made live host.
    static TlNoticeHost* of(const QWidget* widget);
    // The most recently made host that still lives (one window has one host).
    static TlNoticeHost* current();

    // Shows a notice now (what TlMessenger::show does with a live host).
    void show(const QString& text, const TlNoticeOptions& options);
    // Shows a notice of the caller's own content (owned) in the same card, replacing the current one, for
    // `durationMs`; `spoken` is what assistive technology announces.
    void showContent(QWidget* content, const QString& spoken, int durationMs);
    // Changes the text of the notice on screen, when it is one of text, without showing it anew (a notice that
    // follows the progress of a task).
    void setNoticeText(const QString& text);
    // Lets the current notice leave (160 ms), as its timer, its buttons and its close button do.
    void dismiss();

    // The dismissal time of a notice, in milliseconds.
    static int durationFor(const TlNoticeOptions& options);
    // The least time any notice stays, for sessions whose real time runs slow against what they show (a
    // screen session on a busy machine, where a notice's 4 s pass while the service answers the next
    // request); 0, the default, keeps each notice's own time.
    static void setLeastDuration(int ms);

    // For tests and the gallery.
    bool hasNotice() const { return m_notice != nullptr; }
    QString noticeText() const;
    TlNoticeKind noticeKind() const;
    QWidget* card() const;
    qreal progress() const;  // the entrance: 0 hidden .. 1 in place
    bool isLeaving() const { return m_leaving; }
    bool timerActive() const { return m_timer.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    class Card;
    friend class Card;
    void clear();
    void present(Card* card, int durationMs);
    void place();
    void applyProgress(qreal value);

    QWidget* m_child = nullptr;
    Card* m_notice = nullptr;
    TlTween* m_progress;
    TimerHandle m_timer;
    bool m_leaving = false;
};

// The facade screens report through. It captures, when made, the window's notice host, its status
// bar (the fallback) and the catalogue, and no reference to the calling widget: take one before an
// asynchronous step and use it afterwards, also after the screen closed.
class TlMessenger {
public:
    static TlMessenger of(const QWidget* context);

    void show(const QString& text, const TlNoticeOptions& options = {}) const;
    void success(const QString& text) const;
    // The localised message of any error, as an error notice. A cancellation (the screen that asked
    // closed, or its work was dropped) shows nothing and writes one debug line.
    void error(const std::exception_ptr& error) const;
    void error(const std::exception& error) const;

    // True for the error a screen's work raises after the screen closed: a cancellation.
    static bool isClosedWidgetRefError(const std::exception_ptr& error);

    TlNoticeHost* host() const { return m_host; }

private:
    QPointer<TlNoticeHost> m_host;
    QPointer<QStatusBar> m_statusBar;
    std::shared_ptr<const AppLocalizations> m_l10n;
};

// One-line shortcuts: an info notice (a success notice with `success`), and an error notice.
void showTlToast(const QWidget* context, const QString& text, bool success = false);
void showErrorSnack(const QWidget* context, const std::exception_ptr& error);

}  // namespace tallowen
