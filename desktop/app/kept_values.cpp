#include "desktop/app/kept_values.h"

namespace tallowen {

const Provider<QString> pushPermissionProvider([](Ref) { return QStringLiteral("notAsked"); },
                                               ProviderOptions{false, "pushPermissionProvider"});

std::vector<const ProviderBase*> keptValues() {
    return {&authControllerProvider, &socketProvider,     &teamsProvider,
            &pushPermissionProvider, &appVersionProvider, &currentReleaseProvider};
}

}  // namespace tallowen
