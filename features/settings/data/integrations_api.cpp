/*
 * Reads the state of the GitHub and Slack connections and carries out the actions on them. Reading
 * calls pass the reply through ApiEnvelope to a reader that falls back to defaults or an empty
 * list when the shape is unexpected. Most actions use the envelope only to let a refusal throw,
 * and they return nothing. The providers at the end wrap some of the reading calls over one shared
 * IntegrationsApi; no action here refreshes them, so callers do that after a change.
 */
#include "features/settings/data/integrations_api.h"

#include <cmath>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"
#include "core/network/network_providers.h"
#include "core/utils/text_utils.h"

namespace tallowen {

namespace {

// Gives an id as text, whether the service sends it as a string or a number; other kinds give an
// empty text. The raw digits matter because a double holds whole numbers exactly only up to 2^53,
// and an altered id would address another record.
QString idText(const JsonValue& value) {
    if (value.isString()) return value.toString();
    // A whole number as it is written, every digit kept (an id past 2^63 is not converted).
    if (value.isInteger()) return QString::fromUtf8(value.rawJson());
    if (value.isNumber()) return QString::number(value.toDouble());
    return QString();
}

// Strings only: a number gives an empty text here, while decodedOptional below takes the text form
// of other values too.
QString integrationDecodedText(const JsonValue& value) {
    return value.isString() ? decodeHtmlEntities(value.toString()) : QString();
}

// The decoded text form; none when absent, null or empty.
std::optional<QString> decodedOptional(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    const QString text = value.isString() ? value.toString() : record_json::textFormOf(value);
    if (text.isEmpty()) return std::nullopt;
    return decodeHtmlEntities(text);
}

bool isTrue(const JsonValue& value) {
    return value.isBool() && value.toBool();
}

// A missing or null "url" gives an empty text, not an error, so callers must test for empty before
// they open the address.
QString urlOf(const HttpResponse& reply) {
    const JsonValue url = ApiEnvelope::bodyMap(reply)["url"];
    if (url.isNullOrAbsent()) return QString();
    return url.isString() ? url.toString() : record_json::textFormOf(url);
}

}  // namespace

GithubStatus GithubStatus::fromJson(const JsonValue& body) {
    GithubStatus status;
    if (!body.isObject()) return status;
    // The flags fall opposite ways when a key is missing: an empty map gives configured true, but
    // connected and canManage false. Only a JSON false clears the first, and only a JSON true sets
    // the other two.
    status.configured = !(body["configured"].isBool() && !body["configured"].toBool());
    status.connected = isTrue(body["connected"]);
    status.canManage = isTrue(body["can_manage"]);
    const JsonValue integration = body["integration"];
    // Without an integration the flags read above still stand, while account, repositories and
    // suspended keep their defaults.
    if (!integration.isObject()) return status;
    status.account = decodedOptional(integration["account_login"]);
    const JsonValue count = integration["repository_count"];
    // The finite check is needed because NaN fails both comparisons below and would reach the int
    // conversion, which is undefined for it.
    if (count.isNumber() && std::isfinite(count.toDouble())) {
        const double rounded = std::round(count.toDouble());
        // Limited before the conversion, since turning a double outside the range of int into an
        // int is undefined. 2.5 rounds away from zero to 3, and 5e12 becomes 1000000000.
        status.repositories = rounded > 1e9 ? 1000000000 : rounded < -1e9 ? -1000000000 : int(rounded);
    }
    const JsonValue state = integration["status"];
    // An exact, case-sensitive match; a missing state or any other text counts as not suspended.
    status.suspended = state.isString() && state.toString() == u"suspended";
    return status;
}

SlackStatus SlackStatus::fromJson(const JsonValue& body) {
    SlackStatus status;
    if (!body.isObject()) return status;
    status.connected = isTrue(body["connected"]);
    const JsonValue workspace = body["workspace"];
    // `connected` is read apart from this, so a status can be connected and still have no
    // workspace name. Callers must handle that pair.
    if (workspace.isObject()) {
        const JsonValue name = workspace["name"];
        status.workspace = decodedOptional(name.isNullOrAbsent() ? workspace["team_name"] : name);
    }
    return status;
}

QList<SlackChannelOption> slackChannelsFromJson(const JsonValue& body) {
    QList<SlackChannelOption> list;
    if (!body.isArray()) return list;
    for (const JsonValue item : body.items()) {
        if (!item.isObject()) continue;
        // Either key is enough to leave the channel out, even if the other says false. Only a JSON
        // true counts, so a channel with neither key is kept.
        const bool archived = (item["channel_archived"].isBool() && item["channel_archived"].toBool()) ||
                              (item["is_archived"].isBool() && item["is_archived"].toBool());
        if (archived) continue;
        // The values are matched to SlackChannelOption by position. id and name are both QString,
        // so swapping those fields in the struct would still compile and mix them up.
        list.append({idText(item["id"]), integrationDecodedText(item["channel_name"]),
                     item["is_private"].isBool() && item["is_private"].toBool()});
    }
    return list;
}

QList<SlackChannelConfig> slackConfigsFromJson(const JsonValue& body, bool channelNameFallback) {
    QList<SlackChannelConfig> list;
    if (!body.isArray()) return list;
    for (const JsonValue item : body.items()) {
        if (!item.isObject()) continue;
        const JsonValue named = item["slackChannelName"];
        // The fallback covers a missing or null name only; an empty "slackChannelName" stays
        // empty. With the fallback off, a missing name also ends as an empty text.
        const JsonValue channel = named.isNullOrAbsent() && channelNameFallback ? item["channel_name"] : named;
        // Filled by position as well: id, project, channel, active. The first three share a type,
        // so their order must follow SlackChannelConfig.
        list.append({idText(item["id"]), integrationDecodedText(item["projectName"]),
                     integrationDecodedText(channel),
                     !(item["isActive"].isBool() && !item["isActive"].toBool())});
    }
    return list;
}

QCoro::Task<GithubStatus> IntegrationsApi::githubStatus() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/github/status"));
    // A body that is no map reads as the default status: configured, but not connected.
    co_return GithubStatus::fromJson(ApiEnvelope::body(reply));
}

