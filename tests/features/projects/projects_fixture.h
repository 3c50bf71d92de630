#pragma once
// A root scope over a scripted transport for the project tests: the signed-in user comes from a controller
// whose build needs no request, and the preferences live in a file of a temporary folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/storage_providers.h"
#include "features/auth/application/auth_controller.h"
#include "tests/features/teams/teams_fixture.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

inline const QByteArray kDone = R"({"done": true, "body": {}})";

class ProjectsFixture : public ::testing::Test {
protected:
    ProjectsFixture() {
        preferences = Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }

    // The scope, made on first use so that a test can store preferences before.
    Container& scope() {
        if (!container) {
            Container::Options options = scriptedScope(transport, {.cache = cache});
            options.overrides.push_back(authControllerProvider.overrideWith(
                [user = authUser, builds = authBuilds] { return std::make_unique<ScriptedAuth>(user, builds); }));
            if (withPreferences) options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
            container = std::make_unique<Container>(std::move(options));
        }
        return *container;
    }

    // Signs the scripted user in to `teamId` (again) and waits until the scope has seen it.
    void signInTo(const QString& teamId) {
        *authUser = userInTeam(teamId);
        scope().invalidate(authControllerProvider);
        authSub = scope().listen(authControllerProvider, [](const auto*, const auto&) {});
        settleUntil([&] {
            const auto auth = scope().read(authControllerProvider);
            return auth.hasData() && auth.value() && (*auth.value())->teamId == teamId;
        });
        settle();
    }

    template <class Pred>
    void settleUntil(Pred done) {
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; !done() && waited.elapsed() < scaledMs(10000); ++i) tallowen::test::waitFor(i < 100 ? tick() : pause());
        EXPECT_TRUE(done());
    }
    void settle(int turns = 20) {
        for (int i = 0; i < turns; ++i) tallowen::test::waitFor(tick());
        scope().flush();
    }

    // The sent requests of one method and path, as "path?query".
    QStringList sent(const QByteArray& method, const QString& path) const {
        QStringList out;
        for (const HttpRequest& request : transport->requestsTo(method, path)) {
            out << request.url.toString(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority);
        }
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences;
    bool withPreferences = true;
    // Stores nothing unless a test gives it a folder before the scope is made.
    std::shared_ptr<ResponseCache> cache = ResponseCache::create(std::nullopt, 400);
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<std::optional<AuthUser>> authUser =
        std::make_shared<std::optional<AuthUser>>(userInTeam(QStringLiteral("t1")));
    std::shared_ptr<int> authBuilds = std::make_shared<int>(0);
    std::unique_ptr<Container> container;
    Subscription authSub;

private:
    static QCoro::Task<> tick() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }
    static QCoro::Task<> pause() { co_await QCoro::sleepFor(std::chrono::milliseconds(2)); }
};

}  // namespace tallowen::test
