#pragma once
// Opens the account-setup survey by itself, 5 seconds after the user arrived on the home page or a
// projects page, when the build's switch, the local rules and the service's status allow it. The shell
// frame wraps its page area in one prompt and tells it every new location.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/utils/clock.h"

namespace tallowen {

class Container;

class DeskSurveyPrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDelayMs = 5000;

    DeskSurveyPrompt(Container& container, const QString& routeLocation, QWidget* child, QWidget* parent = nullptr);

    // A new location: considers again when it differs from the last one.
    void setRouteLocation(const QString& location);
    const QString& routeLocation() const { return m_location; }
    QWidget* child() const { return m_child; }

    bool isHandled() const { return m_handled; }
    bool hasPendingTimer() const { return m_timer.isActive(); }
    // What opens the survey (showDeskSurvey unless a test puts in its own).
    void setOpener(std::function<void(DeskSurveyPrompt*)> opener) { m_opener = std::move(opener); }

private:
    void consider();
    void fire();

    Container& m_container;
    QString m_location;
    QPointer<QWidget> m_child;
    bool m_handled = false;
    bool m_asking = false;
    TimerHandle m_timer;
    std::function<void(DeskSurveyPrompt*)> m_opener;
};

}  // namespace tallowen
