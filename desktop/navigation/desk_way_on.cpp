/*
 * Chooses the label and action offered at a dead end from the current sign-in state, and mounts
 * that choice on a window's root widget.
 */
#include "desktop/navigation/desk_way_on.h"

#include "core/state/state.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_redirect.h"
#include "desktop/navigation/desk_router.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

std::optional<TlWayOn::Way> deskWayOn(Container& container, const AppLocalizations& l10n) {
    const auto router = container.read(deskRouterProvider);
    const AsyncValue<std::optional<AuthUser>> auth = container.read(authControllerProvider);
    // Two checks: the state may hold no value yet, and a value may be an empty optional, meaning
    // nobody is signed in. Either leads to the sign-in way below.
    if (auth.hasValue() && auth.value()) {
        const AuthUser user = *auth.value();
        return TlWayOn::Way{l10n.deskGoToArea(deskLabel(l10n, deskFirstVisibleArea(user).label)),
                            [router, user] { router->go(deskFirstArea(user)); }};
    }
    return TlWayOn::Way{l10n.backToLogIn(), [router] { router->go(QStringLiteral("/login")); }};
}

void deskMountWayOn(QWidget* root, Container& container) {
    // The callback keeps this pointer, so the container must outlive it.
    Container* scope = &container;
    new TlWayOn(root, [scope](const QWidget* context) { return deskWayOn(*scope, tlCatalogue(context)); });
}

}  // namespace tallowen
