#pragma once
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "tests/support/wait_scale.h"

namespace tallowen::test {

// Runs the event loop until `task` finishes and returns its result, rethrowing what it threw.
// Unlike a bare QCoro::waitFor it has a time-out, `timeout` times the wait scale (a task that never
// finishes throws std::runtime_error; tests/support/wait_scale.h), and it returns when the task ends with
// an exception.
template <typename T>
T waitFor(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

namespace detail {

template <typename T>
struct WaitState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<> watch(QCoro::Task<T> task, std::shared_ptr<WaitState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop) state->loop->quit();
}

}  // namespace detail

template <typename T>
T waitFor(QCoro::Task<T> task, std::chrono::milliseconds timeout) {
    auto state = std::make_shared<detail::WaitState<T>>();
    auto watcher = detail::watch<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(scaled(timeout));
        state->loop = &loop;
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) throw std::runtime_error("task did not finish within the time-out");
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
}

// For a coroutine of a test that waits on the program's state: resumes once `done` holds, looking at every turn
// of the event loop (a few milliseconds apart), or once `bound` times the wait scale passed; whether it holds.
inline QCoro::Task<bool> until(std::function<bool()> done, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < scaled(bound).count()) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    co_return done();
}

// The task's result dropped, so that tasks of several result types fit one list of calls.
template <typename T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

}  // namespace tallowen::test
