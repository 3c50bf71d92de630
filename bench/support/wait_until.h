#pragma once
// Waiting in a benchmark as the program waits: the event loop sleeps until an event or a short timer wakes it,
// instead of spinning against the threads whose work is awaited.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tallowen::bench {

// Runs the event loop until `done` holds (checked as events come and every few milliseconds), at most `ms`.
template <class Done>
bool waitUntil(Done done, int ms) {
    QElapsedTimer since;
    since.start();
    while (!done() && since.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

}  // namespace tallowen::bench
