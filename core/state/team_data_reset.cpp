/*
 * Records providers as the container reports them, so that a team switch can invalidate them
 * together. The vector gives the order and the set the quick lookup; both hold the same pointers
 * and must change together.
 */
#include "core/state/team_data_reset.h"

#include <algorithm>

namespace tallowen {

TeamDataReset& TeamDataReset::instance() {
    static TeamDataReset reset;
    return reset;
}

void TeamDataReset::keep(std::initializer_list<const ProviderBase*> values) {
    keep(std::vector<const ProviderBase*>(values));
}

void TeamDataReset::keep(const std::vector<const ProviderBase*>& values) {
    for (const ProviderBase* value : values) {
        if (value) keptSet_.insert(value);
    }
}

void TeamDataReset::didAddProvider(const ProviderBase& provider, bool isAsync) {
    // A kept provider is ignored even when it is asynchronous or has resetWithTeam set.
    if ((!isAsync && !provider.resetWithTeam()) || keptSet_.contains(&provider)) return;
    if (trackedSet_.insert(&provider).second) tracked_.push_back(&provider);
}

void TeamDataReset::didDisposeProvider(const ProviderBase& provider, bool) {
    if (trackedSet_.erase(&provider) == 0) return;
    tracked_.erase(std::find(tracked_.begin(), tracked_.end(), &provider));
}

void TeamDataReset::invalidateAll(Container& container) {
    // Walks a copy, because invalidating may add or remove providers and so change tracked_ under
    // the loop.
    const std::vector<const ProviderBase*> snapshot = tracked_;
    for (const ProviderBase* provider : snapshot) {
        // A value disposed while the walk goes on has left the set and is not touched.
        if (trackedSet_.contains(provider)) container.invalidate(*provider);
    }
}

}  // namespace tallowen
