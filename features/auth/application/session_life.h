#pragma once
// The pieces of a session's life that the sign-in controller is made of.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/async_value.h"
#include "features/auth/data/auth_user.h"

namespace tallowen {

class CookieJar;
class ResponseCache;
class SessionStore;

// The IANA identifier of the system's time zone; "UTC" when it cannot be read.
QString deviceTimeZone();

// "<user id>:<team id>" ("null" for a user without team); empty without a user.
QString responseCacheScopeFor(const std::optional<AuthUser>& user);

// The id of the user a state of the sign-in controller carries: also the previous user kept by a loading
// or error state; none when it carries none. The realtime socket follows it.
std::optional<QString> carriedUserId(const AsyncValue<std::optional<AuthUser>>& state);

// Before every sign-in and at sign-out, each step awaited in this order: the stored session and token go,
// every cookie goes, the response cache is emptied.
QCoro::Task<> resetSession(std::shared_ptr<SessionStore> sessions, std::shared_ptr<CookieJar> cookies,
                           std::shared_ptr<ResponseCache> cache);

}  // namespace tallowen
