/*
 * Keeps at most one link location until it is taken.
 */
#include "features/links/application/pending_link.h"

namespace tallowen {

// The location is copied out before the state is emptied, so a second call gives none. With
// nothing held, the state is not set at all.
std::optional<QString> PendingLink::take() {
    std::optional<QString> held = state();
    if (held) setState(std::nullopt);
    return held;
}

// The closing slash is part of each prefix: "/team" is not taken for "/t/".
bool PendingLink::isLinkLocation(const QString& location) {
    return location.startsWith(QLatin1String("/t/")) || location.startsWith(QLatin1String("/c/")) ||
           location.startsWith(QLatin1String("/invite/"));
}

const NotifierProvider<PendingLink> pendingLinkProvider(ProviderOptions{false, "pendingLinkProvider"});

}  // namespace tallowen
