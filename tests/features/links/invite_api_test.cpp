// Invitation checks and acceptance: how the replies are read, the requests sent, and tokens that may not
// go into a request path.
#include "features/links/data/invite_api.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/links/data/tallowen_link.h"
#include "tests/features/links/links_test_env.h"
#include "tests/support/async_wait.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

using test::FakeReply;

class InviteApiTest : public ::testing::Test {
protected:
    // Serves the named case of the fixture to both validate paths for the token "tok".
    void serve(std::string_view name) {
        const JsonDocument doc = JsonDocument::parse(test::fixture("links/invite_replies.json"));
        const QByteArray body = doc.root()[name].rawJson();
        env.transport->on("GET", "/api/v1/project-members/invitation-link/validate/tok", FakeReply::json(200, body));
        env.transport->on("GET", "/api/v1/team-members/invitation-link/validate/tok", FakeReply::json(200, body));
    }
    InviteInfo validate(bool isProject) { return test::waitFor(api->validate(isProject, "tok")); }

    test::LinksTestEnv env;
    std::shared_ptr<InviteApi> api = env.container->read(inviteApiProvider);
};

TEST_F(InviteApiTest, ReadsProjectAndTeamInvitations) {
    serve("project");
    EXPECT_EQ(validate(true), InviteInfo({.name = "Tallowen Launch",
                                          .inviterName = "Ada Lindqvist",
                                          .teamName = "Demo Team",
                                          .projectId = "p1",
                                          .projectColor = "#6366f1",
                                          .accessLevel = "member"}));
    // A team invitation gives only the name and the inviter, whatever else the reply holds.
    serve("team");
    EXPECT_EQ(validate(false), InviteInfo({.name = "Demo Team", .inviterName = "Ada Lindqvist"}));
    serve("project_without_map");
    EXPECT_EQ(validate(true), InviteInfo());
    serve("project_number_name");
    EXPECT_EQ(validate(true), InviteInfo({.name = "2026", .projectId = "p2"}));
}

TEST_F(InviteApiTest, FailuresReachTheCaller) {
    serve("project_bad_color");
    EXPECT_THROW(validate(true), JsonError);
    serve("refused");
    try {
        validate(false);
        ADD_FAILURE() << "no error";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("This invitation has expired."));
        EXPECT_EQ(e.code(), QStringLiteral("INVITE_EXPIRED"));
    }
}

TEST_F(InviteApiTest, AcceptPostsNameAndEmailAndGivesTheProject) {
    env.transport->on("POST", "/api/v1/project-members/invitation-link/accept/tok",
                      FakeReply::json(200, R"({"done": true, "body": {"project_id": "p1"}})"));
    env.transport->on("POST", "/api/v1/team-members/invitation-link/accept/tok",
                      FakeReply::json(200, R"({"done": true, "body": {"project_id": 5}})"));
    EXPECT_EQ(test::waitFor(api->accept("ada@demo.test", true, "Ada", "tok")), QStringLiteral("p1"));
    EXPECT_EQ(test::waitFor(api->accept("ada@demo.test", false, "Ada", "tok")), std::nullopt);
    const QList<HttpRequest> sent = env.serviceRequests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, QByteArray(R"({"name":"Ada","email":"ada@demo.test"})"));
}

// A token is decoded text from a link: one that would change the request path requests nothing.
TEST_F(InviteApiTest, HostileTokensRequestNothing) {
    for (const char* token : {"../../secure/logout", "a/b", "..", "t?admin=1", "t#x", "", "t%2F"}) {
        SCOPED_TRACE(token);
        for (bool isProject : {true, false}) {
            try {
                test::waitFor(api->validate(isProject, QString::fromUtf8(token)));
                ADD_FAILURE() << "validated";
            } catch (const RequestException& e) {
                EXPECT_EQ(e.code(), QString::fromLatin1(kInvalidLinkCode));
            }
            EXPECT_THROW(test::waitFor(api->accept("a@b.test", isProject, "A", QString::fromUtf8(token))),
                         RequestException);
        }
    }
    // The same token, parsed from an invitation address, gives no route either.
    const std::optional<TallowenLink> link = TallowenLink::parse("https://x.test/invite/team/..%2F..%2Fsecure");
    ASSERT_TRUE(link);
    EXPECT_THROW(std::get<InviteLink>(link->value).route(), RequestException);
    EXPECT_TRUE(env.transport->requests().isEmpty());
}

}  // namespace
}  // namespace tallowen
