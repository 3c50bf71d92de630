#pragma once
// What a benchmark of a program left alone reads: the processor time the process has used, and an event loop
// that waits for events for a while, as a program nobody touches does.
#include <QEventLoop>
#include <QTimer>
#include <ctime>

namespace tallowen::bench {

inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace tallowen::bench
