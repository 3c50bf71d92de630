#include "features/home/data/home_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"

namespace tallowen {

using namespace record_json;

TeamProjectLookup TeamProjectLookup::fromJson(const JsonValue& json) {
    requireMap(json);
    TeamProjectLookupFields f;
    f.color = json["color_code"].toOptionalString();
    f.id = textFormOf(json["id"]);
    const JsonValue name = json["name"];
    f.name = name.isNullOrAbsent() ? QString() : textFormOf(name);
    f.startDate = LooseDate::read(json["start_date"]);
    return TeamProjectLookup(std::move(f));
}

JsonObjectWriter TeamProjectLookup::toJson() const {
    const TeamProjectLookupFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("color_code", f.color).set("id", f.id).set("name", f.name);
    json.setOptional("start_date", f.startDate);
    return json;
}

const Provider<std::shared_ptr<HomeApi>> homeApiProvider(
    [](Ref ref) { return std::make_shared<HomeApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "homeApiProvider"});

QCoro::Task<QList<TeamProjectLookup>> HomeApi::teamProjects() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/home/team-projects"));
    co_return readEach<TeamProjectLookup>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ClientLookup>> HomeApi::clients() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/clients/lookup"));
    QList<ClientLookup> clients;
    for (const JsonValue& item : ApiEnvelope::bodyList(reply)) {
        const JsonValue id = item["id"];
        if (id.isNullOrAbsent()) continue;
        const JsonValue name = item["name"];
        clients.push_back(ClientLookup{textFormOf(id), name.isNullOrAbsent() ? QString() : textFormOf(name)});
    }
    co_return clients;
}

}  // namespace tallowen
