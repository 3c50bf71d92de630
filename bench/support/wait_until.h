#pragma once
// Waiting in a benchmark as the program waits: the event loop sleeps until an event comes (a timer wakes it now
// and then so that the limit holds without events), instead of spinning against the threads whose work is
// awaited.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tallowen::bench {

// Runs the event loop until `done` holds (checked after each wake-up) or `ms` have passed since `since`; whether
// it holds.
template <class Done>
bool waitUntil(Done done, const QElapsedTimer& since, qint64 ms) {
    QTimer heartbeat;
    heartbeat.start(50);
    while (!done() && since.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The same, at most `ms` from now.
template <class Done>
bool waitUntil(Done done, qint64 ms) {
    QElapsedTimer since;
    since.start();
    return waitUntil(done, since, ms);
}

}  // namespace tallowen::bench
