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

QString deskAccessLevelText(const AppLocalizations& l10n, const QString& level) {
    const QString key = level.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    if (key == QLatin1String("owner")) return l10n.owner();
    if (key == QLatin1String("member")) return l10n.inviteRoleMember();
    if (key == QLatin1String("project_manager")) return l10n.projectManager();
    if (key == QLatin1String("guest")) return l10n.deskPmRoleGuest();
    return level;
}

}  // namespace tallowen
