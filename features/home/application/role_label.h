#pragma once
// The name of a team role as people read it, from the role name the service keeps.
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

// "owner", "admin" and "team lead" (compared lower-cased) have their own labels; anything else, an absent
// name included, is a member.
QString roleLabel(const AppLocalizations& l10n, const std::optional<QString>& roleName);

}  // namespace tallowen
