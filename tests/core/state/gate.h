#pragma once
// A hand-operated awaitable for tests: a coroutine waits on the gate until the test opens it.
#include <QCoreApplication>
#include <QObject>
#include <QCoroSignal>
#include <QCoroTask>

#include "core/state/state.h"

namespace tallowen::test {

class Gate : public QObject {
    Q_OBJECT
public:
    QCoro::Task<void> wait() {
        if (open_) co_return;
        co_await qCoro(this, &Gate::opened);
    }
    void open() {
        open_ = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();

private:
    bool open_ = false;
};

// Runs queued work (resumed coroutines, scheduled flushes) until the container is quiet.
inline void settle(Container& container) {
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        container.flush();
    }
}

}  // namespace tallowen::test
