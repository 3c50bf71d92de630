#pragma once
// How long a test may wait for an event before it gives up. A test waits for the event its check needs (a
// signal, a state, a request in the stand-in's log, a file written), never for a span of time; the bound on
// such a wait only ends a wait that would otherwise never end, and it is written as what a quick idle machine
// needs with room to spare, times one scale for the build and the machine:
//
//   TALLOWEN_TEST_WAIT_SCALE   a number from 1 up; unset, 4 in a sanitized build and 2 in any other
//
// waitUntil, waitFor, StandinScreenTest::settleFor and waitRounds, the stand-in client's calls and a screen
// session's steps all apply it; a test that bounds a wait of its own (QSignalSpy::wait, QTRY_*_WITH_TIMEOUT)
// passes its bound through scaledMs. A span in which something must NOT happen (no request is sent, no notice
// shows) is no such bound: a test first waits for the event after which it would have happened (the screen
// settled, the answer that comes after it) and scales the span only where no such event exists.
//
//   ASSERT_TRUE(spy.wait(test::scaledMs(1000)));
#include <QString>
#include <QtGlobal>
#include <chrono>

namespace tallowen::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The scale of every bound on a wait, read once per process.
inline double waitScale() {
    static const double scale = [] {
        bool ok = false;
        const double set = qEnvironmentVariable("TALLOWEN_TEST_WAIT_SCALE").toDouble(&ok);
        if (ok && set >= 1) return set;
        return kSanitizedBuild ? 4.0 : 2.0;
    }();
    return scale;
}

// `ms` times the scale.
inline int scaledMs(int ms) {
    return int(ms * waitScale());
}

inline std::chrono::milliseconds scaled(std::chrono::milliseconds ms) {
    return std::chrono::milliseconds(qint64(double(ms.count()) * waitScale()));
}

}  // namespace tallowen::test
