#pragma once
// A fresh stand-in of its own for each test, signed in as the demo owner (skipped without the stand-in
// fixture).
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "core/state/container.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen::test {

class PortalStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(standinScope(*standin));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }

    std::optional<StandinClient> standin;
    std::unique_ptr<Container> container;
};

}  // namespace tallowen::test
