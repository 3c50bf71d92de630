#pragma once
// The team's integrations with Slack and GitHub: their connection state, the installation address that
// starts a connection in the browser, refreshing and disconnecting, the Slack channels and the links that
// post a project's activity into a channel.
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

// GET /api/v1/github/status.
struct GithubStatus {
    std::optional<QString> account;  // "integration"."account_login", decoded
    bool canManage = false;
    bool configured = true;  // false only when "configured" is false
    bool connected = false;
    int repositories = 0;  // a number only
    bool suspended = false;

    static GithubStatus fromJson(const JsonValue& body);
    bool operator==(const GithubStatus&) const = default;
};

// GET /api/v1/slack/status.
struct SlackStatus {
    bool connected = false;
    // "workspace"."name", else "workspace"."team_name" (when "name" is missing or null), decoded; an empty
    // name is no workspace.
    std::optional<QString> workspace;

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

// One link of a project to a Slack channel (GET /api/v1/slack/channel-configs and its per-project form).
struct SlackChannelConfig {
    QString id;
    QString projectName;
    QString channelName;  // "slackChannelName" (a project's list also "channel_name"); HTML entities decoded
    bool active = true;   // false only when "isActive" is false

    bool operator==(const SlackChannelConfig&) const = default;
};

// The channels of a reply, archived ones left out.
QList<SlackChannelOption> slackChannelsFromJson(const JsonValue& body);
// `channelNameFallback`: a missing or null "slackChannelName" is read from "channel_name".
QList<SlackChannelConfig> slackConfigsFromJson(const JsonValue& body, bool channelNameFallback = true);

class IntegrationsApi {
public:
    explicit IntegrationsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<GithubStatus> githubStatus() const;
    // "url" of the reply as text.
    QCoro::Task<QString> githubInstallUrl() const;
    QCoro::Task<> githubRefresh() const;
    QCoro::Task<> githubDisconnect() const;

    QCoro::Task<SlackStatus> slackStatus() const;
    QCoro::Task<QString> slackInstallUrl() const;
    QCoro::Task<> slackDisconnect() const;
    // The links of every project of the team.
    QCoro::Task<QList<SlackChannelConfig>> slackChannels() const;
    QCoro::Task<> slackDeleteChannel(QString linkId) const;
    QCoro::Task<> slackSetActive(QString linkId, bool active) const;
    QCoro::Task<QList<SlackChannelConfig>> slackProjectChannels(QString projectId) const;
    QCoro::Task<QList<SlackChannelOption>> slackAvailableChannels() const;
    QCoro::Task<> slackRefreshChannels() const;
    // "autoJoin" is always false.
    QCoro::Task<> slackAddProjectChannel(QString projectId, QString channelId, QStringList types) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<IntegrationsApi>> integrationsApiProvider;
TALLOWEN_EXTERN_PROVIDER(integrationsApiProvider);
// Disposed when nothing watches them.
extern const FutureProvider<SlackStatus> slackStatusProvider;
TALLOWEN_EXTERN_FUTURE(slackStatusProvider);
extern const FutureProvider<GithubStatus> githubStatusProvider;
TALLOWEN_EXTERN_FUTURE(githubStatusProvider);
extern const FutureProvider<QList<SlackChannelConfig>> slackChannelsProvider;
TALLOWEN_EXTERN_FUTURE(slackChannelsProvider);
extern const FutureProviderFamily<QList<SlackChannelConfig>, QString> slackProjectChannelsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(slackProjectChannelsProvider);

}  // namespace tallowen
