#pragma once
// Says that the session ended when the service forgets it (while the client runs, or while it was away: the
// start-up's check finds the kept session unknown): the sign-in controller signs out locally and the router
// returns to sign-in by itself, and this tells the user why, with an error notice. Once per signed-in
// session, however many refused requests report the end.
#include <QPointer>
#include <QWidget>

#include "core/state/container.h"

namespace tallowen {

class SessionEndNotice {
public:
    // Shows the notice through the messenger of `context`'s window.
    SessionEndNotice(Container& container, QWidget* context);

private:
    Container& m_container;
    QPointer<QWidget> m_context;
    bool m_shown = false;
    Subscription m_expired;
    Subscription m_auth;
};

}  // namespace tallowen
