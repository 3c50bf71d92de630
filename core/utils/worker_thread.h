#pragma once
// Work that would hold up the interface thread (reading a reply of ten thousand rows) runs on a worker thread
// while the coroutine that asked for it waits; the coroutine goes on, on its own thread, with the result or
// with the very exception the work threw.
//
//   const HttpResponse reply = co_await apiCall(client_, "GET", path);
//   std::function<QList<TaskGroup>()> read = [reply] { return readGroups(reply); };
//   co_return co_await onWorkerThread<QList<TaskGroup>>(std::move(read));
//
// Name the work before the await, as above: GCC 12 destroys a std::function made from a lambda inside a
// co_await expression twice (the release build freed the captured reply twice).
//
// The work must own what it reads (capture by value): the caller may be gone by the time it runs, and
// nothing else may touch what it reads meanwhile.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tallowen {

template <typename T>
QCoro::Task<T> onWorkerThread(std::function<T()> work) {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto promise = std::make_shared<QPromise<std::shared_ptr<Outcome>>>();
    QFuture<std::shared_ptr<Outcome>> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    const std::shared_ptr<Outcome> outcome = co_await done;
    if (outcome->error) std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

}  // namespace tallowen
