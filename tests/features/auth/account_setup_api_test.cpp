// AccountSetupApi over a scripted transport: the golden requests and how the new project's id is read.
#include "features/auth/data/account_setup_api.h"

#include <gtest/gtest.h>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The member initializers run before the constructor body, so the transport declared further down
// already exists when the container is built on it.
class AccountSetupApiTest : public ::testing::Test {
protected:
    AccountSetupApiTest() {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(accountSetupApiProvider);
        // The client's token fetch goes through the same transport as the calls under test, so it
        // needs an answer as well.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    // Call it only after a POST with a body went to this path: it takes the last request and
    // dereferences its body without checking either.
    QByteArray lastBody(const QString& path) { return *transport->requestsTo("POST", path).last().body; }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<AccountSetupApi> api;
};

// Bodies are compared as bytes, so the order of the keys counts as well as their values. "tasks"
// goes out as an empty list although the caller passes none, and without invitations
// "team_members" is an empty list too, not left out.
TEST_F(AccountSetupApiTest, SetupSendsTheTeamTheProjectAndTheInvitations) {
    transport->on("POST", "/api/v1/settings/setup", FakeReply::json(200, R"({"done": true, "body": {"id": "p1"}})"));
    EXPECT_EQ(test::waitFor(api->setup(QStringLiteral("Launch"), {"a@x.test", "b@x.test"}, QStringLiteral("Team"))), "p1");
    EXPECT_EQ(lastBody("/api/v1/settings/setup"),
              R"({"team_name":"Team","project_name":"Launch","tasks":[],"team_members":["a@x.test","b@x.test"]})");
    EXPECT_EQ(test::waitFor(api->setup(QStringLiteral("Launch"), {}, QStringLiteral("Team"))), "p1");
    EXPECT_EQ(lastBody("/api/v1/settings/setup"),
              R"({"team_name":"Team","project_name":"Launch","tasks":[],"team_members":[]})");
}

// The project name is sent as null, not dropped. The reply's id is the number 42 here and comes
// back as the text "42", where the test above got a text id unchanged.
TEST_F(AccountSetupApiTest, SetupFromATemplateSendsNoProjectNameAndEmptyLists) {
    transport->on("POST", "/api/v1/onboarding/account-setup", FakeReply::json(200, R"({"done": true, "body": {"id": 42}})"));
    EXPECT_EQ(test::waitFor(api->setupFromTemplate(QStringLiteral("Team"), QStringLiteral("tpl-1"))), "42");
    EXPECT_EQ(lastBody("/api/v1/onboarding/account-setup"),
              R"({"team_name":"Team","project_name":null,"template_id":"tpl-1","tasks":[],"team_members":[]})");
}

// Each row has status 200, so the failure comes from reading the body: an id that is absent or
// null fails like an open refusal, with RequestException. Status 500 gives ServerException
// instead, even though its body also says "done": false.
TEST_F(AccountSetupApiTest, AReplyWithoutAnIdOrARefusalFails) {
    const struct {
        const char* name;
        QByteArray body;
    } rows[] = {
        {"no id", R"({"done": true, "body": {"name": "Launch"}})"},
        {"null id", R"({"done": true, "body": {"id": null}})"},
        {"no body", R"({"done": true, "body": null})"},
        {"refused", R"({"done": false, "message": "Team name taken"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The path is scripted again for each row, so that the call below gets this row's body.
        transport->on("POST", "/api/v1/settings/setup", FakeReply::json(200, row.body));
        EXPECT_THROW(test::waitFor(api->setup(QStringLiteral("P"), {}, QStringLiteral("T"))), RequestException);
    }
    transport->on("POST", "/api/v1/settings/setup", FakeReply::json(500, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(api->setup(QStringLiteral("P"), {}, QStringLiteral("T"))), ServerException);
}

}  // namespace
}  // namespace tallowen
