// What's new over a scripted transport: how a release reads, the requests of the API, the current release
// following the signed-in user, and the dismissal (at once, even when the service refuses it).
#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/network/http_types.h"
#include "core/state/state.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/whats_new/application/current_release.h"
#include "features/whats_new/data/whats_new_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Tests releases from the JSON record up to the holder of the current one. The record tests parse
// text directly through readRelease. The others use a fixture whose start scripts the routes, puts
// a ScriptedUser in place of the sign-in and begins listening to currentReleaseProvider. From then
// on a test changes the user or dismisses, calls settle, and compares the held release with the
// requests counted by the transport.
std::optional<Release> readRelease(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return Release::fromJson(doc.root());
}

TEST(ReleaseRecord, ReadsTextFormsAndLenientDates) {
    const auto release = readRelease(R"({"id": 42, "title": null, "body_markdown": "# Hi",
                                         "published_at": "2025-03-04T10:00:00Z", "changelog_url": null})");
    ASSERT_TRUE(release);
    // The service may send the id as a number; it is kept as text, and a null title becomes an
    // empty one.
    EXPECT_EQ((*release)->id, "42");
    EXPECT_EQ((*release)->title, QString());
    EXPECT_EQ((*release)->bodyMarkdown, "# Hi");
    EXPECT_EQ((*release)->publishedAt, QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE((*release)->changelogUrl);

    // Without a usable id there is no release at all: a missing id, a null one and a list in place
    // of a map all give nullopt and do not throw.
    EXPECT_FALSE(readRelease(R"({"title": "no id"})"));
    EXPECT_FALSE(readRelease(R"({"id": null})"));
    EXPECT_FALSE(readRelease(R"([1, 2])"));
    // An unreadable date costs just the date, and the release stays usable.
    EXPECT_FALSE((*readRelease(R"({"id": "r", "published_at": "soon"})"))->publishedAt);
    // Leniency ends at the wrong type: a number where the address should be text is an error.
    EXPECT_THROW(readRelease(R"({"id": "r", "changelog_url": 5})"), JsonError);
}

TEST(ReleaseRecord, OnlyHttpAndHttpsChangelogsAreUsable) {
    const struct {
        const char* url;
        bool usable;
    } cases[] = {
        {"https://tallowen.test/changelog", true},
        {"http://tallowen.test/changelog", true},
        {"ftp://tallowen.test/changelog", false},
        {"tallowen.test/changelog", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const Release release({.id = "1", .changelogUrl = QString::fromLatin1(c.url)});
        // The address needs a scheme, and it must be http or https. A bare host with a path has
        // none and is as unusable as an empty string.
        EXPECT_EQ(release.usableChangelog().has_value(), c.usable) << c.url;
    }
}

// Gives a fixed user without any request, with nullopt standing for signed out. Tests change the
// user later through setData, as on any other controller.
class ScriptedUser : public AuthController {
public:
    explicit ScriptedUser(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return user_; }

private:
    std::optional<AuthUser> user_;
};

AuthUser userNamed(const char* id, const char* name = "Ada") {
    return AuthUser({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name)});
}

