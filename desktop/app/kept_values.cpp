#include "desktop/app/kept_values.h"

namespace tallowen {

const FutureProvider<bool> currentReleaseProvider([](Ref) -> QCoro::Task<bool> { co_return false; },
                                                  ProviderOptions{false, "currentReleaseProvider"});

std::vector<const ProviderBase*> keptValues() {
    return {&authControllerProvider, &socketProvider,     &teamsProvider,
            &pushPermissionProvider, &appVersionProvider, &currentReleaseProvider};
}

}  // namespace tallowen
