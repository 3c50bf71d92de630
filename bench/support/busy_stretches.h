#pragma once
// The interface thread as a benchmark of a screen watches it: its event loop run as the program runs it (asleep
// until an event comes, never spinning against the threads doing the work), and the longest stretch it was busy
// without going back to wait for events, the longest the window could not paint.
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <algorithm>

#include "bench/support/wait_until.h"

namespace tallowen::bench {

// Runs this thread's event loop until `done` holds or `ms` have passed (runUntil), and keeps the longest busy
// stretch (longest).
class BusyStretches {
public:
    BusyStretches() {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        m_connections = {QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { m_busy.start(); }),
                         QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { stretchEnded(); })};
        m_busy.start();
    }
    ~BusyStretches() {
        for (const QMetaObject::Connection& c : m_connections) QObject::disconnect(c);
    }
    BusyStretches(const BusyStretches&) = delete;
    BusyStretches& operator=(const BusyStretches&) = delete;

    template <class Done>
    void runUntil(Done done, const QElapsedTimer& since, qint64 ms) {
        waitUntil(done, since, ms);
    }
    // A stretch of work done outside the event loop (a render), counted as one.
    template <class Work>
    void measure(Work work) {
        QElapsedTimer t;
        t.start();
        work();
        m_longest = std::max(m_longest, t.nsecsElapsed());
    }
    qint64 longest() {
        stretchEnded();
        return m_longest;
    }

private:
    void stretchEnded() {
        if (m_busy.isValid()) m_longest = std::max(m_longest, m_busy.nsecsElapsed());
        m_busy.invalidate();
    }
    QElapsedTimer m_busy;
    qint64 m_longest = 0;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace tallowen::bench
