#include "core/widgets/tl_run_write.h"

namespace tallowen::detail {

void showWriteError(const QPointer<const QWidget>& owner, const AppException& error) {
    if (owner) TlMessenger::of(owner).error(error);
}

}  // namespace tallowen::detail
