#pragma once
// How a screen shows catalogue texts: bind a function that sets them; it runs now and again after every
// change of language, for as long as the receiver lives.
//
//   deskBindTexts(this, [this](const AppLocalizations& l10n) { title_->setText(l10n.deskInbox()); });
#include <QString>
#include <functional>

class QObject;

namespace tallowen {

class AppLocalizations;

// Binds to the catalogue of the root view (the LocalizationScope it installs); without one (a widget tested
// alone) the English catalogue is applied once.
void deskBindTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply);

// A project access level in the interface language where the catalogue names it ("owner", "MEMBER",
// "project_manager", "Guest", in any letter case, spaces for underscores); any other level as the service
// sends it.
QString deskAccessLevelText(const AppLocalizations& l10n, const QString& level);

// A project status in the interface language where it is one of the service's fixed statuses ("Proposed",
// "Planned", "In progress", "On hold", "Completed", "Cancelled", "Blocked", in any letter case, underscores
// for spaces); any other status (one the team named) as the service sends it.
QString deskProjectStatusText(const AppLocalizations& l10n, const QString& status);

// A project health in the interface language where it is one of the service's fixed ones ("On track",
// "At risk", "Off track", "Not set", in any letter case, underscores for spaces); any other as sent.
QString deskProjectHealthText(const AppLocalizations& l10n, const QString& health);

}  // namespace tallowen
