#pragma once
// A root scope over a scripted transport for the team and member tests: the signed-in user comes from a
// controller whose first check needs no request, and a team switch resets through the test's own
// TeamDataReset.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/state/team_data_reset.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/application/teams_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

inline AuthUser userInTeam(const QString& teamId) {
    return AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada", .teamId = teamId});
}

// The signed-in user without a session check: each build gives `*firstUser` and counts itself.
class ScriptedAuth final : public AuthController {
public:
    ScriptedAuth(std::shared_ptr<std::optional<AuthUser>> user, std::shared_ptr<int> builds)
        : user_(std::move(user)), builds_(std::move(builds)) {}
    QCoro::Task<std::optional<AuthUser>> build() override {
        ++*builds_;
        co_return std::optional<AuthUser>(*user_);  // a copy: QCoro moves from a co_returned lvalue
    }

private:
    std::shared_ptr<std::optional<AuthUser>> user_;
    std::shared_ptr<int> builds_;
};

// The session check's reply for a user in `teamId`.
inline QByteArray verifyReply(const QString& teamId) {
    return QByteArray(R"({"authenticated": true, "user": {"id": "u1", "email": "ada@example.test", "name": "Ada",
        "team_id": ")") + teamId.toUtf8() + R"("}})";
}

class TeamsFixture : public ::testing::Test {
protected:
    explicit TeamsFixture(std::optional<QString> cacheDirectory = std::nullopt) {
        cache = ResponseCache::create(cacheDirectory, 400);
        reset.keep({&authControllerProvider, &teamsProvider});
        Container::Options options = scriptedScope(transport, {.cache = cache});
        options.overrides.push_back(authControllerProvider.overrideWith(
            [user = authUser, builds = authBuilds] { return std::make_unique<ScriptedAuth>(user, builds); }));
        options.overrides.push_back(teamDataResetProvider.overrideWithValue(&reset));
        options.observers = {&reset};
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }

    // Runs the event loop until `done` holds (or fails the test after ten seconds, scaled): replies and
    // rebuilds come on later turns, cache files from a worker thread.
    template <class Pred>
    void settleUntil(Pred done) {
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; !done() && waited.elapsed() < scaledMs(10000); ++i) tallowen::test::waitFor(i < 100 ? tick() : pause());
        EXPECT_TRUE(done());
    }
    // A few turns of the event loop: lets pending replies and rebuilds run.
    void settle(int turns = 20) {
        for (int i = 0; i < turns; ++i) tallowen::test::waitFor(tick());
        container->flush();
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<std::optional<AuthUser>> authUser =
        std::make_shared<std::optional<AuthUser>>(userInTeam(QStringLiteral("t1")));
    std::shared_ptr<int> authBuilds = std::make_shared<int>(0);
    TeamDataReset reset;
    std::shared_ptr<ResponseCache> cache;
    std::unique_ptr<Container> container;

private:
    static QCoro::Task<> tick() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }
    static QCoro::Task<> pause() { co_await QCoro::sleepFor(std::chrono::milliseconds(2)); }
};

}  // namespace tallowen::test
