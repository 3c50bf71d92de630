/*
 * Reads and accepts invitations over HTTP. Both calls build their path through one helper, which
 * refuses an unsafe token before a request exists, and both unwrap the reply through the shared
 * envelope. `validate` then turns the payload into a record, while `accept` picks out a single id.
 */
#include "features/links/data/invite_api.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/links/data/tallowen_link.h"

namespace tallowen {

namespace {

// For a project, "validate" and the token "abc" this gives
// "/api/v1/project-members/invitation-link/validate/abc". The check comes first, and as the
// callers are coroutines, its exception reaches whoever awaits them.
QString invitationPath(bool isProject, const char* operation, const QString& token) {
    link_ids::requireSafeToken(token);
    return (isProject ? QStringLiteral("/api/v1/project-members") : QStringLiteral("/api/v1/team-members")) +
           QStringLiteral("/invitation-link/") + QLatin1String(operation) + QLatin1Char('/') +
           encodePathSegment(token);
}

// The map under `key`, or an empty map when it is not one.
JsonValue mapUnder(const JsonValue& body, std::string_view key) {
    // Lets callers look up keys without testing for a map first.
    const JsonValue value = body[key];
    return value.isObject() ? value : emptyJsonObject();
}

// A missing or null name becomes an empty text instead of an error.
QString nameOf(const JsonValue& map) {
    const JsonValue name = map["name"];
    return name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
}

}  // namespace

// The two kinds of reply are read apart: a team returns early and leaves the project fields unset.
// When the expected map is missing, the result is a record with an empty name, not a failure.
InviteInfo InviteInfo::fromJson(const JsonValue& body, bool isProject) {
    record_json::requireMap(body);
    if (!isProject) {
        const JsonValue team = mapUnder(body, "team");
        return InviteInfo({.name = nameOf(team), .inviterName = team["owner_name"].toOptionalString()});
    }
    const JsonValue project = mapUnder(body, "project");
    // Tested by itself below, because an invitation may lack this map while the project is there.
    const JsonValue invitation = body["invitation"];
    return InviteInfo({.name = nameOf(project),
                       .inviterName = project["owner_name"].toOptionalString(),
                       .teamName = project["team_name"].toOptionalString(),
                       .projectId = project["id"].toOptionalString(),
                       .projectColor = project["color_code"].toOptionalString(),
                       .accessLevel = invitation.isObject() ? invitation["access_level"].toOptionalString()
                                                            : std::nullopt});
}

const Provider<std::shared_ptr<InviteApi>> inviteApiProvider(
    [](Ref ref) { return std::make_shared<InviteApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "inviteApiProvider"});

QCoro::Task<InviteInfo> InviteApi::validate(bool isProject, QString token) const {
    const QString path = invitationPath(isProject, "validate", token);
    // The local copy keeps the client alive while the request runs, even if this object is
    // destroyed meanwhile. After the await no member is used.
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->get(path);
    co_return InviteInfo::fromJson(ApiEnvelope::bodyMap(reply), isProject);
}

QCoro::Task<std::optional<QString>> InviteApi::accept(QString email, bool isProject, QString name,
                                                      QString token) const {
    const QString path = invitationPath(isProject, "accept", token);
    JsonObjectWriter body;
    body.set("name", name);
    body.set("email", email);
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->post(path, body.toBytes());
    // By now the request has succeeded, so an id that is missing or not a text gives none instead
    // of an error. A caller must therefore not take none for a failed join.
    const JsonValue projectId = ApiEnvelope::bodyMap(reply)["project_id"];
    if (projectId.isString()) co_return projectId.toString();
    co_return std::nullopt;
}

}  // namespace tallowen
