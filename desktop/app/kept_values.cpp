/*
 * Lists the providers, by address, that bootstrap() passes to TeamDataReset::keep() before it
 * creates the root scope.
 */
#include "desktop/app/kept_values.h"

namespace tallowen {

std::vector<const ProviderBase*> keptValues() {
    return {&authControllerProvider, &socketProvider,     &teamsProvider,
            &pushPermissionProvider, &appVersionProvider, &currentReleaseProvider};
}

}  // namespace tallowen
