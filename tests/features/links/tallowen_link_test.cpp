// Parsing links into their four kinds, the locations they resolve to, and the refusal of ids that may not
// go into a location or a request.
#include "features/links/data/tallowen_link.h"

#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/links/application/pending_link.h"
#include "features/links/data/links_api.h"
#include "tests/features/links/links_test_env.h"
#include "tests/support/async_wait.h"

namespace tallowen {

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TallowenLink; inside the unnamed namespace below it would not be found. An absent optional
// prints as "-", which sets it apart from an empty string in a failure message.
void PrintTo(const TallowenLink& link, std::ostream* out) {
    std::visit(
        [out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The last branch takes whatever the first three do not name, so a new kind of link
            // needs its own branch here or it is treated as an invitation.
            if constexpr (std::is_same_v<V, ProjectLink>) {
                *out << "ProjectLink(" << v.projectId.toStdString() << ", task "
                     << v.taskId.value_or("-").toStdString() << ", tab " << v.tab.value_or("-").toStdString()
                     << ")";
            } else if constexpr (std::is_same_v<V, TaskLink>) {
                *out << "TaskLink(" << v.taskId.toStdString() << ", comment "
                     << v.commentId.value_or("-").toStdString() << ")";
            } else if constexpr (std::is_same_v<V, CommentLink>) {
                *out << "CommentLink(" << v.commentId.toStdString() << ")";
            } else {
                *out << "InviteLink(" << (v.isProject ? "project" : "team") << ", " << v.token.toStdString()
                     << ")";
            }
        },
        link.value);
}

namespace {

using test::FakeReply;

TEST(TallowenLinkTest, ParsesEveryFormOfLink) {
    const struct {
        const char* text;
        std::optional<TallowenLink> expected;
    } cases[] = {
        // The host of a "tallowen" link counts as the first segment.
        {"tallowen://t/42?comment=7", TallowenLink{TaskLink{"42", "7"}}},
        {"tallowen://t/42", TallowenLink{TaskLink{"42", std::nullopt}}},
        {"  tallowen://T/42\n", TallowenLink{TaskLink{"42", std::nullopt}}},
        {"TALLOWEN://c/5", TallowenLink{CommentLink{"5"}}},
        {"tallowen:///projects/9?tab=board&task=3", TallowenLink{ProjectLink{"9", "3", "board"}}},
        {"tallowen://projects/9?tab=files", TallowenLink{ProjectLink{"9", std::nullopt, "files"}}},
        {"tallowen://invite/project/tok-1", TallowenLink{InviteLink{true, "tok-1"}}},
        // Further segments are ignored; doubled slashes make no segment.
        {"tallowen://t//42//extra", TallowenLink{TaskLink{"42", std::nullopt}}},
        {"https://anything.example/tallowen/c/5", TallowenLink{CommentLink{"5"}}},
        {"http://app.tallowen.test/tallowen/t/8?comment=a%20b", TallowenLink{TaskLink{"8", "a b"}}},
        {"https://x.test/invite/team/abc", TallowenLink{InviteLink{false, "abc"}}},
        {"https://x.test/invite/project/abc/more", TallowenLink{InviteLink{true, "abc"}}},
        // Segments are percent-decoded (what they then hold is checked when the link is opened).
        {"tallowen://t/a%2Fb", TallowenLink{TaskLink{"a/b", std::nullopt}}},
        {"https://x.test/c/5", std::nullopt},
        {"https://x.test/invite/group/abc", std::nullopt},
        {"https://x.test/invite/team", std::nullopt},
        {"https://x.test/", std::nullopt},
        {"https://x.test/tallowen/t", std::nullopt},
        {"tallowen://t", std::nullopt},
        {"tallowen://t/", std::nullopt},
        {"tallowen://boards/4", std::nullopt},
        {"ftp://x.test/tallowen/t/1", std::nullopt},
        {"mailto:someone@x.test", std::nullopt},
        {"not a link at all", std::nullopt},
        {"http://[::1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Comparing optionals checks refusal and content at once: nullopt equals only nullopt.
        EXPECT_EQ(TallowenLink::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

// These two kinds carry what their location needs, so resolving them must work with no service
// reply scripted.
TEST(TallowenLinkTest, RoutesOfProjectAndInviteLinksNeedNoService) {
    test::LinksTestEnv env;
    const LinksApi api = *env.container->read(linksApiProvider);
    const auto resolve = [&](const char* text) {
        const std::optional<TallowenLink> link = TallowenLink::parse(QString::fromUtf8(text));
        EXPECT_TRUE(link) << text;
        return link ? test::waitFor(link->resolve(api)) : QString();
    };
    // A task in the link wins over the tab: the location names task 3 and "board" is dropped.
    EXPECT_EQ(resolve("tallowen:///projects/9?tab=board&task=3"), "/projects/9/tasks/3");
    // The tab is held decoded as "time logs" and encoded again for the location.
    EXPECT_EQ(resolve("tallowen://projects/9?tab=time%20logs"), "/projects/9?tab=time%20logs");
    EXPECT_EQ(resolve("tallowen://projects/9"), "/projects/9");
    EXPECT_EQ(resolve("https://x.test/invite/team/abc"), "/invite/team/abc");
    // Dots, underscores, tildes and hyphens are allowed inside a token and go into the path
    // unescaped.
    EXPECT_EQ(resolve("https://x.test/invite/project/a.b_c~d-e"), "/invite/project/a.b_c~d-e");
    // Reads the transport's full list and not serviceRequests, so even a token fetch would fail
    // the test.
    EXPECT_TRUE(env.transport->requests().isEmpty());
}

TEST(TallowenLinkTest, WithCommentEncodesTheIdAsAQueryComponent) {
    EXPECT_EQ(withComment("/projects/p1/tasks/t9", std::nullopt), "/projects/p1/tasks/t9");
    // An empty id counts as no id; otherwise the location would end in a bare "?comment=".
    EXPECT_EQ(withComment("/projects/p1/tasks/t9", QString()), "/projects/p1/tasks/t9");
    EXPECT_EQ(withComment("/projects/p1/tasks/t9", QStringLiteral("c1")), "/projects/p1/tasks/t9?comment=c1");
    // Without the escapes the "&" would end the comment's value after "a b" and start a second
    // parameter named c.
    EXPECT_EQ(withComment("/projects/p1/tasks/t9", QStringLiteral("a b&c=d")),
              "/projects/p1/tasks/t9?comment=a%20b%26c%3Dd");
}

// The two replies have different shapes: a task's project is read from body.task.project_id, while
// a comment's answer holds project_id and task_id directly in the body.
TEST(TallowenLinkTest, TaskAndCommentLinksAskTheServiceForTheirProject) {
    test::LinksTestEnv env;
    env.transport->on("GET", "/api/v1/tasks/info",
                      FakeReply::json(200, R"({"done": true, "body": {"task": {"id": "42", "project_id": "p7"}}})"));
    env.transport->on("GET", "/api/v1/task-comments/resolve/c5",
                      FakeReply::json(200, R"({"done": true, "body": {"project_id": "p7", "task_id": "t3"}})"));
    const LinksApi api = *env.container->read(linksApiProvider);

    // The task id and the comment come from the link and only p7 comes from the reply, giving
    // "/projects/p7/tasks/42?comment=7".
    EXPECT_EQ(test::waitFor(TaskLink{"42", "7"}.resolve(api)), "/projects/p7/tasks/42?comment=7");
    const QList<HttpRequest> sent = env.serviceRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    // The task id travels as a query parameter, whereas the comment id of a CommentLink is part of
    // the request path.
    EXPECT_EQ(sent[0].query, (HttpQuery{{"task_id", "42"}}));

    EXPECT_EQ(test::waitFor(TaskLink{"42", QString()}.resolve(api)), "/projects/p7/tasks/42");
    // A comment id goes only into the query, encoded.
    EXPECT_EQ(test::waitFor(TaskLink{"42", "../x y"}.resolve(api)), "/projects/p7/tasks/42?comment=..%2Fx%20y");
    EXPECT_EQ(test::waitFor(CommentLink{"c5"}.resolve(api)), "/projects/p7/tasks/t3?comment=c5");
}

// Each row pairs a bad task answer with a bad comment answer. They arrive with status 200 and
// "done": true, so the missing ids alone must lead to NotFoundException. A number does not count
// as an id: 7 is not turned into "7".
TEST(TallowenLinkTest, AnswersWithoutTheIdsAreNotFound) {
    const struct {
        const char* name;
        QByteArray info;
        QByteArray resolve;
    } cases[] = {
        {"no task", R"({"done": true, "body": {"task": null}})", R"({"done": true, "body": {}})"},
        {"number ids", R"({"done": true, "body": {"task": {"project_id": 7}}})",
         R"({"done": true, "body": {"project_id": "p7", "task_id": 3}})"},
        {"one id missing", R"({"done": true, "body": {"task": {"id": "42"}}})",
         R"({"done": true, "body": {"task_id": "t3"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment for each row keeps the replies scripted for one row out of the next.
        test::LinksTestEnv env;
        env.transport->on("GET", "/api/v1/tasks/info", FakeReply::json(200, c.info));
        env.transport->on("GET", "/api/v1/task-comments/resolve/c5", FakeReply::json(200, c.resolve));
        const LinksApi api = *env.container->read(linksApiProvider);
        EXPECT_THROW(test::waitFor(TaskLink{"42", std::nullopt}.resolve(api)), NotFoundException);
        EXPECT_THROW(test::waitFor(CommentLink{"c5"}.resolve(api)), NotFoundException);
    }
}

// Ids of links are decoded text from outside: one that could change the location or the request path is
// refused with a clear error, and nothing is requested.
TEST(TallowenLinkTest, HostileIdsAreRefusedBeforeAnyRequest) {
    test::LinksTestEnv env;
    // A good answer is scripted on purpose: a bad id that got as far as the service would resolve
    // to a route and be reported by expectRefused.
    env.transport->on("GET", "/api/v1/tasks/info",
                      FakeReply::json(200, R"({"done": true, "body": {"task": {"project_id": "p7"}}})"));
    const LinksApi api = *env.container->read(linksApiProvider);
    // In a path, ".." would climb a level, "42?x=1" would start a query and "a#b" a fragment. The
    // space, the accented letter and the empty id are refused as well, although they add no
    // separator.
    const QStringList hostile{"a/b", "..", ".", "../../api/v1/account", "42?x=1", "a#b", "a b", "é", ""};
    // The caller creates the task outside this try block, so the refusal has to surface while the
    // task is awaited. An exception thrown directly by the call to resolve would escape and fail
    // the test.
    const auto expectRefused = [](QCoro::Task<QString> task, const QString& id) {
        try {
            const QString route = test::waitFor(std::move(task));
            ADD_FAILURE() << "resolved to " << route.toStdString() << " for " << id.toStdString();
        } catch (const RequestException& e) {
            // The code tells a refused id apart from other request errors, which may have the same
            // exception type.
            EXPECT_EQ(e.code(), QString::fromLatin1(kInvalidLinkCode)) << id.toStdString();
            EXPECT_EQ(e.message(), QStringLiteral("This link is not valid."));
        }
    };
    for (const QString& id : hostile) {
        // The temporary link lives until the end of the full expression, so it is still there
        // while expectRefused waits for its coroutine.
        expectRefused(TaskLink{id, std::nullopt}.resolve(api), id);
        expectRefused(CommentLink{id}.resolve(api), id);
        expectRefused(ProjectLink{id, std::nullopt, std::nullopt}.resolve(api), id);
        // The project id is good here, which shows that the task id of a project link is checked
        // too.
        expectRefused(ProjectLink{"p1", id, std::nullopt}.resolve(api), id);
    }
    // Through parsing: the encoded slash survives decoding inside its segment and is refused.
    const std::optional<TallowenLink> encoded = TallowenLink::parse("tallowen://c/..%2F..%2Fapi");
    // Has to be an ASSERT, because the optional is dereferenced on the next line.
    ASSERT_TRUE(encoded);
    expectRefused(encoded->resolve(api), "..%2F..%2Fapi");
    // Must come before the last case below, which does send a request.
    EXPECT_TRUE(env.transport->requests().isEmpty());

    // An id named by the service is checked the same way.
    env.transport->on("GET", "/api/v1/tasks/info",
                      FakeReply::json(200, R"({"done": true, "body": {"task": {"project_id": "../admin"}}})"));
    // The id 42 is good, so the service is asked; its answer "../admin" is then refused with the
    // same code and message. The second argument only labels a failure.
    expectRefused(TaskLink{"42", std::nullopt}.resolve(api), "../admin");
}

// Tokens are checked by route() itself, with no coroutine involved. They are handed over here as
// they stand and not parsed from a link, so "%2e%2e" is not decoded and is refused in its escaped
// form.
TEST(TallowenLinkTest, HostileInvitationTokensGiveNoRoute) {
    for (const char* token : {"a/b", "..", "x?y", "tok en", "%2e%2e"}) {
        try {
            const QString route = InviteLink{false, QString::fromUtf8(token)}.route();
            ADD_FAILURE() << "route " << route.toStdString();
        } catch (const RequestException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(kInvalidLinkCode)) << token;
        }
    }
    // The two lengths sit on either side of the limit: 512 characters are accepted and 513 are
    // refused.
    const InviteLink longest{true, QString(512, QLatin1Char('a'))};
    const InviteLink tooLong{true, QString(513, QLatin1Char('a'))};
    // The 16 is the length of "/invite/project/", so the token follows in full and unescaped.
    EXPECT_EQ(longest.route().size(), 16 + 512);
    EXPECT_THROW(tooLong.route(), RequestException);
}

// There is one slot and no queue: the second set replaces "/t/1". Taking the link also clears it,
// so a link is handed out once and a further take yields nullopt.
TEST(PendingLinkTest, HoldsTheLatestLinkUntilTaken) {
    Container container;
    EXPECT_EQ(container.read(pendingLinkProvider), std::nullopt);
    container.notifier(pendingLinkProvider).set(QStringLiteral("/t/1"));
    container.notifier(pendingLinkProvider).set(QStringLiteral("/invite/team/abc"));
    EXPECT_EQ(container.notifier(pendingLinkProvider).take(), QStringLiteral("/invite/team/abc"));
    EXPECT_EQ(container.read(pendingLinkProvider), std::nullopt);
    EXPECT_EQ(container.notifier(pendingLinkProvider).take(), std::nullopt);

    EXPECT_TRUE(PendingLink::isLinkLocation("/t/42?comment=1"));
    EXPECT_TRUE(PendingLink::isLinkLocation("/c/5"));
    EXPECT_TRUE(PendingLink::isLinkLocation("/invite/project/x"));
    // A project location is not held to be a link location, although project links resolve to one.
    EXPECT_FALSE(PendingLink::isLinkLocation("/projects/9"));
    // The kind alone is not enough; an id has to follow it.
    EXPECT_FALSE(PendingLink::isLinkLocation("/t"));
}

}  // namespace
}  // namespace tallowen
