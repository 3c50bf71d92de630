/*
 * Reads currentUserProvider and turns the std::logic_error of a read before any sign-in into an
 * empty optional.
 */
#include "features/auth/application/signed_in_user.h"

#include <stdexcept>

#include "core/state/state.h"
#include "features/auth/application/auth_controller.h"

namespace tallowen {

std::optional<AuthUser> signedInUser(Container& container) {
    try {
        return container.read(currentUserProvider);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

}  // namespace tallowen
