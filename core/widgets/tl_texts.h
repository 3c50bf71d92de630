#pragma once
#include <memory>

class QObject;

namespace tallowen {

class AppLocalizations;

// The catalogue serving a widget: its LocalizationScope's, or the English one for a widget outside
// every scope (galleries, tests). Look texts up when they are shown; do not keep the reference.
const AppLocalizations& tlCatalogue(const QObject* place);
// The same catalogue as a handle that stays valid across a change of locale (for callbacks that
// run later, such as a messenger used after a wait).
std::shared_ptr<const AppLocalizations> tlCatalogueHandle(const QObject* place);

}  // namespace tallowen
