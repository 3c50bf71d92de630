#pragma once
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>

#include "core/state/async_value.h"

namespace tallowen {

// An id that may not go into a location or a request path (empty, too long, a dot segment, or a
// character outside letters, digits, "-", "_", "." and "~"). Ids come from the service, deep links
// and notifications, so a hostile one is refused instead of being spliced into a path.
class InvalidPathIdError : public std::invalid_argument {
public:
    explicit InvalidPathIdError(const QString& id);
};

// Builders of the locations that screens and deep links share (/projects/42/tasks/7).
struct Routes {
    static QString project(const QString& projectId);
    static QString task(const QString& projectId, const QString& taskId);
    static QString projectSettings(const QString& projectId);

    // True when `id` may stand as one path segment: 1 to 128 characters from [A-Za-z0-9_.~-], and
    // neither "." nor "..".
    static bool isSafeId(QStringView id);
    // `id` percent-encoded as one path segment; throws InvalidPathIdError when !isSafeId(id).
    static QString segment(const QString& id);
};

// The sign-in state as the redirect rule sees it.
struct AuthSnapshot {
    bool loading = false;    // a (re)load is under way
    bool error = false;      // the last load failed
    bool hasValue = false;   // a result (a user or none) is known, fresh or kept from before
    bool signedIn = false;   // that result is a user
};

// The location to open instead of `location`, or none to stay; run on every change of location.
std::optional<QString> authRedirect(const AuthSnapshot& auth, bool introPending, const QString& location);

// The same for the sign-in controller's value: loading, the user or none, or an error (a loading or
// error state may carry the previous value).
template <class User>
std::optional<QString> authRedirect(const AsyncValue<std::optional<User>>& auth, bool introPending,
                                    const QString& location) {
    return authRedirect(AuthSnapshot{auth.isLoading(), auth.hasError(), auth.hasValue(),
                                     auth.hasValue() && auth.value().has_value()},
                        introPending, location);
}

// The locations a signed-out user may see: "/splash", "/welcome", "/login", "/signup", "/forgot-password".
bool isPublicLocation(const QString& location);

}  // namespace tallowen
