/*
 * Passes a captured exception to the TlMessenger found for the given widget.
 */
#include "desktop/utils/desk_notices.h"

#include "core/widgets/tl_notice.h"

namespace tallowen {

void deskShowError(QWidget* context, std::exception_ptr error) {
    TlMessenger::of(context).error(error);
}

}  // namespace tallowen
