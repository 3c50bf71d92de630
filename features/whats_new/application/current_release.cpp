/*
 * Holds the release to announce to the signed-in user and looks up single releases by id. The
 * controller watches only the user's id, so it loads again for another user but not for a changed
 * name or picture. Dismissing empties the local state first and then tells the service in the
 * background.
 */
#include "features/whats_new/application/current_release.h"

#include "core/utils/async.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/whats_new/data/whats_new_api.h"

namespace tallowen {
namespace {

// The id of the user the sign-in state carries; a change of anything else about the user is not a change.
const Provider<std::optional<QString>> releaseUserIdProvider(
    [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); },
    ProviderOptions{true, "releaseUserIdProvider"});

}  // namespace

QCoro::Task<std::optional<Release>> CurrentReleaseController::build() {
    Ref ref = this->ref();
    // The id is watched even when there is none, so a later sign-in runs build again.
    if (!ref.watch(releaseUserIdProvider)) co_return std::nullopt;
    const auto api = ref.watch(whatsNewApiProvider);
    co_return co_await api->current();
}

void CurrentReleaseController::dismiss() {
    const AsyncValue<std::optional<Release>>& held = state();
    if (!held.hasValue() || !held.value()) return;
    // Copied before setData, which replaces the state that `held` refers to.
    const QString id = (*held.value())->id;
    setData(std::nullopt);
    launch("whats_new", container().read(whatsNewApiProvider)->dismiss(id), QStringLiteral("dismiss"));
}

const AsyncNotifierProvider<CurrentReleaseController> currentReleaseProvider(
    ProviderOptions{false, "currentReleaseProvider"});

// Each id has its own entry, dropped when unwatched, so a later lookup asks the service again.
const FutureProviderFamily<std::optional<Release>, QString> releaseByIdProvider(
    [](Ref ref, QString id) -> QCoro::Task<std::optional<Release>> {
        const auto api = ref.watch(whatsNewApiProvider);
        co_return co_await api->byId(id);
    },
    ProviderOptions{true, "releaseByIdProvider"});

}  // namespace tallowen
