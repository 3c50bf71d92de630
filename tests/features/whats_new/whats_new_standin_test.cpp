// The release routes of the stand-in: the current release per user goes once dismissed.
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "features/whats_new/data/whats_new_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

TEST(WhatsNewStandin, TheCurrentReleaseGoesOnceDismissed) {
    auto standin = test::StandinClient::fromEnvironment();
    if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
    ASSERT_TRUE(standin->reset());
    Container container(test::standinScope(*standin));
    test::signInAs(container, QStringLiteral("ben@demo.tallowen.test"));
    const auto api = container.read(whatsNewApiProvider);

    const std::optional<Release> current = test::waitFor(api->current());
    ASSERT_TRUE(current);
    EXPECT_EQ((*current)->id, "12");
    EXPECT_TRUE(current->usableChangelog());
    EXPECT_TRUE((*current)->publishedAt);
    EXPECT_EQ((*test::waitFor(api->byId("11")))->changelogUrl, std::nullopt);
    // An unknown id reads as no release, whereas dismissing an unknown one below is an error.
    EXPECT_FALSE(test::waitFor(api->byId("404")));

    test::waitFor(api->dismiss("12"));
    EXPECT_EQ((*test::waitFor(api->current()))->id, "11");
    test::waitFor(api->dismiss("11"));
    EXPECT_FALSE(test::waitFor(api->current()));
    EXPECT_ANY_THROW(test::waitFor(api->dismiss("999")));
}

}  // namespace
}  // namespace tallowen
