#pragma once
// A root scope whose HTTP client talks to a scripted transport, with a signed-in user that needs no session
// check to start, and preferences in a temporary file.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"
#include "tests/support/wait_scale.h"

namespace tallowen::test {

// Starts signed in as the given user (or signed out) without asking the service; everything else (the
// refresh, the sign-out) is the real controller's.
class StartedAuthController : public AuthController {
public:
    explicit StartedAuthController(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return user_; }

private:
    std::optional<AuthUser> user_;
};

inline AuthUser demoUser() {
    return AuthUser({.id = "u1",
                     .email = "ada@demo.test",
                     .name = "Ada Lindqvist",
                     .teamId = "team1",
                     .timezone = "Europe/Berlin",
                     .language = "en"});
}

// The data of a loaded value, once it has loaded. The event loop runs until the value is no longer loading,
// instead of awaiting Container::future on a value that is still loading: under ASan that await ends in a
// heap-use-after-free when the container is destroyed.
template <class P>
auto loadedValue(Container& container, const P& provider) {
    QDeadlineTimer deadline(test::scaledMs(10000));
    while (container.read(provider).isLoading() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const auto state = container.read(provider);
    if (state.hasError()) std::rethrow_exception(state.error());
    return state.value();
}

struct AccountTestEnv {
    explicit AccountTestEnv(std::optional<AuthUser> user = demoUser()) {
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(
            authControllerProvider.overrideWith([user] { return std::make_unique<StartedAuthController>(user); }));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // Keep the signed-in user alive for the whole test, as the shell does.
        authSubscription = container->listen(authControllerProvider, [](const auto*, const auto&) {});
    }

    // Requests other than the token fetch.
    QList<HttpRequest> serviceRequests() const {
        QList<HttpRequest> out;
        for (const HttpRequest& r : transport->requests()) {
            if (r.pathOnly() != u"/csrf-token") out.push_back(r);
        }
        return out;
    }
    QList<QString> requestLines() const {
        QList<QString> out;
        for (const HttpRequest& r : serviceRequests()) out.push_back(QString::fromLatin1(r.method) + ' ' + r.pathOnly());
        return out;
    }

    // The session check answers with this user from now on.
    void verifyAnswers(const QByteArray& userJson) {
        transport->on("GET", "/secure/verify",
                      FakeReply::json(200, R"({"authenticated": true, "user": )" + userJson + "}"));
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
    Subscription authSubscription;
};

}  // namespace tallowen::test
