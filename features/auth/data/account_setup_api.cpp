/*
 * Creates an account's first team and project with one POST and hands back the new project's id as
 * text. Both ways in build a JSON body and pass it to one shared helper, which sends it and reads
 * the id from the reply, so they differ in path and body alone. Nothing is kept between calls.
 */
#include "features/auth/data/account_setup_api.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {

// The text form of the reply's "id"; a reply without one is a failure, not the project "null".
QCoro::Task<QString> createAndReadId(std::shared_ptr<HttpClient> client, QString path, QByteArray body) {
    // Client, path and body are by-value parameters, so they live in the coroutine's frame until
    // the reply arrives, even if the AccountSetupApi is gone by then.
    const HttpResponse reply = co_await client->post(path, std::move(body));
    const JsonValue id = ApiEnvelope::bodyMap(reply)["id"];
    if (id.isNullOrAbsent()) throw RequestException(QStringLiteral("The setup reply carries no project id."));
    co_return record_json::textFormOf(id);
}

}  // namespace

const Provider<std::shared_ptr<AccountSetupApi>> accountSetupApiProvider(
    [](Ref ref) { return std::make_shared<AccountSetupApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "accountSetupApiProvider"});

QCoro::Task<QString> AccountSetupApi::setup(QString projectName, QStringList teamMembers, QString teamName) const {
    JsonObjectWriter body;
    body.set("team_name", teamName).set("project_name", projectName);
    body.set("tasks", OrderedJson::array()).set("team_members", teamMembers);
    return createAndReadId(client_, QStringLiteral("/api/v1/settings/setup"), body.toBytes());
}

QCoro::Task<QString> AccountSetupApi::setupFromTemplate(QString teamName, QString templateId) const {
    JsonObjectWriter body;
    // The template form takes no project name, so the key goes out as an explicit null.
    body.set("team_name", teamName).set("project_name", nullptr).set("template_id", templateId);
    body.set("tasks", OrderedJson::array()).set("team_members", OrderedJson::array());
    return createAndReadId(client_, QStringLiteral("/api/v1/onboarding/account-setup"), body.toBytes());
}

}  // namespace tallowen
