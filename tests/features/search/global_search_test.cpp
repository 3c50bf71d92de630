// GlobalSearchApi over a scripted transport: which endpoints are asked, how items are read and skipped,
// and that a failing kind never takes the others down.
#include <gtest/gtest.h>

#include <map>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "features/search/data/global_search_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/fixtures.h"
#include "tests/support/service_scope.h"

namespace tallowen {

void PrintTo(const SearchResult& result, std::ostream* out) {
    *out << result.toString().toStdString();
}

namespace {

using test::FakeReply;

const QString kTasks = QStringLiteral("/api/v1/tasks/quick-search");
const QString kProjects = QStringLiteral("/api/v1/projects");
const QString kClients = QStringLiteral("/api/v1/clients");
const QString kMembers = QStringLiteral("/api/v1/team-members");

class GlobalSearchTest : public ::testing::Test {
protected:
    GlobalSearchTest() {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(globalSearchApiProvider);
        const JsonDocument replies = JsonDocument::parse(test::fixture(QStringLiteral("search/replies.json")));
        for (const auto& [path, key] : {std::pair{kTasks, "tasks"}, std::pair{kProjects, "projects"},
                                        std::pair{kClients, "clients"}, std::pair{kMembers, "members"}}) {
            defaults[path] = FakeReply::json(200, toJsonBytes(toOrderedJson(replies.root()[key])));
        }
        routeDefaults();
    }

    void routeDefaults() {
        for (const auto& [path, reply] : defaults) transport->on("GET", path, reply);
    }

    static QList<SearchResult> ofKind(const QList<SearchResult>& all, SearchKind kind) {
        QList<SearchResult> out;
        for (const SearchResult& r : all) {
            if (r->kind == kind) out << r;
        }
        return out;
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<GlobalSearchApi> api;
    std::map<QString, FakeReply> defaults;
};

TEST_F(GlobalSearchTest, ReadsEveryKindInOrderAndSkipsWhatCannotBeShown) {
    const QList<SearchResult> results = test::waitFor(api->search("  plan ", true));
    const QList<SearchResult> expected{
        SearchResult({.kind = SearchKind::task, .id = "t1", .name = "Write the plan", .key = "TLW-1",
                      .projectId = "p1", .projectName = "Launch"}),
        SearchResult({.kind = SearchKind::task, .id = "42", .name = "", .projectId = "7"}),  // no task number: no key
        SearchResult({.kind = SearchKind::project, .id = "p1", .name = "Launch", .color = "#6366f1"}),
        SearchResult({.kind = SearchKind::project, .id = "p2", .name = ""}),
        SearchResult({.kind = SearchKind::client, .id = "c1", .name = "Acme", .projectsCount = 3}),
        SearchResult({.kind = SearchKind::client, .id = "c2", .name = "Globex", .projectsCount = 0}),
        SearchResult({.kind = SearchKind::member, .id = "m1", .name = "Ada", .role = "Owner"}),
        SearchResult({.kind = SearchKind::member, .id = "m4", .name = "5"}),
    };
    EXPECT_EQ(results, expected);

    // Every kind asked the same way.
    for (const QString& path : {kTasks, kProjects, kClients, kMembers}) {
        SCOPED_TRACE(path.toStdString());
        const QList<HttpRequest> sent = transport->requestsTo("GET", path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].url.query(QUrl::FullyEncoded), "index=1&size=5&search=plan");
    }
}

TEST_F(GlobalSearchTest, WithoutPeopleOnlyTasksAndProjectsAreAsked) {
    const QList<SearchResult> results = test::waitFor(api->search("x", false));
    EXPECT_EQ(results.size(), 4);
    EXPECT_EQ(transport->count("GET", kTasks), 1);
    EXPECT_EQ(transport->count("GET", kProjects), 1);
    EXPECT_EQ(transport->count("GET", kClients), 0);
    EXPECT_EQ(transport->count("GET", kMembers), 0);
}

TEST_F(GlobalSearchTest, AFailingKindAddsNothingAndTheOthersStay) {
    const QList<SearchResult> all = test::waitFor(api->search("plan", true));
    const struct {
        const char* name;
        QString path;
        FakeReply reply;
    } failures[] = {
        {"connection error", kProjects, FakeReply::fail(HttpFailure::Kind::ConnectionError)},
        {"server error", kTasks, FakeReply::json(500, R"({"done": false, "message": "boom"})")},
        {"refused envelope", kClients, FakeReply::json(200, R"({"done": false, "message": "No access"})")},
        {"unreadable item", kMembers, FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": "m1", "name": "A", "role_name": 3}]}})")},
        {"not JSON", kProjects, FakeReply::json(200, "<html>")},
    };
    const std::map<QString, SearchKind> kindOf{{kTasks, SearchKind::task}, {kProjects, SearchKind::project},
                                               {kClients, SearchKind::client}, {kMembers, SearchKind::member}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        routeDefaults();
        transport->on("GET", f.path, f.reply);
        const QList<SearchResult> results = test::waitFor(api->search("plan", true));
        QList<SearchResult> expected;
        for (const SearchResult& r : all) {
            if (r->kind != kindOf.at(f.path)) expected << r;
        }
        EXPECT_EQ(results, expected);
    }

    transport->setDown(true);
    EXPECT_TRUE(test::waitFor(api->search("plan", true)).isEmpty());
}

TEST_F(GlobalSearchTest, TheSearchesRunAtTheSameTime) {
    qsizetype sentWhenTasksAnswered = 0;
    transport->on("GET", kTasks, [&](const HttpRequest&) {
        sentWhenTasksAnswered = transport->requests().size();
        return FakeReply::json(200, R"({"done": true, "body": {"data": []}})");
    });
    test::waitFor(api->search("plan", true));
    EXPECT_EQ(sentWhenTasksAnswered, 4);
}

}  // namespace
}  // namespace tallowen
