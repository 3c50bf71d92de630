/*
 * Lists the team's guests page by page, switches one on or off and removes one. GuestsApi::list
 * turns a GuestQuery into request parameters and each returned row into a GuestMember. The two
 * changing calls return nothing and leave the pages held by guestsProvider as they are, so a
 * caller that shows those pages has to reload them.
 */
#include "features/settings/data/guests_api.h"

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kGuests = QStringLiteral("/api/v1/project-members/guests");

QString guestPlainText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

}  // namespace

GuestMember GuestMember::fromJson(const JsonValue& json) {
    GuestMember guest;
    // A row that is not a map gives a default guest with an empty id; it is not skipped, so list
    // keeps one item for it.
    if (!json.isObject()) return guest;
    const QString access = guestPlainText(json["team_access"]);
    if (!access.isEmpty()) guest.access = access;
    guest.active = !(json["active"].isBool() && !json["active"].toBool());
    const JsonValue avatar = json["avatar_url"];
    // Unlike access above, an empty address is kept as a value, so having avatarUrl does not mean
    // it has text.
    if (!avatar.isNullOrAbsent()) guest.avatarUrl = record_json::textFormOf(avatar);
    guest.email = guestPlainText(json["email"]);
    guest.id = guestPlainText(json["id"]);
    guest.isOnline = portalFlag(json["is_online"]);
    guest.name = portalText(json["name"]);
    const JsonValue names = json["project_names"];
    // "project_name" is read only when "project_names" is missing or null. An empty
    // "project_names" counts as present and gives an empty text.
    guest.projectNames = portalText(names.isNullOrAbsent() ? json["project_name"] : names);
    guest.projects = portalInt(json["projects_count"]);
    return guest;
}

QCoro::Task<GuestPage> GuestsApi::list(GuestQuery query) const {
    HttpQuery params;
    params.append({QStringLiteral("current"), QString::number(query.page)});
    params.append({QStringLiteral("page_size"), QString::number(query.size)});
    params.append({QStringLiteral("field"), query.field});
    params.append({QStringLiteral("order"), query.descending ? QStringLiteral("desc") : QStringLiteral("asc")});
    // A search of spaces alone is left out of the request, as if none were given.
    const QString search = query.search.trimmed();
    if (!search.isEmpty()) params.append({QStringLiteral("search"), search});
    const HttpResponse reply = co_await apiCall(client_, "GET", kGuests, std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    GuestPage page;
    for (const JsonValue& item : asJsonList(body["data"])) page.items.append(GuestMember::fromJson(item));
    page.total = portalInt(body["total"]);
    co_return page;
}

QCoro::Task<> GuestsApi::toggleActive(GuestMember guest) const {
    JsonObjectWriter body;
    body.set("active", guest.active);
    body.set("email", guest.email);
    const HttpResponse reply = co_await apiCall(
        client_, "PATCH", kGuests + QStringLiteral("/deactivate/") + encodePathSegment(guest.id), HttpQuery(),
        body.toBytes());
    // Called for its check alone: a refusal throws here, and the returned body is not needed.
    ApiEnvelope::body(reply);
}

QCoro::Task<> GuestsApi::remove(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", kGuests + u'/' + encodePathSegment(id));
    ApiEnvelope::body(reply);
}

const Provider<std::shared_ptr<GuestsApi>> guestsApiProvider(
    [](Ref ref) { return std::make_shared<GuestsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "guestsApiProvider"});

// Keyed by the whole query through its operator== and qHash, so another page, order or search text
// is a separate value with its own request. A field added to GuestQuery must go into qHash too if
// it is to help tell keys apart.
const FutureProviderFamily<GuestPage, GuestQuery> guestsProvider(
    [](Ref ref, GuestQuery query) -> QCoro::Task<GuestPage> {
        const auto api = ref.watch(guestsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "guestsProvider"});

}  // namespace tallowen
