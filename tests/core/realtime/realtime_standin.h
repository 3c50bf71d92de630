#pragma once
// Helpers of the realtime tests against the stand-in: sign-in, its realtime control routes, and a
// runner that keeps a coroutine going while the test drives the clock.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "tests/support/standin_client.h"

namespace tallowen::test {

// Signs `email` in and gives the session's cookie header ("tallowen.sid=...").
QByteArray signIn(StandinClient& standin, const QString& email);
// Received realtime events, oldest first (each: seq, socket, userId, event, payload, ack).
QJsonArray realtimeEvents(StandinClient& standin, const QString& event = {});
QJsonArray realtimeSockets(StandinClient& standin);
// Posts a JSON body to a control route; true on success.
bool realtimeControl(StandinClient& standin, const QString& path, const QByteArray& json);
// Runs the event loop until `done` or the time-out; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A started coroutine whose end the test can look at later.
template <typename T>
class Running {
public:
    explicit Running(QCoro::Task<T> task) : state_(std::make_shared<State>()) {
        runner_.emplace(run(std::move(task), state_));
    }
    bool done() const { return state_->done; }
    std::exception_ptr error() const { return state_->error; }
    const std::optional<T>& value() const { return state_->value; }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> state_;
    std::optional<QCoro::Task<>> runner_;
};

// For commands without a result.
struct Done {};
QCoro::Task<Done> asDone(QCoro::Task<> task);

}  // namespace tallowen::test
