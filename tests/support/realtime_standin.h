#pragma once
// Helpers of the realtime tests against the stand-in: its realtime control routes, and a runner that
// keeps a coroutine going while the test drives the clock.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "tests/support/async_wait.h"
#include "tests/support/standin_client.h"

namespace tallowen {
class Container;
class SocketIoClient;
}  // namespace tallowen

namespace tallowen::test {

// Received realtime events, oldest first (each: seq, socket, userId, event, payload, ack).
QJsonArray realtimeEvents(StandinClient& standin, const QString& event = {});
QJsonArray realtimeSockets(StandinClient& standin);
// Whether the container's realtime channel (socketProvider) has its socket and is connected: edits that go over
// it fail while it is not, and a busy machine shows a page before it has connected.
bool realtimeConnected(Container& container);
// Whether a socket of the stand-in is in the room of project `projectId`.
bool inProjectRoom(StandinClient& standin, const QString& projectId);
// The payloads of `event` as the client sent them, oldest first: a payload sent as JSON text is that text,
// one sent as a map is its compact JSON with the keys in the order they arrived.
QList<QByteArray> sentPayloads(StandinClient& standin, const QString& event);
// Posts a JSON body to a control route; true on success.
bool realtimeControl(StandinClient& standin, const QString& path, const QByteArray& json);
// Runs the event loop until `done` or the time-out (`timeoutMs` times the wait scale,
// tests/support/wait_scale.h); returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Has the stand-in send a marker to every socket and runs the event loop until `socket` has it (or the time-out,
// scaled): one connection delivers in order, so `socket` has then heard every event the stand-in sent it
// before, such as the announcements of a write that has answered. Whether the marker came.
bool heardEverythingSent(StandinClient& standin, SocketIoClient& socket, int timeoutMs = 5000);
// Runs `turns` turns of the event loop (posted events, due timers, deferred deletions), without sleeping: for work
// that fakes answer within the process, whose count of turns does not depend on the machine's speed.
void runTurns(int turns = 3);

// A started coroutine whose end the test can look at later (waitFor's watcher, without the wait).
template <typename T>
class Running {
public:
    explicit Running(QCoro::Task<T> task)
        : state_(std::make_shared<detail::WaitState<T>>()), runner_(detail::watch<T>(std::move(task), state_)) {}
    bool done() const { return state_->done; }
    std::exception_ptr error() const { return state_->error; }
    // The result once done without an error (a std::optional; for a task without a result, a flag).
    const auto& value() const { return state_->value; }

private:
    std::shared_ptr<detail::WaitState<T>> state_;
    QCoro::Task<> runner_;
};

}  // namespace tallowen::test
