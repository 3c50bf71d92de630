/*
 * An empty opener is not called, since calling an empty std::function throws; it ends in the same
 * notice as one that returns false.
 */
#include "core/widgets/tl_open_in_browser.h"

#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

void tlOpenInBrowser(const QWidget* place, const std::function<bool(const QUrl&)>& open, const QUrl& url) {
    if (open && open(url)) return;
    TlMessenger::of(place).show(tlCatalogue(place).deskNoBrowser(url.toDisplayString()), {.kind = TlNoticeKind::error});
}

}  // namespace tallowen
