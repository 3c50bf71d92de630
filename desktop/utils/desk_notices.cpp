#include "desktop/utils/desk_notices.h"

#include <QWidget>

#include "core/network/app_exception_text.h"
#include "core/utils/log.h"
#include "l10n/gen/app_localizations.h"
#include "core/widgets/tl_texts.h"

namespace tallowen {

void deskShowError(QWidget* context, std::exception_ptr error) {
    // Until the window has its notice host, the message goes to the log.
    logLine(log_area::ui, errorMessage(tlCatalogue(context), error));
}

}  // namespace tallowen
