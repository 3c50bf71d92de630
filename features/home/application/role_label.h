#pragma once
// The name of a team role as people read it, from the role name the service keeps.
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

// "owner", "admin" and "team lead" (compared lower-cased) have their own labels; anything else, an absent
// name included, is a member.
QString roleLabel(const AppLocalizations& l10n, const std::optional<QString>& roleName);

// A role name as a report lists it: the team's own roles ("Owner", "Admin", "Team Lead", "Member", "Guest",
// compared lower-cased) in the interface language, any other name (a role the team made) as the service
// wrote it.
QString teamRoleName(const AppLocalizations& l10n, const QString& roleName);

}  // namespace tallowen
