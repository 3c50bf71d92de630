#pragma once
// Lets a switch of team throw away every loaded value that belonged to the previous team.
//
// As the observer of the root scope it tracks every value whose first state is a loaded state (loading, data
// or error), from its creation until its disposal; values registered with `keep` are never tracked, and
// plain values (services, clients, counters, flags) are not either, unless their options say that they
// `resetWithTeam` (the realtime event streams). `invalidateAll` invalidates every
// tracked value, so that what is still watched loads again for the new team.
#include <unordered_set>
#include <vector>

#include "core/state/container.h"

namespace tallowen {

class TeamDataReset final : public ContainerObserver {
public:
    // The instance of the run, the observer of the root scope.
    static TeamDataReset& instance();

    TeamDataReset() = default;
    TeamDataReset(const TeamDataReset&) = delete;
    TeamDataReset& operator=(const TeamDataReset&) = delete;

    // Values that survive a team switch (register them before the root scope creates them).
    void keep(std::initializer_list<const ProviderBase*> values);
    void keep(const std::vector<const ProviderBase*>& values);

    // Invalidates, in `container`, every tracked value, in the order they were created.
    void invalidateAll(Container& container);

    bool isTracked(const ProviderBase& provider) const { return trackedSet_.contains(&provider); }
    bool isKept(const ProviderBase& provider) const { return keptSet_.contains(&provider); }
    std::size_t trackedCount() const { return tracked_.size(); }

    void didAddProvider(const ProviderBase& provider, bool isAsync) override;
    void didDisposeProvider(const ProviderBase& provider, bool isAsync) override;

private:
    std::vector<const ProviderBase*> tracked_;  // in order of creation
    std::unordered_set<const ProviderBase*> trackedSet_;
    std::unordered_set<const ProviderBase*> keptSet_;
};

}  // namespace tallowen
