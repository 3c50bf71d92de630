// Links and invitations over real HTTP against the stand-in's demo team.
#include <gtest/gtest.h>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/links/data/invite_api.h"
#include "features/links/data/links_api.h"
#include "features/links/data/tallowen_link.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

class LinksStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // The skip returns from SetUp at once, so the dereferences of the empty optional below are
        // not reached, and gtest does not run the test body.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("dritan@demo.tallowen.test"));
    }

    // Parses the text and blocks until the link's coroutine finishes. A refusal or a failed lookup
    // is rethrown by waitFor, which lets callers wrap the whole call in EXPECT_THROW.
    QString resolve(const QString& text) {
        const std::optional<TallowenLink> link = TallowenLink::parse(text);
        EXPECT_TRUE(link) << text.toStdString();
        return test::waitFor(link->resolve(*container->read(linksApiProvider)));
    }

    // The stand-in's seed ids (ids.stable(kind, n)), the same in every run.
    static inline const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    static inline const QString kDemoTask3 = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");
    static inline const QString kDemoTask1 = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");
    static inline const QString kDemoComment1 = QStringLiteral("cc937613-2540-4967-9229-dedc3bedb3e0");  // on task 1

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(LinksStandinTest, TaskAndCommentLinksOpenTheirTask) {
    const QString task = kDemoTask3;
    // The comment id is decoded to "c 1" by parsing and encoded again in the location, so the text
    // looks unchanged. It is carried along without a lookup; the service is asked for the task's
    // project.
    EXPECT_EQ(resolve("tallowen://t/" + task + "?comment=c%201"),
              "/projects/" + kDemoProject + "/tasks/" + task + "?comment=c%201");
    // A comment link holds nothing but the comment's id, so both the project and the task in the
    // expected location come from the service.
    EXPECT_EQ(resolve("https://app.example/tallowen/c/" + kDemoComment1),
              "/projects/" + kDemoProject + "/tasks/" + kDemoTask1 + "?comment=" + kDemoComment1);
    EXPECT_EQ(resolve("tallowen://projects/" + kDemoProject + "?tab=board"), "/projects/" + kDemoProject + "?tab=board");

    const std::shared_ptr<LinksApi> api = container->read(linksApiProvider);
    EXPECT_THROW(test::waitFor(api->projectOfTask(QStringLiteral("no-such-task"))), NotFoundException);
    EXPECT_THROW(test::waitFor(api->taskOfComment(QStringLiteral("no-such-comment"))), NotFoundException);

    // A hostile id never reaches the service.
    ASSERT_TRUE(standin->clearRequests());
    // Parsing accepts this text and yields the id "../../secure/logout"; the exception comes from
    // resolving it.
    EXPECT_THROW(resolve("tallowen://c/..%2F..%2Fsecure%2Flogout"), RequestException);
    EXPECT_THROW(resolve("tallowen://t/..%2Fadmin"), RequestException);
    // The lookups earlier in this test were recorded too. Clearing them first makes the empty list
    // speak for the two refused links alone.
    EXPECT_TRUE(standin->requests().isEmpty());
}

// Checks both tokens first and then accepts both. The flag passed to validate and accept picks the
// project side when true and the team side when false.
TEST_F(LinksStandinTest, ChecksAndAcceptsInvitations) {
    const std::shared_ptr<InviteApi> api = container->read(inviteApiProvider);
    const InviteInfo project = test::waitFor(api->validate(true, QStringLiteral("demo-project-invite")));
    EXPECT_EQ(project, InviteInfo({.name = "Tallowen Launch",
                                   .inviterName = "Ada Lindqvist",
                                   .teamName = "Demo Team",
                                   .projectId = kDemoProject,
                                   .projectColor = "#6366f1",
                                   .accessLevel = "member"}));
    const InviteInfo team = test::waitFor(api->validate(false, QStringLiteral("demo-team-invite")));
    // The fields not named here keep their defaults, and the comparison covers them, so a team
    // answer must not bring a project id, colour or access level.
    EXPECT_EQ(team, InviteInfo({.name = "Demo Team", .inviterName = "Ben Okafor"}));

    try {
        // The token is valid, but on the project side. A plain try block is used because the
        // error's code has to be looked at, not just its type.
        test::waitFor(api->validate(false, QStringLiteral("demo-project-invite")));
        ADD_FAILURE() << "a project token checked as a team invitation";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_INVITATION"));
    }

    // Accepting a project invitation yields the project's id, while a team invitation has no
    // project to name and yields nullopt.
    EXPECT_EQ(test::waitFor(api->accept("dritan@demo.tallowen.test", true, "Dritan Hoxha", "demo-project-invite")),
              kDemoProject);
    EXPECT_EQ(test::waitFor(api->accept("dritan@demo.tallowen.test", false, "Dritan Hoxha", "demo-team-invite")),
              std::nullopt);
    // The wildcards match the accept requests of both kinds, hence two entries in the order they
    // were sent.
    const QList<test::StandinRequest> accepted = standin->requests("/api/v1/**/invitation-link/accept/*", "POST");
    ASSERT_EQ(accepted.size(), 2);
    // The body is compared byte for byte, so the order of the keys counts. The token is not part
    // of it.
    EXPECT_EQ(accepted[0].body, QByteArray(R"({"name":"Dritan Hoxha","email":"dritan@demo.tallowen.test"})"));
}

}  // namespace
}  // namespace tallowen
