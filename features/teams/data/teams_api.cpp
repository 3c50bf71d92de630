/*
 * Sends the requests about the user's teams and invitations and unwraps the replies. Lists are
 * built from the envelope's body with readEach. The writes send a small JSON body and still unwrap
 * the reply, because that is where a refusal shows.
 */
#include "features/teams/data/teams_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<TeamsApi>> teamsApiProvider(
    [](Ref ref) { return std::make_shared<TeamsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "teamsApiProvider"});

QCoro::Task<QList<Team>> TeamsApi::teams() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/teams"));
    co_return readEach<Team>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<TeamInvite>> TeamsApi::invites() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/teams/invites"));
    co_return readEach<TeamInvite>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TeamsApi::activate(QString teamId) const {
    JsonObjectWriter body;
    body.set("id", teamId);
    const HttpResponse reply = co_await apiCall(client_, "PUT", QStringLiteral("/api/v1/teams/activate"),
                                                HttpQuery(), body.toBytes());
    // The body is not needed; the call is made because it raises when the envelope is a refusal,
    // which would otherwise pass as success.
    ApiEnvelope::body(reply);
}

QCoro::Task<> TeamsApi::acceptInvite(TeamInvite invite) const {
    JsonObjectWriter body;
    // The invitation is identified by the membership it would fill, not by the team.
    body.set("team_member_id", invite->teamMemberId);
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", QStringLiteral("/api/v1/teams"), HttpQuery(), body.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<int> TeamsApi::inviteMembers(QStringList emails, TeamRole role) const {
    JsonObjectWriter body;
    body.set("emails", emails).set("role_name", teamRoleName(role)).set("is_admin", teamRoleIsAdmin(role));
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/team-members"),
                                                HttpQuery(), body.toBytes());
    const JsonValue created = ApiEnvelope::body(reply);
    // For three addresses, a reply listing two created rows gives 2; an empty list or a body that
    // is no list gives 3. emails is the coroutine's own copy, so it is still there after the wait.
    if (created.isArray() && created.size() > 0) co_return int(created.size());
    co_return int(emails.size());
}

}  // namespace tallowen
