/*
 * Maps role names to labels in the interface language by comparing a lower-cased copy with fixed
 * English names. The two functions differ in what they do with a name they don't know: one falls
 * back to member, the other hands the name back.
 */
#include "features/home/application/role_label.h"

#include "l10n/gen/app_localizations.h"

namespace tallowen {

QString roleLabel(const AppLocalizations& l10n, const std::optional<QString>& roleName) {
    const QString role = roleName.value_or(QString()).toLower();
    if (role == QLatin1String("owner")) return l10n.deskRoleOwner();
    if (role == QLatin1String("admin")) return l10n.deskCpcRoleAdmin();
    if (role == QLatin1String("team lead")) return l10n.deskRoleTeamLead();
    return l10n.deskCpcRoleMember();
}

QString teamRoleName(const AppLocalizations& l10n, const QString& roleName) {
    const QString role = roleName.trimmed().toLower();
    if (role == QLatin1String("owner")) return l10n.deskRoleOwner();
    if (role == QLatin1String("admin")) return l10n.deskCpcRoleAdmin();
    if (role == QLatin1String("team lead")) return l10n.deskRoleTeamLead();
    if (role == QLatin1String("member")) return l10n.deskCpcRoleMember();
    if (role == QLatin1String("guest")) return l10n.deskPmRoleGuest();
    // Trimming and lower-casing serve the comparison only; an unmatched name keeps its own case
    // and spacing.
    return roleName;
}

}  // namespace tallowen
