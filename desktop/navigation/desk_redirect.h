#pragma once
// Who may see which location: the decision the router takes before every navigation and again whenever the
// sign-in state changes. Screens never repeat it.
#include <QString>
#include <optional>

#include "core/state/async_value.h"
#include "features/auth/data/auth_user.h"

namespace tallowen {

struct DeskArea;

// The page rules for a path (no query) and the signed-in user, if any: the replacement location, or none to
// keep the path. In order: the aliases ("/welcome", "/inbox", "/account", "/account/language",
// "/account/password"); the setup gate (a user who has not finished setup goes to "/setup", and "/setup"
// is left for the first area once done); then, for a signed-in user, area visibility (an area the user may
// not see gives the first area), an area alone gives its first page, and a page the user may not open gives
// "/unauthorized". Paths outside every area ("/t/...", "/timers") and paths below an area that name no page
// (a project) pass.
std::optional<QString> deskRedirect(const QString& path, const std::optional<AuthUser>& user);

// The first location the user may see: the first page of the first visible area (projects when none is).
QString deskFirstArea(const AuthUser& user);
// The first area of the rail that `user` may see (the projects area when none is listed).
const DeskArea& deskFirstVisibleArea(const AuthUser& user);

struct DeskRedirect {
    std::optional<QString> location;  // where to go instead; none keeps the location
    // A link location (path and query) a signed-out user asked for, to hold for after sign-in.
    std::optional<QString> heldLink;
    bool operator==(const DeskRedirect&) const = default;
};

// The router's whole redirect for a location (path with optional query): the sign-in guard first
// (authRedirect of the state of the sign-in controller and whether the splash intro still runs), then the
// page rules for the user that state carries. "/home" from the guard becomes the user's home location.
DeskRedirect deskRouteRedirect(const AsyncValue<std::optional<AuthUser>>& auth, bool introPending,
                               const QString& location);

}  // namespace tallowen
