#pragma once
// The signed-in user for code that may also run while nobody is (a screen made during a sign-out).
#include <optional>

#include "features/auth/data/auth_user.h"

namespace tallowen {

class Container;

// The user currentUserProvider gives, or none before anybody signed in.
std::optional<AuthUser> signedInUser(Container& container);

}  // namespace tallowen
