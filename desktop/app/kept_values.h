#pragma once
// The values that survive a switch of team.
#include <QString>
#include <vector>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"
#include "features/auth/application/auth_controller.h"
#include "features/account/application/app_version.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/teams/application/teams_controller.h"
#include "features/whats_new/application/current_release.h"

namespace tallowen {

// In this order: the signed-in user, the realtime socket, the user's teams, the push-permission state, the
// application version and the current release notice.
std::vector<const ProviderBase*> keptValues();

}  // namespace tallowen
