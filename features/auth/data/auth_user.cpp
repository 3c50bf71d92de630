/*
 * Converts the signed-in user between the service's snake_case JSON and the record, and derives
 * the first name from the full one. Reading and writing use the same keys, so a written user can
 * be read back. A new field needs a line in both directions, besides its member and its visit in
 * AuthUserFields.
 */
#include "features/auth/data/auth_user.h"

#include <QRegularExpression>

#include "core/json/record_json.h"

namespace tallowen {

AuthUser AuthUser::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    AuthUserFields f;
    f.id = json["id"].toString();
    f.email = json["email"].toString();
    // A missing name becomes an empty text, for which firstName() gives an empty text too.
    f.name = json["name"].toStringOr(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.teamId = json["team_id"].toOptionalString();
    f.teamName = json["team_name"].toOptionalString();
    f.teamMemberId = json["team_member_id"].toOptionalString();
    f.ownerId = json["owner_id"].toOptionalString();
    f.owner = json["owner"].toBoolOr(false);
    f.isAdmin = json["is_admin"].toBoolOr(false);
    f.isGuest = json["is_guest"].toBoolOr(false);
    f.roleName = json["role_name"].toOptionalString();
    f.timezone = json["timezone"].toOptionalString();
    f.timezoneName = json["timezone_name"].toOptionalString();
    f.language = json["language"].toOptionalString();
    f.isGoogle = json["is_google"].toBoolOr(false);
    // The one flag that defaults to true: a reply without the key counts as an account whose setup
    // is done.
    f.setupCompleted = json["setup_completed"].toBoolOr(true);
    return AuthUser(std::move(f));
}

JsonObjectWriter AuthUser::toJson() const {
    // The first star gives the record's fields from the object, the second dereferences them; a
    // reference avoids copying the texts.
    const AuthUserFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("email", f.email).set("name", f.name).setOptional("avatar_url", f.avatarUrl);
    json.setOptional("team_id", f.teamId).setOptional("team_name", f.teamName);
    json.setOptional("team_member_id", f.teamMemberId).setOptional("owner_id", f.ownerId);
    json.set("owner", f.owner).set("is_admin", f.isAdmin).set("is_guest", f.isGuest);
    json.setOptional("role_name", f.roleName).setOptional("timezone", f.timezone);
    json.setOptional("timezone_name", f.timezoneName).setOptional("language", f.language);
    json.set("is_google", f.isGoogle).set("setup_completed", f.setupCompleted);
    return json;
}

QString AuthUser::firstName() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = (*this)->name.trimmed();
    if (trimmed.isEmpty()) return QString();
    // "  Ana  Maria " is trimmed to "Ana  Maria", splits into "Ana" and "Maria", and gives "Ana".
    return trimmed.split(blanks, Qt::SkipEmptyParts).value(0);
}

}  // namespace tallowen
