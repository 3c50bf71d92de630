#include "desktop/utils/desk_texts.h"

#include <QLocale>
#include <memory>

#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

void deskBindTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply) {
    if (LocalizationScope* scope = LocalizationScope::find(receiver)) {
        scope->bind(receiver, std::move(apply));
        return;
    }
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(QLocale(QLocale::English));
    apply(*english);
}

}  // namespace tallowen
