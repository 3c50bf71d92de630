#pragma once
// The team's Slack workspace as one project's settings see it: whether it is connected, its channels, and
// the channel configurations that post a project's activity into a channel.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// GET /api/v1/slack/status.
struct SlackStatus {
    bool connected = false;
    std::optional<QString> workspace;  // "workspace"."name", else "workspace"."team_name"

    static SlackStatus fromJson(const JsonValue& body);
    bool operator==(const SlackStatus&) const = default;
};

// One channel of GET /api/v1/slack/channels.
struct SlackChannelOption {
    QString id;
    QString name;  // HTML entities decoded
    bool isPrivate = false;

    bool operator==(const SlackChannelOption&) const = default;
};

// One configuration of GET /api/v1/slack/channel-configs/project/<projectId>.
struct SlackChannelConfig {
    QString id;
    QString projectName;
    QString channelName;  // "slackChannelName", else "channel_name"; HTML entities decoded
    bool active = true;   // false only when "isActive" is false

    bool operator==(const SlackChannelConfig&) const = default;
};

// The channels of a reply, archived ones left out.
QList<SlackChannelOption> slackChannelsFromJson(const JsonValue& body);
QList<SlackChannelConfig> slackConfigsFromJson(const JsonValue& body);

class IntegrationsApi {
public:
    explicit IntegrationsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<SlackStatus> slackStatus() const;
    QCoro::Task<QList<SlackChannelConfig>> slackProjectChannels(QString projectId) const;
    QCoro::Task<QList<SlackChannelOption>> slackAvailableChannels() const;
    QCoro::Task<> slackRefreshChannels() const;
    // "autoJoin" is always false.
    QCoro::Task<> slackAddProjectChannel(QString projectId, QString channelId, QStringList types) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<IntegrationsApi>> integrationsApiProvider;
// Disposed when nothing watches them.
extern const FutureProvider<SlackStatus> slackStatusProvider;
extern const FutureProviderFamily<QList<SlackChannelConfig>, QString> slackProjectChannelsProvider;

}  // namespace tallowen
