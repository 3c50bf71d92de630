// The global search over real HTTP against the stand-in's demo team.
#include <gtest/gtest.h>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "features/search/data/global_search_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

class SearchStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(globalSearchApiProvider);
    }

    static QStringList describe(const QList<SearchResult>& results) {
        QStringList out;
        for (const SearchResult& r : results) out << fieldText(r->kind) + ':' + r->name + ':' + r->key.value_or("");
        return out;
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<GlobalSearchApi> api;
};

TEST_F(SearchStandinTest, FindsEveryKindOfTheDemoTeam) {
    EXPECT_EQ(describe(test::waitFor(api->search(" launch ", true))),
              (QStringList{"task:Write the launch plan:TLW-1", "project:Tallowen Launch:"}));
    EXPECT_EQ(describe(test::waitFor(api->search("northwind", true))), QStringList{"client:Northwind Traders:"});
    const QList<SearchResult> people = test::waitFor(api->search("carla", true));
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people[0]->role, QString("Team Lead"));
    // At most five of a kind.
    EXPECT_EQ(test::waitFor(api->search("the", false)).size(), 5);
}

TEST_F(SearchStandinTest, AFailingKindLeavesTheOthers) {
    test::StandinFault fault;
    fault.method = "GET";
    fault.path = "/api/v1/projects";
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    EXPECT_EQ(describe(test::waitFor(api->search("launch", true))), QStringList{"task:Write the launch plan:TLW-1"});

    ASSERT_TRUE(standin->setDown(true));
    EXPECT_TRUE(test::waitFor(api->search("launch", true)).isEmpty());
    ASSERT_TRUE(standin->setDown(false));
}

}  // namespace
}  // namespace tallowen
