#pragma once
// The one clock of the scope as an observable value: the current time ("today", the start of a timer) and
// every timer that a value or controller schedules come from it, so that tests put a fake clock in its
// place (`clockProvider.overrideWithValue(&fakeClock)`). By default the system clock.
#include "core/state/state.h"
#include "core/utils/clock.h"

namespace tallowen {

// Not disposed automatically. Values that watch it follow a replaced clock.
extern const Provider<Clock*> clockProvider;
TALLOWEN_EXTERN_PROVIDER(clockProvider);

}  // namespace tallowen
