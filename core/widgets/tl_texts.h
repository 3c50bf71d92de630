#pragma once

class QObject;

namespace tallowen {

class AppLocalizations;

// The catalogue serving a widget: its LocalizationScope's, or the English one for a widget outside
// every scope (galleries, tests). Look texts up when they are shown; do not keep the reference.
const AppLocalizations& tlCatalogue(const QObject* place);

}  // namespace tallowen
