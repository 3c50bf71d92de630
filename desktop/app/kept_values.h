#pragma once
// The values that survive a switch of team, and the minimal forms of those whose areas do not exist yet.
#include <QString>
#include <vector>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"

namespace tallowen {

// In this order: the signed-in user, the realtime socket, the user's teams, the push-permission state, the
// application version and the current release notice.
std::vector<const ProviderBase*> keptValues();

// Minimal forms, each replaced by its own area: the session check at start (true when the service knows
// the session), the teams, the push permission, the version text and the release notice.
extern const FutureProvider<bool> authControllerProvider;
extern const FutureProvider<bool> teamsProvider;
extern const Provider<QString> pushPermissionProvider;
extern const Provider<QString> appVersionProvider;
extern const FutureProvider<bool> currentReleaseProvider;

}  // namespace tallowen
