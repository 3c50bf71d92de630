#pragma once
// The in-window banner of incoming notifications. InboxEvents wraps the signed-in window's content (shown
// unchanged) and follows the incoming stream of the current socket: each arrival shows one banner through
// the window's notice host for 5 s (the newest replaces the one on screen), unless the inbox page is on
// screen or the member switched pop-ups off. The banner holds the team's tile, the sentence with its names in
// bold (at most three lines) and, when the notification leads somewhere, "Open".
#include <QWidget>
#include <functional>

#include "core/state/state.h"
#include "core/utils/broadcast_stream.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

class TlButton;

class InboxEvents : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBannerMs = 5000;

    // `inboxShown` tells whether the inbox page is on screen.
    InboxEvents(Container& container, QWidget* child, std::function<bool()> inboxShown, QWidget* parent = nullptr);
    ~InboxEvents() override;

    QWidget* child() const { return m_child; }
    // The banner routine for one arrival (the stream calls it).
    void present(const IncomingNotification& notification);

private:
    void follow(const std::shared_ptr<BroadcastStream<IncomingNotification>>& stream);

    Container& m_container;
    QWidget* m_child;
    std::function<bool()> m_inboxShown;
    Subscription m_streams;
    BroadcastStream<IncomingNotification>::Listening m_arrivals;
};

// The sentence of a banner: plain runs in white at 70 %, bold runs in white at weight 700, 14 pt, at most
// three lines, the last cut with an ellipsis when the sentence is longer.
class InboxBannerText : public QWidget {
    Q_OBJECT
public:
    explicit InboxBannerText(const QString& message, QWidget* parent = nullptr);
    QString message() const { return m_message; }
    // The lines shown at `width` and whether the last was cut.
    int lineCountFor(int width, bool* cut = nullptr) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
};

// The banner's content: team tile, sentence and the optional Open button.
class InboxBanner : public QWidget {
    Q_OBJECT
public:
    InboxBanner(const QString& team, const QString& message, bool canOpen, std::function<void()> open,
                QWidget* parent = nullptr);
    InboxBannerText* text() const { return m_text; }
    TlButton* openButton() const { return m_open; }

private:
    InboxBannerText* m_text;
    TlButton* m_open = nullptr;
};

}  // namespace tallowen
