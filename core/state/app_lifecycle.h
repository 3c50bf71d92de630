#pragma once
// The application's life cycle as observable values. Start-up (desktop/app/bootstrap.cpp) fires
// `AppResumed` each time the application comes back to the foreground: one of its windows becomes active
// after none was. Values that must be fresh then (the running timers) listen to it and reload; `AppHidden` when it is hidden.
#include "core/state/state.h"

namespace tallowen {

// A counter: listeners react to every change; the value means nothing.
class AppResumed final : public Notifier<int> {
public:
    int build() override { return 0; }
    void fire() { setState(state() + 1); }
};

// Not disposed automatically.
extern const NotifierProvider<AppResumed> appResumedProvider;
TALLOWEN_EXTERN_NOTIFIER(appResumedProvider);

// Fired when the application is hidden: put away by the system, or none of its windows left on screen
// (all minimised or closed). A resume after it differs from a mere return of the focus.
class AppHidden final : public Notifier<int> {
public:
    int build() override { return 0; }
    void fire() { setState(state() + 1); }
};

// Not disposed automatically.
extern const NotifierProvider<AppHidden> appHiddenProvider;
TALLOWEN_EXTERN_NOTIFIER(appHiddenProvider);

}  // namespace tallowen