QCoro::Task<QString> IntegrationsApi::githubInstallUrl() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/github/install-url"));
    co_return urlOf(reply);
}

QCoro::Task<> IntegrationsApi::githubRefresh() const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/github/repositories/refresh"));
    // Only the refusal check is wanted. The new repository count is not taken from this reply; it
    // comes from reading githubStatus again.
    ApiEnvelope::body(reply);
}

QCoro::Task<> IntegrationsApi::githubDisconnect() const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", QStringLiteral("/api/v1/github/disconnect"));
    ApiEnvelope::body(reply);
}

QCoro::Task<QString> IntegrationsApi::slackInstallUrl() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/slack/install-url"));
    co_return urlOf(reply);
}

QCoro::Task<> IntegrationsApi::slackDisconnect() const {
    const HttpResponse reply = co_await apiCall(client_, "DELETE", QStringLiteral("/api/v1/slack/disconnect"));
    ApiEnvelope::body(reply);
}

QCoro::Task<QList<SlackChannelConfig>> IntegrationsApi::slackChannels() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/slack/channel-configs"));
    // The team-wide list turns the fallback off, so a row that has only "channel_name" gets an
    // empty channelName here, while slackProjectChannels would show that name.
    co_return slackConfigsFromJson(ApiEnvelope::body(reply), false);
}

// `linkId` is the id of a SlackChannelConfig, the link between project and channel, not the id of
// the Slack channel.
QCoro::Task<> IntegrationsApi::slackDeleteChannel(QString linkId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "DELETE", QStringLiteral("/api/v1/slack/channel-configs/") + encodePathSegment(linkId));
    ApiEnvelope::body(reply);
}

QCoro::Task<> IntegrationsApi::slackSetActive(QString linkId, bool active) const {
    JsonObjectWriter json;
    // Sends the state that is wanted, so repeating the call asks for the same result.
    // GuestsApi::toggleActive works the other way and sends the current state.
    json.set("isActive", active);
    const HttpResponse reply =
        co_await apiCall(client_, "PATCH", QStringLiteral("/api/v1/slack/channel-configs/") + encodePathSegment(linkId),
                         HttpQuery(), json.toBytes());
    ApiEnvelope::body(reply);
}

QCoro::Task<SlackStatus> IntegrationsApi::slackStatus() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/slack/status"));
    co_return SlackStatus::fromJson(ApiEnvelope::body(reply));
}

QCoro::Task<QList<SlackChannelConfig>> IntegrationsApi::slackProjectChannels(QString projectId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/slack/channel-configs/project/") + encodePathSegment(projectId));
    // Leaves channelNameFallback at its default of true, so "channel_name" fills in for a missing
    // "slackChannelName".
    co_return slackConfigsFromJson(ApiEnvelope::body(reply));
}

QCoro::Task<QList<SlackChannelOption>> IntegrationsApi::slackAvailableChannels() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/slack/channels"));
    co_return slackChannelsFromJson(ApiEnvelope::body(reply));
}

QCoro::Task<> IntegrationsApi::slackRefreshChannels() const {
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/slack/channels/refresh"));
    ApiEnvelope::body(reply);
}

QCoro::Task<> IntegrationsApi::slackAddProjectChannel(QString projectId, QString channelId, QStringList types) const {
    JsonObjectWriter json;
    json.set("projectId", projectId);
    json.set("slackChannelId", channelId);
    // Each type is written as UTF-8, which is what toStdString produces, in the order given.
    json.setArray("notificationTypes", types, [](const QString& type) { return type.toStdString(); });
    json.set("autoJoin", false);
    const QByteArray body = json.toBytes();
    const HttpResponse reply =
        co_await apiCall(client_, "POST", QStringLiteral("/api/v1/slack/channel-configs"), HttpQuery(), body);
    ApiEnvelope::body(reply);
}

const Provider<std::shared_ptr<IntegrationsApi>> integrationsApiProvider(
    [](Ref ref) { return std::make_shared<IntegrationsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "integrationsApiProvider"});

const FutureProvider<SlackStatus> slackStatusProvider(
    [](Ref ref) -> QCoro::Task<SlackStatus> {
        // Held in a local so that the object stays alive while slackStatus, which uses its
        // client_, is suspended. The providers below do the same.
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->slackStatus();
    },
    ProviderOptions{true, "slackStatusProvider"});

const FutureProvider<GithubStatus> githubStatusProvider(
    [](Ref ref) -> QCoro::Task<GithubStatus> {
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->githubStatus();
    },
    ProviderOptions{.name = "githubStatusProvider"});

const FutureProvider<QList<SlackChannelConfig>> slackChannelsProvider(
    [](Ref ref) -> QCoro::Task<QList<SlackChannelConfig>> {
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->slackChannels();
    },
    ProviderOptions{.name = "slackChannelsProvider"});

// One value per project id, kept apart from slackChannelsProvider. A link can appear in both, so
// after adding, switching or deleting one, both need a reload to agree.
const FutureProviderFamily<QList<SlackChannelConfig>, QString> slackProjectChannelsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<SlackChannelConfig>> {
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->slackProjectChannels(projectId);
    },
    ProviderOptions{.name = "slackProjectChannelsProvider"});

}  // namespace tallowen
