// Matching locations against the application's route table.
#include <gtest/gtest.h>

#include "desktop/navigation/desk_routes.h"

namespace tallowen {
namespace {

struct Expect {
    const char* location;
    const char* pattern;  // the innermost route's own pattern; null: no route
    bool inShell;
};

TEST(DeskRoutes, TableOrderDecidesOverlaps) {
    const DeskRouteTable table = deskRouteTable();
    const Expect cases[] = {
        {"/login", "/login", false},
        {"/invite/team/tok", "/invite/team/:token", false},
        {"/account/delete", "/account/delete", false},
        {"/unauthorized", "/unauthorized", true},
        {"/t/9f3e?comment=77", "/t/:taskId", true},
        {"/c/55", "/c/:commentId", true},
        // The fixed preview comes before the place of the same location.
        {"/client-portal/preview?project=p1", "/client-portal/preview", true},
        {"/client-portal/preview", "/client-portal/preview", true},
        {"/home/overview", "/home/overview", true},
        {"/reporting/analytics/velocity", "/reporting/analytics/velocity", true},
        {"/reporting/analytics/dashboards/7", "/reporting/analytics/dashboards/:id", true},
        // "create" before the id; the edit route of an invoice before its plain id route.
        {"/client-portal/quotes/create", "/client-portal/quotes/create", true},
        {"/client-portal/quotes/q1", "/client-portal/quotes/:id", true},
        {"/client-portal/invoices/i1/edit", "/client-portal/invoices/:id/edit", true},
        {"/client-portal/invoices/i1", "/client-portal/invoices/:id", true},
        {"/client-portal/projects/p1/files", "/client-portal/projects/:id/:tab", true},
        // A portal item without a route of its own.
        {"/client-portal/milestones/5", "/client-portal/:page/:id", true},
        {"/projects/p1", "/projects/:projectId", true},
        {"/projects/p1/settings", "settings", true},
        {"/projects/p1/tasks/t1", "tasks/:taskId", true},
        {"/projects/p1/tasks/t1/time", "time", true},
        {"/projects/p1/tasks/t1/fields", "fields", true},
        {"/timers", "/timers", true},
        {"/home/nowhere", nullptr, true},
        {"/nowhere", nullptr, true},
    };
    for (const Expect& c : cases) {
        const DeskRouteMatch m = deskMatchRoute(table, QString::fromLatin1(c.location));
        if (c.pattern) {
            ASSERT_NE(m.route, nullptr) << c.location;
            EXPECT_EQ(m.route->pattern, QString::fromLatin1(c.pattern)) << c.location;
        } else {
            EXPECT_EQ(m.route, nullptr) << c.location;
        }
        EXPECT_EQ(m.inShell, c.inShell) << c.location;
    }
}

TEST(DeskRoutes, ParametersAndQuery) {
    const DeskRouteTable table = deskRouteTable();
    DeskRouteMatch m = deskMatchRoute(table, QStringLiteral("/projects/p%201/tasks/t1?comment=a%26b&tab=board"));
    EXPECT_EQ(m.path, "/projects/p%201/tasks/t1");
    EXPECT_EQ(m.param("projectId"), "p 1");
    EXPECT_EQ(m.param("taskId"), "t1");
    EXPECT_EQ(m.queryParam("comment"), "a&b");
    EXPECT_EQ(m.queryParam("tab"), "board");
    EXPECT_EQ(m.queryParam("doc"), std::nullopt);
    EXPECT_EQ(m.param("missing"), QString());

    m = deskMatchRoute(table, QStringLiteral("/client-portal/change-requests/cr1?convert=1"));
    EXPECT_EQ(m.param("id"), "cr1");
    EXPECT_EQ(m.queryParam("convert"), "1");
}

TEST(DeskRoutes, PageKeys) {
    const DeskRouteTable table = deskRouteTable();
    const auto key = [&](const char* location) { return deskMatchRoute(table, QString::fromLatin1(location)).pageKey(); };
    // Links: a new page for every location, query included.
    EXPECT_NE(key("/t/1?comment=2"), key("/t/1?comment=3"));
    // Other routes: by path; a new query keeps the page.
    EXPECT_EQ(key("/projects/p1?tab=board"), key("/projects/p1?tab=list"));
    EXPECT_NE(key("/projects/p1"), key("/projects/p2"));
    EXPECT_NE(key("/home/overview"), key("/home/inbox"));
    // Without key: the same route keeps its page whatever the parameters.
    EXPECT_EQ(key("/client-portal/projects/p1"), key("/client-portal/projects/p2"));
    EXPECT_NE(key("/client-portal/projects/p1"), key("/client-portal/projects/p1/files"));
}

TEST(DeskRoutes, PatternMatcher) {
    EXPECT_TRUE(deskMatchPattern("/a/:id", "/a/x"));
    EXPECT_FALSE(deskMatchPattern("/a/:id", "/a"));
    EXPECT_FALSE(deskMatchPattern("/a/:id", "/a/x/y"));
    EXPECT_FALSE(deskMatchPattern("/a/:id", "/a/"));  // an empty segment names no id
    EXPECT_TRUE(deskMatchPattern("/", "/"));
    EXPECT_FALSE(deskMatchPattern("/a", "/b"));
}

}  // namespace
}  // namespace tallowen
