#pragma once

class QWidget;

namespace tallowen {

class Clock;

// The clock of a widget tree: every kit timer (notice dismissal, search pauses, the table's
// double-click window) reads time from here, so tests drive the kit with a fake clock.
//
//   tlSetClock(window, &fakeClock);   // a test, or the root view with its injected clock
//   TimerHandle t = tlClock(this).singleShot(300, ...);
//
// A tree without a clock of its own uses the process's real clock.
Clock& tlClock(const QWidget* widget);
// Registers `clock` (owned by the caller, outliving `root`) for `root` and everything below it;
// null removes it.
void tlSetClock(const QWidget* root, Clock* clock);

}  // namespace tallowen
