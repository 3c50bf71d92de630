#pragma once
// The strip at the bottom of the body while the service cannot be reached: it tells that the screens show
// saved data, asks the service again every 15 s, when the application comes back to the foreground and on
// "Try again", and reloads the main data once the service answers again. Its room is kept while it is shut,
// so opening it moves nothing above it.
//
//   auto* banner = new DeskOfflineBanner(container, *container.read(clockProvider));
//   shell->bannerSlot()->layout()->addWidget(banner);
#include <QWidget>

#include "core/state/container.h"
#include "core/utils/clock.h"

namespace tallowen {

class SocketIoClient;
class TlButton;
class TlLabel;
class TlTween;

class DeskOfflineBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kProbeMs = 15000;
    static constexpr int kSlideMs = 200;

    DeskOfflineBanner(Container& container, Clock& clock, QWidget* parent = nullptr);
    ~DeskOfflineBanner() override;

    // Whether the strip is shown (the service is unreachable).
    bool isOpen() const { return m_open; }
    // A probe is under way ("Try again" shows a spinner and takes no press).
    bool isChecking() const { return m_checking; }
    TlButton* retryButton() const { return m_retry; }
    // The duration of the last slide (0 when it jumped: reduced motion, or the banner not shown).
    int lastSlideMs() const;
    // The application came back to the foreground: a probe while offline, nothing otherwise.
    void resumed();
    // One probe of the service, unless one is under way.
    void probe();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void recolour();
    void offlineChanged(const bool* previous, bool offline);
    void followSocket(SocketIoClient* socket);
    void setChecking(bool checking);
    void reloadMainData();
    void applySlide(qreal t);

    Container& m_container;
    Clock& m_clock;
    QWidget* m_strip;
    TlLabel* m_text;
    TlButton* m_retry;
    TlTween* m_slide;
    TimerHandle m_timer;
    Subscription m_offline;
    Subscription m_resumed;
    Subscription m_socket;
    QMetaObject::Connection m_socketChanges;
    bool m_open = false;
    bool m_checking = false;
};

}  // namespace tallowen
