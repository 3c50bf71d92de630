#include "core/state/clock_provider.h"

namespace tallowen {

// The container gets a plain pointer and does not own the clock.
const Provider<Clock*> clockProvider([](Ref) { return &Clock::system(); },
                                     ProviderOptions{.autoDispose = false, .name = "clockProvider"});

}  // namespace tallowen
