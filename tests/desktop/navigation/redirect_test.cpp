// The redirects: the sign-in guard, then the page rules, for each kind of user against locations.
#include <gtest/gtest.h>

#include <stdexcept>

#include "desktop/navigation/desk_redirect.h"
#include "tests/desktop/navigation/desk_users.h"

namespace tallowen {
namespace {

using namespace test;
using Auth = AsyncValue<std::optional<AuthUser>>;

// Where a location ends after every redirect, as the router follows them (at most five).
QString landing(const Auth& auth, const QString& location, bool introPending = false) {
    QString at = location;
    // Stops when there is no redirect or when one points at the current location. Two rules that
    // send a user back and forth would use up the five hops, and the result would then be wherever
    // the last one ended. Only the location is followed; a held link is dropped, so tests of held
    // links call deskRouteRedirect themselves.
    for (int hop = 0; hop < 5; ++hop) {
        const DeskRedirect r = deskRouteRedirect(auth, introPending, at);
        if (!r.location || *r.location == at) break;
        at = *r.location;
    }
    return at;
}

// Stands for a finished session check with a user. A finished check without one is data holding
// nullopt, which the rules treat differently from loading.
Auth signedIn(const AuthUser& user) {
    return Auth::data(user);
}

// Each row follows one location for six kinds of user. The refusals come in two forms: a user who
// cannot see the area lands on their own first page, while one who sees the area but not the page
// lands on /unauthorized. So a member asking for /finance/budgets ends at /home/overview, but for
// /settings/labels at /unauthorized.
TEST(DeskRedirect, TableOfUsersAndLocations) {
    const Auth out = Auth::data(std::nullopt);
    const Auth guest = signedIn(guestUser());
    const Auth member = signedIn(memberUser());
    const Auth owner = signedIn(ownerUser());
    const Auth lead = signedIn(leadUser());
    // Owner and admin at once, yet each row ends at /setup, because unfinished setup goes before
    // any right the user has. For the others /setup is closed and leads to their first page, or to
    // sign-in.
    const Auth setup = signedIn(deskUser(true, true, false, "Owner", false));
    struct Case {
        const char* location;
        // Ends at /login in each row but one: /signup stays open without a user.
        const char* signedOut;
        const char* guest;
        const char* member;
        const char* owner;
        const char* lead;
        const char* setup;
    };
    // Short or former locations are first mapped to a page and then checked like it: /inbox
    // becomes /home/inbox for a member, but a guest, who cannot see home, ends at
    // /projects/all-projects. /account/password moves to settings, while /account/delete stays
    // where it is. Locations that name no page, such as /timers, /t/9f3e or /nowhere, pass for any
    // signed-in user whose setup is done, but /home/nowhere still needs the home area.
    const Case cases[] = {
        {"/", "/login", "/projects/all-projects", "/home/overview", "/home/overview", "/home/overview", "/setup"},
        {"/login", "/login", "/projects/all-projects", "/home/overview", "/home/overview", "/home/overview",
         "/setup"},
        {"/welcome", "/login", "/projects/all-projects", "/home/overview", "/home/overview", "/home/overview",
         "/setup"},
        {"/signup", "/signup", "/projects/all-projects", "/home/overview", "/home/overview", "/home/overview",
         "/setup"},
        {"/setup", "/login", "/projects/all-projects", "/home/overview", "/home/overview", "/home/overview",
         "/setup"},
        {"/finance", "/login", "/projects/all-projects", "/home/overview", "/finance/overview", "/home/overview",
         "/setup"},
        {"/finance/budgets", "/login", "/projects/all-projects", "/home/overview", "/finance/budgets",
         "/home/overview", "/setup"},
        {"/home/inbox", "/login", "/projects/all-projects", "/home/inbox", "/home/inbox", "/home/inbox", "/setup"},
        {"/inbox", "/login", "/projects/all-projects", "/home/inbox", "/home/inbox", "/home/inbox", "/setup"},
        {"/account/password", "/login", "/settings/password", "/settings/password", "/settings/password",
         "/settings/password", "/setup"},
        {"/account", "/login", "/settings/profile", "/settings/profile", "/settings/profile", "/settings/profile",
         "/setup"},
        {"/settings/labels", "/login", "/unauthorized", "/unauthorized", "/settings/labels", "/unauthorized",
         "/setup"},
        {"/settings/profile", "/login", "/settings/profile", "/settings/profile", "/settings/profile",
         "/settings/profile", "/setup"},
        {"/projects/time-entries", "/login", "/unauthorized", "/projects/time-entries", "/projects/time-entries",
         "/projects/time-entries", "/setup"},
        {"/projects/templates", "/login", "/unauthorized", "/unauthorized", "/projects/templates",
         "/unauthorized", "/setup"},
        {"/projects/p1/tasks/t1", "/login", "/projects/p1/tasks/t1", "/projects/p1/tasks/t1",
         "/projects/p1/tasks/t1", "/projects/p1/tasks/t1", "/setup"},
        {"/team-lead-reports/export", "/login", "/projects/all-projects", "/home/overview", "/home/overview",
         "/team-lead-reports/export", "/setup"},
        {"/admin-center", "/login", "/projects/all-projects", "/home/overview", "/admin-center/overview",
         "/home/overview", "/setup"},
        {"/planner/timeline", "/login", "/projects/all-projects", "/home/overview", "/planner/timeline",
         "/home/overview", "/setup"},
        {"/home/nowhere", "/login", "/projects/all-projects", "/home/nowhere", "/home/nowhere", "/home/nowhere",
         "/setup"},
        {"/account/delete", "/login", "/account/delete", "/account/delete", "/account/delete", "/account/delete",
         "/setup"},
        {"/timers", "/login", "/timers", "/timers", "/timers", "/timers", "/setup"},
        {"/t/9f3e", "/login", "/t/9f3e", "/t/9f3e", "/t/9f3e", "/t/9f3e", "/setup"},
        {"/nowhere", "/login", "/nowhere", "/nowhere", "/nowhere", "/nowhere", "/setup"},
    };
    // Both the user and the location go into the message, because many cells share the same
    // expected value.
    for (const Case& c : cases) {
        const QString at = QString::fromLatin1(c.location);
        EXPECT_EQ(landing(out, at), c.signedOut) << "signed out " << c.location;
        EXPECT_EQ(landing(guest, at), c.guest) << "guest " << c.location;
        EXPECT_EQ(landing(member, at), c.member) << "member " << c.location;
        EXPECT_EQ(landing(owner, at), c.owner) << "owner " << c.location;
        EXPECT_EQ(landing(lead, at), c.lead) << "team lead " << c.location;
        EXPECT_EQ(landing(setup, at), c.setup) << "setup " << c.location;
    }
}

TEST(DeskRedirect, SessionCheckAndSplash) {
    // While the first check runs, or after it failed without a user, everything waits on the splash page.
    EXPECT_EQ(landing(Auth::loading(), "/home/inbox"), "/splash");
    EXPECT_EQ(landing(Auth::loading(), "/"), "/splash");
    // A failed check is not the same as being signed out. Nobody is known to be signed out yet, so
    // even /login leads back to the splash page.
    EXPECT_EQ(landing(Auth::error(std::make_exception_ptr(std::runtime_error("offline"))), "/login"), "/splash");
    // The intro keeps the splash page; once done, the user's home (or sign-in) follows.
    EXPECT_EQ(landing(signedIn(memberUser()), "/splash", true), "/splash");
    // Same user and location as above with only the intro flag changed, so the flag alone decides
    // whether the splash page is left.
    EXPECT_EQ(landing(signedIn(memberUser()), "/splash", false), "/home/overview");
    EXPECT_EQ(landing(signedIn(guestUser()), "/splash", false), "/projects/all-projects");
    EXPECT_EQ(landing(Auth::data(std::nullopt), "/splash", false), "/login");
    // A reload that carries the user keeps the location.
    const Auth reloading = Auth::loading().withPreviousValue(signedIn(ownerUser()));
    // The state is loading but still holds the owner. Finance is used because a member would be
    // sent away from it, so staying there shows that the earlier user's rights still apply.
    EXPECT_EQ(landing(reloading, "/finance/overview"), "/finance/overview");
}

// Calls the redirect once instead of following it, as the held link comes with the first answer.
// Task, comment and invite links are held, each with its whole location.
TEST(DeskRedirect, LinksAreHeldForAfterSignIn) {
    const Auth out = Auth::data(std::nullopt);
    DeskRedirect r = deskRouteRedirect(out, false, QStringLiteral("/t/9f3e?comment=77"));
    EXPECT_EQ(r.location, "/login");
    // The query has to survive, or the comment named in the link would be lost after sign-in.
    EXPECT_EQ(r.heldLink, "/t/9f3e?comment=77");
    r = deskRouteRedirect(out, false, QStringLiteral("/invite/team/tok-1"));
    EXPECT_EQ(r.heldLink, "/invite/team/tok-1");
    r = deskRouteRedirect(out, false, QStringLiteral("/c/55"));
    EXPECT_EQ(r.heldLink, "/c/55");
    // A project location is not a link; nothing is held.
    r = deskRouteRedirect(out, false, QStringLiteral("/projects/p1"));
    EXPECT_EQ(r.location, "/login");
    EXPECT_EQ(r.heldLink, std::nullopt);
    // Signed in, a link location passes and nothing is held.
    r = deskRouteRedirect(signedIn(memberUser()), false, QStringLiteral("/t/9f3e?comment=77"));
    // A default DeskRedirect has neither a location nor a held link, so this one comparison covers
    // both.
    EXPECT_EQ(r, DeskRedirect{});
    // While the check runs, a link waits on the splash page without being held.
    r = deskRouteRedirect(Auth::loading(), false, QStringLiteral("/t/9f3e"));
    // Differs from the signed-out case: the answer has a location but no held link, so whoever
    // follows the redirect must not expect to find the link in it.
    EXPECT_EQ(r.location, "/splash");
    EXPECT_EQ(r.heldLink, std::nullopt);
}

// The first area is the first visible one in rail order, and the location is that area's first
// page for the user.
TEST(DeskRedirect, FirstArea) {
    EXPECT_EQ(deskFirstArea(memberUser()), "/home/overview");
    EXPECT_EQ(deskFirstArea(guestUser()), "/projects/all-projects");
    EXPECT_EQ(deskFirstArea(ownerUser()), "/home/overview");
    // A guest who is an owner sees the planner but not home: the planner comes first.
    EXPECT_EQ(deskFirstArea(deskUser(true, false, true, "Owner")), "/planner/schedule");
}

}  // namespace
}  // namespace tallowen
