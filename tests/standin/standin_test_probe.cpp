// A test in the form of the stand-in tests, for the fixture's tests to run in a run without a stand-in: the
// fixture reaches the stand-in in SetUp and skips without one, and the body uses it. Not a test of its own.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/standin_client.h"

namespace tallowen::test {
namespace {

class ReachesTheStandin : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
    }
    std::optional<StandinClient> standin;
};

TEST_F(ReachesTheStandin, UsesIt) {
    EXPECT_TRUE(standin->reset());
}

}  // namespace
}  // namespace tallowen::test
