/*
 * Loads the weekend switch from the preference store and writes changes back, falling back to
 * false while there is no store.
 */
#include "features/planner/application/schedule_weekends.h"

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"

namespace tallowen {

bool PlannerShowWeekends::build() {
    const auto preferences = ref().watch(sharedPreferencesProvider);
    return preferences && preferences->getBool(QString::fromLatin1(kPlannerShowWeekendsKey)).value_or(false);
}

QCoro::Task<> PlannerShowWeekends::set(bool show) {
    setState(show);
    // Read rather than watched, as this runs outside build; without a store the new value lives
    // only in the state.
    const auto preferences = ref().read(sharedPreferencesProvider);
    if (preferences) co_await preferences->setBool(QString::fromLatin1(kPlannerShowWeekendsKey), show);
}

const NotifierProvider<PlannerShowWeekends> plannerShowWeekendsProvider(
    ProviderOptions{.autoDispose = false, .name = "plannerShowWeekendsProvider"});

}  // namespace tallowen
