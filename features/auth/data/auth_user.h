#pragma once
// The signed-in user as the session check returns it under "user".
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct AuthUserFields {
    QString id;
    QString email;
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<QString> teamId;
    std::optional<QString> teamName;
    std::optional<QString> teamMemberId;
    std::optional<QString> ownerId;
    bool owner = false;
    bool isAdmin = false;
    bool isGuest = false;
    std::optional<QString> roleName;
    std::optional<QString> timezone;
    std::optional<QString> timezoneName;
    std::optional<QString> language;
    bool isGoogle = false;
    bool setupCompleted = true;

    bool operator==(const AuthUserFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("email", email), visit("name", name), visit("avatarUrl", avatarUrl);
        visit("teamId", teamId), visit("teamName", teamName), visit("teamMemberId", teamMemberId);
        visit("ownerId", ownerId), visit("owner", owner), visit("isAdmin", isAdmin), visit("isGuest", isGuest);
        visit("roleName", roleName), visit("timezone", timezone), visit("timezoneName", timezoneName);
        visit("language", language), visit("isGoogle", isGoogle), visit("setupCompleted", setupCompleted);
    }
};

// The signed-in user: identity, the active team and the user's standing in it, regional settings. Given
// under "user" by GET /secure/verify. Replaced whole on every session check.
class AuthUser : public Record<AuthUser, AuthUserFields> {
public:
    static constexpr const char* kTypeName = "AuthUser";
    using Record::Record;

    // Strict: text fields take a string or null, flags true, false or null; a missing or null "id" or
    // "email", or a value of another JSON type, fails naming the key.
    static AuthUser fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;

    // The name trimmed, split at runs of white space, first piece; empty for an empty name.
    QString firstName() const;
};

}  // namespace tallowen
