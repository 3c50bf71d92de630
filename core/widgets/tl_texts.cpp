#include "core/widgets/tl_texts.h"

#include <QLocale>

#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

const AppLocalizations& tlCatalogue(const QObject* place) {
    if (LocalizationScope* scope = LocalizationScope::find(place)) return *scope->catalogue();
    static const std::unique_ptr<AppLocalizations> english =
        lookupAppLocalizations(QLocale(QLocale::English));
    return *english;
}

}  // namespace tallowen
