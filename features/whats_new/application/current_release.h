#pragma once
// The release the signed-in user has not dismissed yet (the toolbar's pill), and releases by id (a release
// notification, the help page).
//
//   const auto release = watcher->watch(currentReleaseProvider);     // AsyncValue<std::optional<Release>>
//   container.notifier(currentReleaseProvider).dismiss();            // the pill goes, the service is told
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/whats_new/data/release.h"

namespace tallowen {

// None without a signed-in user (and then nothing is asked); otherwise the service's current release. Built
// again when the user's id changes (during a reload of the user the previous one counts), not when the team
// changes.
class CurrentReleaseController : public AsyncNotifier<std::optional<Release>> {
public:
    QCoro::Task<std::optional<Release>> build() override;
    // Clears the held release at once and tells the service, without waiting; a failure is only logged.
    // Nothing without a held release.
    void dismiss();
};

// Kept across a team switch (desktop/app/kept_values.h).
extern const AsyncNotifierProvider<CurrentReleaseController> currentReleaseProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(currentReleaseProvider);

// A release by id; none when the service has no such release. Disposed when nobody watches it.
extern const FutureProviderFamily<std::optional<Release>, QString> releaseByIdProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(releaseByIdProvider);

}  // namespace tallowen
