// The signed-in user's rights in a project, as the project's screens read them.
#include <gtest/gtest.h>

#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// The member id "tm-member" differs from the project's manager "tm-pm", so the user is not the
// manager in these tests.
std::unique_ptr<Container> permissionsScope(const std::shared_ptr<FakeTransport>& transport) {
    Container::Options options = scriptedScope(transport);
    options.overrides.push_back(currentUserProvider.overrideWithValue(
        AuthUser({.id = "u1", .email = "a@b.c", .teamId = "team1", .teamMemberId = "tm-member"})));
    return std::make_unique<Container>(std::move(options));
}

// Lets values derived from a finished request be recomputed: each turn handles Qt events, then
// flushes the container.
void settlePermissions(Container& scope) {
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        scope.flush();
    }
}

}  // namespace

// Each block has its own transport and container, so the loaded project of the first cannot reach
// the failing case of the second.
TEST(ProjectPermissionsProviderTest, NothingIsAllowedUntilTheDetailHasLoadedAndNothingWhenItFails) {
    const QString project = QStringLiteral("p1");
    {
        auto transport = std::make_shared<FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/projects/p1"),
                      FakeReply::json(200, R"({"done": true, "body": {"id": "p1", "name": "Website", "project_manager": {"id": "tm-pm"}}})"));
        const auto scope = permissionsScope(transport);
        // The empty listener keeps the permissions in use across the whole block, so they follow
        // the project detail from loading to its result.
        Subscription keep = scope->listen(projectPermissionsProvider(project), [](const auto*, const auto&) {});
        // No event has been processed yet, so the detail cannot have arrived and the default value
        // is read.
        EXPECT_EQ(scope->read(projectPermissionsProvider(project)), ProjectPermissions()) << "while loading";
        // Waiting for the detail alone is not enough: the permissions are derived from it and need
        // the following turns to catch up.
        test::waitFor(scope->future(projectDetailProvider(project)));
        settlePermissions(*scope);
        // A member of an open project: may work on tasks, may not manage the project.
        const ProjectPermissions loaded = scope->read(projectPermissionsProvider(project));
        EXPECT_TRUE(loaded->canCreateTasks && loaded->canEditTasks && loaded->canDeleteTasks);
        EXPECT_FALSE(loaded->canManageSettings || loaded->isTeamAdmin);
        keep.cancel();
    }
    {
        auto transport = std::make_shared<FakeTransport>();
        transport->on("GET", QStringLiteral("/api/v1/projects/p1"), FakeReply::json(500, R"({"done": false})"));
        const auto scope = permissionsScope(transport);
        Subscription keep = scope->listen(projectPermissionsProvider(project), [](const auto*, const auto&) {});
        // The 500 reply surfaces as an exception from the awaited future; catching it here lets
        // the test go on to check the permissions.
        EXPECT_ANY_THROW(test::waitFor(scope->future(projectDetailProvider(project))));
        settlePermissions(*scope);
        // A failed load gives the same value as a pending one, so this value alone does not tell a
        // screen which of the two happened.
        EXPECT_EQ(scope->read(projectPermissionsProvider(project)), ProjectPermissions()) << "after a failed load";
        keep.cancel();
    }
}
