#include "desktop/app/kept_values.h"

namespace tallowen {

const Provider<QString> pushPermissionProvider([](Ref) { return QStringLiteral("notAsked"); },
                                               ProviderOptions{false, "pushPermissionProvider"});

const FutureProvider<bool> currentReleaseProvider([](Ref) -> QCoro::Task<bool> { co_return false; },
                                                  ProviderOptions{false, "currentReleaseProvider"});

std::vector<const ProviderBase*> keptValues() {
    return {&authControllerProvider, &socketProvider,     &teamsProvider,
            &pushPermissionProvider, &appVersionProvider, &currentReleaseProvider};
}

}  // namespace tallowen
