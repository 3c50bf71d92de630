#include "features/settings/data/integrations_api.h"

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"
#include "core/network/network_providers.h"
#include "core/utils/text_utils.h"

namespace tallowen {

namespace {

QString idText(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isInteger()) return QString::number(qint64(value.toDouble()));
    if (value.isNumber()) return QString::number(value.toDouble());
    return QString();
}

QString decodedText(const JsonValue& value) {
    return value.isString() ? decodeHtmlEntities(value.toString()) : QString();
}

}  // namespace

SlackStatus SlackStatus::fromJson(const JsonValue& body) {
    SlackStatus status;
    if (!body.isObject()) return status;
    status.connected = body["connected"].isBool() && body["connected"].toBool();
    const JsonValue workspace = body["workspace"];
    if (workspace.isObject()) {
        if (workspace["name"].isString()) status.workspace = workspace["name"].toString();
        else if (workspace["team_name"].isString()) status.workspace = workspace["team_name"].toString();
    }
    return status;
}

QList<SlackChannelOption> slackChannelsFromJson(const JsonValue& body) {
    QList<SlackChannelOption> list;
    if (!body.isArray()) return list;
    for (const JsonValue item : body.items()) {
        if (!item.isObject()) continue;
        const bool archived = (item["channel_archived"].isBool() && item["channel_archived"].toBool()) ||
                              (item["is_archived"].isBool() && item["is_archived"].toBool());
        if (archived) continue;
        list.append({idText(item["id"]), decodedText(item["channel_name"]),
                     item["is_private"].isBool() && item["is_private"].toBool()});
    }
    return list;
}

QList<SlackChannelConfig> slackConfigsFromJson(const JsonValue& body) {
    QList<SlackChannelConfig> list;
    if (!body.isArray()) return list;
    for (const JsonValue item : body.items()) {
        if (!item.isObject()) continue;
        const JsonValue channel = item["slackChannelName"].isString() ? item["slackChannelName"] : item["channel_name"];
        list.append({idText(item["id"]), decodedText(item["projectName"]), decodedText(channel),
                     !(item["isActive"].isBool() && !item["isActive"].toBool())});
    }
    return list;
}

QCoro::Task<SlackStatus> IntegrationsApi::slackStatus() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/slack/status"));
    co_return SlackStatus::fromJson(ApiEnvelope::body(reply));
}

QCoro::Task<QList<SlackChannelConfig>> IntegrationsApi::slackProjectChannels(QString projectId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/slack/channel-configs/project/") + encodePathSegment(projectId));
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
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->slackStatus();
    },
    ProviderOptions{true, "slackStatusProvider"});

const FutureProviderFamily<QList<SlackChannelConfig>, QString> slackProjectChannelsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<SlackChannelConfig>> {
        const std::shared_ptr<IntegrationsApi> api = ref.watch(integrationsApiProvider);
        co_return co_await api->slackProjectChannels(projectId);
    },
    ProviderOptions{.name = "slackProjectChannelsProvider"});

}  // namespace tallowen
