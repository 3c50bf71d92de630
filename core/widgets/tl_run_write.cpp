/*
 * Reports failed writes through the owner's messenger, and wraps a write so that its busy state is
 * cleared on success and on failure.
 */
#include "core/widgets/tl_run_write.h"

namespace tallowen::detail {

void showWriteError(const QPointer<const QWidget>& owner, const AppException& error) {
    if (owner) TlMessenger::of(owner).error(error);
}

}  // namespace tallowen::detail

namespace tallowen {

void runBusyWrite(const QWidget* owner, QCoro::Task<> work, std::function<void(bool)> setBusy, std::function<void()> done,
                  std::function<void()> afterFailure) {
    setBusy(true);
    runWrite(
        owner, std::move(work),
        [setBusy, done = std::move(done)] {
            // The callback may be an empty std::function, and calling one throws.
            if (done) done();
            setBusy(false);
        },
        [setBusy, afterFailure = std::move(afterFailure)] {
            setBusy(false);
            if (afterFailure) afterFailure();
        });
}

}  // namespace tallowen
