#pragma once
#include <functional>

class QWidget;

namespace tallowen {

class AppLocalizations;

// Keeps catalogue texts of a kit control current: runs `apply` now with the catalogue serving the
// widget (English outside every scope), again once the widget lands under a LocalizationScope (when it
// is parented or shown), and after every change of locale, for as long as the widget lives.
//
//   tlBindTexts(this, [this](const AppLocalizations& l10n) { setText(l10n.deskFoExport()); });
void tlBindTexts(QWidget* widget, std::function<void(const AppLocalizations&)> apply);

}  // namespace tallowen
