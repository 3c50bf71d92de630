/*
 * Builds AuthUser values directly, so tests can check access rules without a session. One maker
 * takes the three flags, the role name and the setup state, and the named helpers call it with
 * fixed arguments. Id and email are the same for each user, so only rights, role and setup can
 * explain a different result.
 */
#pragma once
// Users of the access rules, as the session check would give them.
#include "features/auth/data/auth_user.h"

namespace tallowen::test {

// A null role gives an empty optional, a user with no role at all, rather than a role with an
// empty name.
inline AuthUser deskUser(bool owner, bool admin, bool guest, const char* role, bool setupDone = true) {
    return AuthUser({.id = QStringLiteral("u1"),
                     .email = QStringLiteral("u1@demo.tallowen.test"),
                     .owner = owner,
                     .isAdmin = admin,
                     .isGuest = guest,
                     .roleName = role ? std::optional<QString>(QString::fromLatin1(role)) : std::nullopt,
                     .setupCompleted = setupDone});
}

inline AuthUser ownerUser() { return deskUser(true, false, false, "Owner"); }
inline AuthUser adminUser() { return deskUser(false, true, false, "Admin"); }
inline AuthUser memberUser() { return deskUser(false, false, false, "Member"); }
inline AuthUser guestUser() { return deskUser(false, false, true, "Guest"); }
inline AuthUser leadUser() { return deskUser(false, false, false, "Team Lead"); }

}  // namespace tallowen::test
