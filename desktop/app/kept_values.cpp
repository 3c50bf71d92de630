#include "desktop/app/kept_values.h"

#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

QCoro::Task<bool> checkSessionAtStart(Ref ref) {
    const auto client = ref.watch(dioProvider);
    RequestOptions options;
    options.silent401 = true;
    bool authenticated = false;
    try {
        const HttpResponse reply = co_await client->get(QStringLiteral("/secure/verify"), {}, options);
        const JsonValue body = reply.body();
        authenticated =
            body.isObject() && body.field("authenticated").isBool() && body.field("authenticated").toBool();
    } catch (const AppException& e) {
        logLine("auth", QStringLiteral("session check failed: ") + e.text());
        throw;
    }
    logLine("auth", authenticated ? QStringLiteral("session check: signed in")
                                  : QStringLiteral("session check: signed out"));
    co_return authenticated;
}

}  // namespace

const FutureProvider<bool> authControllerProvider(checkSessionAtStart,
                                                  ProviderOptions{false, "authControllerProvider"});

const FutureProvider<bool> teamsProvider([](Ref) -> QCoro::Task<bool> { co_return false; },
                                         ProviderOptions{false, "teamsProvider"});

const Provider<QString> pushPermissionProvider([](Ref) { return QStringLiteral("notAsked"); },
                                               ProviderOptions{false, "pushPermissionProvider"});

const Provider<QString> appVersionProvider([](Ref) { return QStringLiteral(TALLOWEN_VERSION); },
                                           ProviderOptions{false, "appVersionProvider"});

const FutureProvider<bool> currentReleaseProvider([](Ref) -> QCoro::Task<bool> { co_return false; },
                                                  ProviderOptions{false, "currentReleaseProvider"});

std::vector<const ProviderBase*> keptValues() {
    return {&authControllerProvider, &socketProvider,     &teamsProvider,
            &pushPermissionProvider, &appVersionProvider, &currentReleaseProvider};
}

}  // namespace tallowen
