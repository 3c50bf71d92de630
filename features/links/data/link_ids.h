#pragma once
// The rules for the ids and tokens that links and the service name: what may stand as one segment of a
// location or a request path, and the error a link fails with when one may not.
#include <QString>

namespace tallowen {

// The error code of a link refused on the client because an id or token in it holds characters that may
// not go into a location or a request path. Such a link fails as a RequestException with this code and
// the message "This link is not valid.", before anything is requested.
inline constexpr const char* kInvalidLinkCode = "INVALID_LINK";

namespace link_ids {

// True when `token` may stand as one path segment: 1 to 512 characters from [A-Za-z0-9_.~-], and neither
// "." nor "..". Invitation tokens may be longer than the ids of records.
bool isSafeToken(const QString& token);
// Throw the invalid-link error unless the id (or token) is safe.
void requireSafeId(const QString& id);
void requireSafeToken(const QString& token);

}  // namespace link_ids

}  // namespace tallowen
