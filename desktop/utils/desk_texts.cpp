/*
 * Connects widgets to the text catalogue and translates the service's access levels, project
 * statuses and project healths. Each translation normalises a copy of the value, compares it with
 * the known names and returns the untouched input when none matches.
 */
#include "desktop/utils/desk_texts.h"

#include <QLocale>
#include <memory>

#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

void deskBindTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply) {
    if (LocalizationScope* scope = LocalizationScope::find(receiver)) {
        // From here the scope holds `apply` and calls it; nothing is applied directly on this
        // path.
        scope->bind(receiver, std::move(apply));
        return;
    }
    // Built on the first call that finds no scope and kept until the program ends, so later calls
    // share one catalogue.
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(QLocale(QLocale::English));
    apply(*english);
}

QString deskAccessLevelText(const AppLocalizations& l10n, const QString& level) {
    // " Project Manager " becomes "project_manager" and matches below.
    const QString key = level.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    if (key == QLatin1String("owner")) return l10n.owner();
    if (key == QLatin1String("member")) return l10n.inviteRoleMember();
    if (key == QLatin1String("project_manager")) return l10n.projectManager();
    if (key == QLatin1String("guest")) return l10n.deskPmRoleGuest();
    // The level as it came, not `key`, so a custom name keeps its capitals and spaces.
    return level;
}

QString deskProjectStatusText(const AppLocalizations& l10n, const QString& status) {
    // The opposite replacement to the access levels: "IN_PROGRESS" becomes "in progress".
    const QString key = status.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (key == QLatin1String("proposed")) return l10n.deskProjectStatusProposed();
    if (key == QLatin1String("planned")) return l10n.deskProjectStatusPlanned();
    if (key == QLatin1String("in progress")) return l10n.deskProjectStatusInProgress();
    if (key == QLatin1String("on hold")) return l10n.deskProjectStatusOnHold();
    if (key == QLatin1String("completed")) return l10n.deskProjectStatusCompleted();
    // Both spellings give the same text.
    if (key == QLatin1String("cancelled") || key == QLatin1String("canceled")) return l10n.deskProjectStatusCancelled();
    if (key == QLatin1String("blocked")) return l10n.deskProjectStatusBlocked();
    return status;
}

QString deskProjectHealthText(const AppLocalizations& l10n, const QString& health) {
    const QString key = health.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (key == QLatin1String("on track")) return l10n.deskCppStatusOnTrack();
    if (key == QLatin1String("at risk")) return l10n.deskCppStatusAtRisk();
    if (key == QLatin1String("off track")) return l10n.deskRgOffTrack();
    if (key == QLatin1String("not set")) return l10n.notSet();
    return health;
}

}  // namespace tallowen
