/*
 * Finds the texts and locale for a place in the object tree by asking for its localization scope,
 * and falls back to English where there is none. The lookup is repeated on each call, so an object
 * that has moved gets its new scope.
 */
#include "core/widgets/tl_texts.h"

#include <QLocale>

#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {
const std::shared_ptr<const AppLocalizations>& english() {
    // Built on first use and kept until the program ends, so references handed out by
    // tlCatalogue() outside a scope stay valid.
    static const std::shared_ptr<const AppLocalizations> catalogue =
        lookupAppLocalizations(QLocale(QLocale::English));
    return catalogue;
}
}  // namespace

const AppLocalizations& tlCatalogue(const QObject* place) {
    if (LocalizationScope* scope = LocalizationScope::find(place)) return *scope->catalogue();
    return *english();
}

std::shared_ptr<const AppLocalizations> tlCatalogueHandle(const QObject* place) {
    if (LocalizationScope* scope = LocalizationScope::find(place)) return scope->catalogue();
    return english();
}

QLocale tlLocale(const QObject* place) {
    if (LocalizationScope* scope = LocalizationScope::find(place)) return scope->locale();
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void tlBindCatalogue(QObject* receiver, std::function<void(const AppLocalizations&)> apply) {
    if (LocalizationScope* scope = LocalizationScope::find(receiver)) {
        scope->bind(receiver, std::move(apply));
        return;
    }
    // With no scope there is nothing to follow, so the callback runs once and is not kept.
    apply(*english());
}

}  // namespace tallowen
