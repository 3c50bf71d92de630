/*
 * Checks how project and task paths are built from ids and how the sign-in state decides where a
 * visitor is sent. The path builders put an id into the path as it is, so they first hold it
 * against isSafeId and throw InvalidPathIdError when it fails. authRedirect takes the sign-in
 * state, the intro flag and the current location, and gives a path to go to or std::nullopt to
 * stay. Its rules are tested first with hand-made snapshots, then with the AsyncValue states that
 * are turned into them.
 */
#include "core/utils/routes.h"

#include <gtest/gtest.h>

#include <optional>

namespace tallowen {
namespace {

TEST(Routes, BuildsProjectAndTaskLocations) {
    EXPECT_EQ(Routes::project(QStringLiteral("42")), QStringLiteral("/projects/42"));
    EXPECT_EQ(Routes::task(QStringLiteral("p1"), QStringLiteral("t9")),
              QStringLiteral("/projects/p1/tasks/t9"));
    // Letters, digits and the marks - _ . ~ pass unescaped, so the id appears in the path
    // unchanged.
    EXPECT_EQ(Routes::projectSettings(QStringLiteral("a-b_c.d~e")),
              QStringLiteral("/projects/a-b_c.d~e/settings"));
    EXPECT_EQ(Routes::task(QStringLiteral("7b0c2f6e-1d2a-4a61-9f0e-2b7c1e0a9d11"), QStringLiteral("1")),
              QStringLiteral("/projects/7b0c2f6e-1d2a-4a61-9f0e-2b7c1e0a9d11/tasks/1"));
}

TEST(Routes, RefusesHostileIds) {
    // A slash, "?" or "#" would end the path segment early, and "." or ".." would be read as a
    // step in the path. The percent sign is refused as well, so "%2e%2e" cannot become ".." when
    // decoded later. The length limit is 128 characters.
    const QString hostile[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../admin"),
        QStringLiteral("42/settings"),
        QStringLiteral("42?tab=x"),
        QStringLiteral("42#frag"),
        QStringLiteral("%2e%2e"),
        QStringLiteral("a b"),
        QStringLiteral("a\nb"),
        QStringLiteral("é"),
        QString(129, u'a'),
    };
    for (const QString& id : hostile) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(Routes::isSafeId(id));
        EXPECT_THROW(Routes::project(id), InvalidPathIdError);
        // The bad id is tried in both places, since task() has to check the project id as well as
        // the task id.
        EXPECT_THROW(Routes::task(QStringLiteral("p1"), id), InvalidPathIdError);
        EXPECT_THROW(Routes::task(id, QStringLiteral("t1")), InvalidPathIdError);
    }
    EXPECT_TRUE(Routes::isSafeId(QString(128, u'a')));
    // Three dots are an ordinary name; one or two alone have a meaning in a path.
    EXPECT_TRUE(Routes::isSafeId(u"..."));
}

struct RedirectCase {
    const char* name;
    AuthSnapshot auth;
    bool introPending;
    const char* location;
    // std::nullopt means that the visitor stays where they are.
    std::optional<const char*> expected;
};

// Members left out keep their defaults, so these two states have no value yet. The reloading and
// failed-reload states below do carry one, and that value must count for more than the loading or
// error flag.
constexpr AuthSnapshot kStarting{.loading = true};
constexpr AuthSnapshot kFailed{.error = true};
constexpr AuthSnapshot kSignedOut{.hasValue = true};
constexpr AuthSnapshot kSignedIn{.hasValue = true, .signedIn = true};
constexpr AuthSnapshot kReloadingSignedIn{.loading = true, .hasValue = true, .signedIn = true};
constexpr AuthSnapshot kFailedReloadSignedIn{.error = true, .hasValue = true, .signedIn = true};
constexpr AuthSnapshot kReloadingSignedOut{.loading = true, .hasValue = true};

TEST(AuthRedirect, FollowsTheFirstRuleThatApplies) {
    // Without a value everything leads to /splash; a start already there stays, but a failed check
    // answers "/splash" even there. With a value, a pending intro keeps the splash open. After
    // that, signed-out visitors keep the public pages and go to /login from others, and signed-in
    // ones go to /home from /login and /splash. Public paths are compared whole, so "/login/extra"
    // is not public.
    const RedirectCase cases[] = {
        {"start, project", kStarting, true, "/projects/1", "/splash"},
        {"start, splash", kStarting, true, "/splash", std::nullopt},
        {"start, login", kStarting, false, "/login", "/splash"},
        {"failed check", kFailed, false, "/login", "/splash"},
        {"failed check on splash", kFailed, true, "/splash", "/splash"},
        {"signed out, forgot password", kSignedOut, false, "/forgot-password", std::nullopt},
        {"signed out, welcome", kSignedOut, false, "/welcome", std::nullopt},
        {"signed out, signup", kSignedOut, false, "/signup", std::nullopt},
        {"signed out, splash after check", kSignedOut, false, "/splash", "/login"},
        {"signed out, splash during intro", kSignedOut, true, "/splash", std::nullopt},
        {"signed out, project", kSignedOut, false, "/projects/1", "/login"},
        {"signed out, near-public path", kSignedOut, false, "/login/extra", "/login"},
        {"signed out while reloading", kReloadingSignedOut, false, "/home", "/login"},
        {"signed in, login", kSignedIn, false, "/login", "/home"},
        {"signed in, splash", kSignedIn, false, "/splash", "/home"},
        {"signed in, splash during intro", kSignedIn, true, "/splash", std::nullopt},
        {"signed in, project", kSignedIn, false, "/projects/1", std::nullopt},
        {"reloading keeps the user", kReloadingSignedIn, false, "/projects/1", std::nullopt},
        {"reloading on login", kReloadingSignedIn, false, "/login", "/home"},
        {"failed reload keeps the user", kFailedReloadSignedIn, false, "/projects/1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = authRedirect(c.auth, c.introPending, QString::fromLatin1(c.location));
        if (c.expected) {
            // ASSERT guards the dereference on the next line; it also ends the whole test, so
            // later rows do not run.
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, QString::fromLatin1(*c.expected));
        } else {
            // The streamed text is evaluated only when the check fails, which is when result holds
            // a path to print.
            EXPECT_EQ(result, std::nullopt) << result->toStdString();
        }
    }
}

TEST(AuthRedirect, ReadsTheControllersAsyncValue) {
    struct User {
        int id;
    };
    using Auth = AsyncValue<std::optional<User>>;
    // Data holding std::nullopt is a known signed-out state and leads to /login, unlike loading or
    // error without a value, which lead to /splash.
    const auto signedIn = Auth::data(User{1});
    const auto reloading = Auth::loading().withPreviousValue(signedIn);

    EXPECT_EQ(authRedirect(Auth::loading(), false, QStringLiteral("/home")), QStringLiteral("/splash"));
    EXPECT_EQ(authRedirect(reloading, false, QStringLiteral("/home")), std::nullopt);
    EXPECT_EQ(authRedirect(Auth::data(std::nullopt), false, QStringLiteral("/home")),
              QStringLiteral("/login"));
    EXPECT_EQ(authRedirect(Auth::error(std::make_exception_ptr(std::runtime_error("x"))), false,
                           QStringLiteral("/home")),
              QStringLiteral("/splash"));
}

}  // namespace
}  // namespace tallowen
