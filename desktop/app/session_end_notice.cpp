#include "desktop/app/session_end_notice.h"

#include "core/network/network_providers.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

bool signedIn(Container& container) {
    const auto auth = container.read(authControllerProvider);
    return auth.hasData() && auth.value().has_value();
}

// The start-up's check of the session this computer kept, before anybody is known to be signed in or out.
bool checkingKeptSession(Container& container) {
    const auto auth = container.read(authControllerProvider);
    return auth.isLoading() && !auth.hasValue();
}

}  // namespace

SessionEndNotice::SessionEndNotice(Container& container, QWidget* context)
    : m_container(container), m_context(context) {
    m_expired = container.listen(sessionExpiredSignalProvider, [this](const int*, const int&) {
        // The signal comes before the local sign-out: the user is still there when the session ended, or the
        // start-up is still checking the session it kept (the service forgot it meanwhile).
        if (m_shown || !m_context || !(signedIn(m_container) || checkingKeptSession(m_container))) return;
        m_shown = true;
        TlMessenger::of(m_context).show(tlCatalogue(m_context).errorSessionExpired(), {.kind = TlNoticeKind::error});
    });
    m_auth = container.listen(authControllerProvider, [this](const auto*, const auto&) {
        if (signedIn(m_container)) m_shown = false;
    });
}

}  // namespace tallowen
