#pragma once
// Sizes of a benchmark's work. CI runs each benchmark once in the sanitized build (tests/support/run_once.py,
// which sets TALLOWEN_BENCH_ONCE), where the timings mean nothing: that run checks that the benchmark still
// runs and counts its work, so it works at the least size that shows it. Run by hand (a release build), a
// benchmark works at its full size.
#include <QtGlobal>

namespace tallowen::bench {

inline bool runOnceAsCheck() {
    static const bool once = qEnvironmentVariableIsSet("TALLOWEN_BENCH_ONCE");
    return once;
}

// `full` for a measurement, `once` for the check.
inline int sized(int full, int once) {
    return runOnceAsCheck() ? once : full;
}

}  // namespace tallowen::bench
