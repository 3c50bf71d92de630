#include "core/utils/async.h"

#include "core/utils/log.h"

namespace tallowen {

namespace detail {

QCoro::Task<> runLogged(std::string area, QCoro::Task<> task, QString context) {
    try {
        co_await std::move(task);
    } catch (const CancelledException&) {
        // The owner went away: nothing failed.
    } catch (...) {
        const QString error = describeError(std::current_exception());
        logLine(area, context.isEmpty() ? error : context + QStringLiteral(": ") + error);
    }
}

void finishFor(QPointer<const QObject> owner, std::exception_ptr error,
               const std::function<void(const AppException&)>& failed) {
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

void launch(std::string_view area, QCoro::Task<> task, const QString& context) {
    // The returned task is dropped at once; QCoro then frees the coroutine when it finishes.
    auto running = detail::runLogged(std::string(area), std::move(task), context);
    Q_UNUSED(running);
}

}  // namespace tallowen
