/*
 * Runs coroutine work nobody waits for and settles how its errors end. launch wraps a task in
 * runLogged, which turns a failure into a log line and swallows a cancellation. finishFor hands
 * the error to a callback when there is one, while refreshAfterWrite logs it and yields false.
 */
#include "core/utils/async.h"

#include "core/utils/log.h"

namespace tallowen {

namespace detail {

void logFailure(const std::string& area, const QString& context, const std::exception_ptr& error) {
    const QString text = describeError(error);
    logLine(area, context.isEmpty() ? text : context + QStringLiteral(": ") + text);
}

// The arguments are taken by value: the coroutine frame keeps them after the caller has returned.
QCoro::Task<> runLogged(std::string area, QCoro::Task<> task, QString context) {
    try {
        co_await std::move(task);
    } catch (const CancelledException&) {
        // The owner went away: nothing failed.
    } catch (...) {
        logFailure(area, context, std::current_exception());
    }
}

void finishFor(QPointer<const QObject> owner, std::exception_ptr error,
               const std::function<void(const AppException&)>& failed) {
    // Checked before the error is mapped: the callback must not run for a dead owner.
    if (owner.isNull()) return;
    const std::shared_ptr<const AppException> mapped = AppException::from(error);
    if (mapped->kind() == AppException::Kind::Cancelled) return;
    if (failed) {
        failed(*mapped);
    } else {
        logLine(log_area::ui, mapped->text());
    }
}

}  // namespace detail

QCoro::Task<bool> refreshAfterWrite(std::string area, QCoro::Task<> refresh, QString context) {
    std::exception_ptr failure;
    try {
        co_await std::move(refresh);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) detail::logFailure(area, context, failure);
    co_return !failure;
}

QCoro::Task<> followedBy(QCoro::Task<> work, std::function<void()> then) {
    // A failure of the work leaves here as an exception, so the follow-up is skipped.
    co_await std::move(work);
    if (then) then();
}

void launch(std::string_view area, QCoro::Task<> task, const QString& context) {
    // The returned task is dropped at once; QCoro then frees the coroutine when it finishes.
    auto running = detail::runLogged(std::string(area), std::move(task), context);
    Q_UNUSED(running);
}

}  // namespace tallowen