class CurrentReleaseTest : public ::testing::Test {
protected:
    // Scripts the current and dismiss routes itself, so a test that wants another reply on one of
    // them must set it after start; routes for single releases may be set before.
    void start(std::optional<AuthUser> user) {
        transport->on("GET", "/api/v1/whats-new/current",
                      FakeReply::json(200, R"({"done": true, "body": {"id": 7, "title": "Spring"}})"));
        transport->on("POST", "/api/v1/whats-new/dismiss", FakeReply::json(200, R"({"done": true, "body": {}})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(
            authControllerProvider.overrideWith([user] { return std::make_unique<ScriptedUser>(user); }));
        container = std::make_unique<Container>(std::move(options));
        // The listener is what sets the load going without a test asking for it. held is declared
        // after the container and therefore goes before it.
        held = container->listen(currentReleaseProvider, [](const auto*, const auto&) {});
        settle();
    }
    void settle() {
        for (int i = 0; i < 10; ++i) {
            container->flush();
            QCoreApplication::processEvents();
        }
    }
    // Loading, failed and no release all come out as nullopt, so a test that must tell a failure
    // apart reads hasError from the state.
    std::optional<Release> current() {
        const auto& state = container->read(currentReleaseProvider);
        return state.hasValue() ? state.value() : std::nullopt;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    Subscription held;
};

TEST_F(CurrentReleaseTest, SignedOutAsksNothing) {
    start(std::nullopt);
    EXPECT_FALSE(current());
    // Counting the requests matters here, because an empty result alone could also come from a
    // load that is still running or has failed.
    EXPECT_EQ(transport->count("GET", "/api/v1/whats-new/current"), 0);
}

TEST_F(CurrentReleaseTest, FollowsTheUserIdOnly) {
    start(userNamed("u1"));
    ASSERT_TRUE(current());
    EXPECT_EQ((*current())->id, "7");
    EXPECT_EQ(transport->count("GET", "/api/v1/whats-new/current"), 1);

    // The same user with another name: no new request. Another user: the release is asked again.
    container->notifier(authControllerProvider).setData(userNamed("u1", "Ada Lovelace"));
    // Settling first gives a wrongly started request time to be sent; without it the unchanged
    // count would prove nothing.
    settle();
    EXPECT_EQ(transport->count("GET", "/api/v1/whats-new/current"), 1);
    container->notifier(authControllerProvider).setData(userNamed("u2"));
    settle();
    EXPECT_EQ(transport->count("GET", "/api/v1/whats-new/current"), 2);
    container->notifier(authControllerProvider).setData(std::nullopt);
    settle();
    // Signing out clears the release that was held for u2.
    EXPECT_FALSE(current());
}

TEST_F(CurrentReleaseTest, DismissClearsAtOnceAndTellsTheService) {
    start(userNamed("u1"));
    // No settle stands between this call and the check, so the release must be gone before dismiss
    // returns.
    container->notifier(currentReleaseProvider).dismiss();
    EXPECT_FALSE(current());  // before the service answers
    settle();
    const QList<HttpRequest> sent = transport->requestsTo("POST", "/api/v1/whats-new/dismiss");
    ASSERT_EQ(sent.size(), 1);
    // The service sent the id as the number 7, and it goes back as the text the record holds.
    EXPECT_EQ(sent[0].body, QByteArray(R"({"release_id":"7"})"));

    // Nothing held: nothing sent.
    container->notifier(currentReleaseProvider).dismiss();
    settle();
    EXPECT_EQ(transport->count("POST", "/api/v1/whats-new/dismiss"), 1);
}

TEST_F(CurrentReleaseTest, ARefusedDismissalKeepsThePillHidden) {
    start(userNamed("u1"));
    // Replaces the accepting reply that start has just scripted.
    transport->on("POST", "/api/v1/whats-new/dismiss",
                  FakeReply::json(200, R"({"done": false, "message": "No such release"})"));
    container->notifier(currentReleaseProvider).dismiss();
    settle();
    EXPECT_FALSE(current());
    // The refusal must not reach the state as an error either, or the holder would count as failed
    // over a release already hidden.
    EXPECT_FALSE(container->read(currentReleaseProvider).hasError());
}

TEST_F(CurrentReleaseTest, ReleasesByIdAndAFailedCurrentLoad) {
    transport->on("GET", "/api/v1/whats-new/releases/9", FakeReply::json(200, R"({"done": true, "body": "none"})"));
    transport->on("GET", "/api/v1/whats-new/releases/11",
                  FakeReply::json(200, R"({"done": true, "body": {"id": "11", "title": "Old"}})"));
    start(userNamed("u1"));
    const auto api = container->read(whatsNewApiProvider);
    EXPECT_FALSE(test::waitFor(api->byId("9")));  // a body that is no map is no release
    EXPECT_EQ((*test::waitFor(api->byId("11")))->title, "Old");
    // An id that could change the path is an error, unlike one that just finds no release.
    EXPECT_ANY_THROW(test::waitFor(api->byId("../secure")));
    EXPECT_EQ(transport->requests().size(), 3);  // current, 9 and 11; the unsafe id is never sent

    transport->on("GET", "/api/v1/whats-new/current", FakeReply::json(500, R"({"done": false, "message": "x"})"));
    // The release has loaded once by now, so this runs the load again against the failing reply.
    // The error must show even though a good value came before.
    container->invalidate(currentReleaseProvider);
    settle();
    EXPECT_TRUE(container->read(currentReleaseProvider).hasError());
}

}  // namespace
}  // namespace tallowen
