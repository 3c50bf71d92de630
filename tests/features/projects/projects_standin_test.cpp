// Projects over real HTTP against the stand-in's demo team: a project's whole life through the list actions
// and the project actions, and the demo team's list as a person sees it.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QElapsedTimer>
#include <chrono>

#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/projects_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

QCoro::Task<> tick() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

class ProjectsStandinTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests may use
    // container and api without checking them. The sign-in has to come before the session check is
    // awaited.
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(projectsApiProvider);
        // The session check names the team the list belongs to.
        auth = container->listen(authControllerProvider, [](const auto*, const auto&) {});
        settleUntil([&] { return container->read(authControllerProvider).hasData(); });
    }

    // Polls in turns of 5 ms until the condition holds or the scaled 2000 ms are over, then asks
    // once more, so success in the last turn counts. ASSERT_TRUE leaves only this helper: a
    // timeout marks the test as failed, but the caller goes on.
    template <class Pred>
    void settleUntil(Pred done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < test::scaledMs(2000)) test::waitFor(tick());
        ASSERT_TRUE(done());
    }
    QStringList names(const ProjectPage& page) {
        QStringList out;
        for (const Project& p : page->items) out << p->name;
        return out;
    }
    // The page of the current query once it is loaded again.
    ProjectPage loadedPage() {
        // Has to come before the wait: hasData() could otherwise still be answering for the page
        // of the previous query.
        container->flush();  // a changed query starts its reload
        settleUntil([&] { return container->read(projectListPageProvider).hasData(); });
        return container->read(projectListPageProvider).value();
    }
    ProjectListQueryController& query() { return container->notifier(projectListQueryProvider); }

    // Destroyed in reverse order: the subscription goes before the container it listens to, and
    // the container before the client its scope was built from.
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<ProjectsApi> api;
    Subscription auth;
};

TEST_F(ProjectsStandinTest, CreateFavouriteRenameDelete) {
    const QList<ProjectStatus> statuses = test::waitFor(api->statuses());
    const auto defaultStatus = std::find_if(statuses.begin(), statuses.end(), [](const auto& s) { return s->isDefault; });
    ASSERT_NE(defaultStatus, statuses.end());
    // The blanks around the name are deliberate: the list below must show "Alpha", and the
    // lower-case search must still find it.
    const QString id = test::waitFor(api->create(" Alpha ", "#164c9b", (*defaultStatus)->id));
    ASSERT_FALSE(id.isEmpty());

    // Favourite it from the list of all projects, then find it among the favourites.
    Subscription page = container->listen(projectListPageProvider, [](const auto*, const auto&) {});
    query().update([](const ProjectListQuery& q) { return q.copyWith([](auto& f) { f.search = "alpha"; }); });
    const ProjectPage found = loadedPage();
    ASSERT_EQ(names(found), QStringList({"Alpha"}));
    EXPECT_FALSE(found->items[0]->favorite);
    test::waitFor(container->read(projectListActionsProvider)->toggleFavorite(found->items[0]));
    EXPECT_TRUE(container->read(projectListPageProvider).value()->items[0]->favorite);
    // With no override left after the toggle, the favourite flag read above cannot depend on one.
    EXPECT_TRUE(container->read(projectFavoriteOverridesProvider).isEmpty());
    query().setFilter(ProjectFilter::favorites);
    // Clearing the search leaves the favourites filter as the only reason for Alpha to appear.
    // Both query changes are made before the single flush in loadedPage().
    query().update([](const ProjectListQuery& q) { return q.copyWith([](auto& f) { f.search.clear(); }); });
    EXPECT_TRUE(names(loadedPage()).contains("Alpha"));

    // Rename it through the settings form.
    Subscription raw = container->listen(rawProjectProvider(id), [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(rawProjectProvider(id)).hasData(); });
    const JsonMap rawObject = container->read(rawProjectProvider(id)).value();
    const ProjectForm form = ProjectForm::fromRaw(rawObject);
    EXPECT_TRUE(form.isValid());
    const ProjectForm renamed = form.copyWith([](ProjectFormFields& f) { f.name = " Alpha Prime "; });
    test::waitFor(container->read(projectActionsProvider(id))->save(renamed, rawObject));
    EXPECT_EQ(test::waitFor(api->detail(id))->name, "Alpha Prime");
    // Nothing here invalidates the raw project, so the new name can only show up if saving leads
    // to a reload.
    settleUntil([&] {
        const auto value = container->read(rawProjectProvider(id));
        return value.hasData() && ProjectForm::fromRaw(value.value())->name == "Alpha Prime";
    });

    // Delete it: gone from the service and from the favourites.
    raw = Subscription();
    // The subscription to the raw project was dropped just before, so this test no longer listens
    // to a project that is being deleted.
    test::waitFor(container->read(projectActionsProvider(id))->deleteProject());
    EXPECT_THROW(test::waitFor(api->detail(id)), NotFoundException);
    // Forces a fresh page, as the query itself has not changed since the favourites were read.
    container->invalidate(projectListPageProvider);
    EXPECT_FALSE(names(loadedPage()).contains("Alpha Prime"));
}

TEST_F(ProjectsStandinTest, TheDemoTeamAsAPersonSeesIt) {
    // Every project of the team on one page (34), those of its three clients among them.
    const ProjectPage all = test::waitFor(api->page(ProjectListQuery().copyWith([](auto& f) { f.size = 50; })));
    EXPECT_GE(all->total, 7);
    QSet<QString> statuses, clients;
    for (const Project& p : all->items) {
        EXPECT_FALSE(p->archived);
        if (p->status) statuses.insert(*p->status);
        if (p->clientName) clients.insert(*p->clientName);
        EXPECT_GT(p->membersCount, 0);
        EXPECT_TRUE(p->projectManagerId.has_value());
    }
    EXPECT_GE(statuses.size(), 4);
    EXPECT_GE(clients.size(), 3);
    const ProjectPage archived = test::waitFor(
        api->page(ProjectListQuery().copyWith([](auto& f) { f.filter = ProjectFilter::archived; })));
    EXPECT_GE(archived->total, 2);
    for (const Project& p : archived->items) EXPECT_TRUE(p->archived);

    const ProjectGroupPage byPriority = test::waitFor(api->grouped(ProjectListQuery().copyWith([](auto& f) {
        f.view = ProjectListView::group;
    })));
    // Grouping must neither lose nor repeat a project: the total over the groups equals that of
    // the flat list, which leaves out archived projects too.
    EXPECT_EQ(byPriority->totalProjects, all->total);
    ASSERT_GE(byPriority->groups.size(), 2);
    EXPECT_EQ(byPriority->groups[0]->groupName, "High");

    // The demo project's detail states the owner's rights.
    const ProjectPage launch = test::waitFor(api->list("launch"));
    ASSERT_EQ(launch->items.size(), 1);
    const ProjectDetail detail = test::waitFor(api->detail(launch->items[0]->id));
    EXPECT_EQ(detail->key, "TLW");
    EXPECT_TRUE(detail.isSoftware());
    EXPECT_EQ(detail->canDelete, true);
    EXPECT_EQ(detail->canAddMembers, true);
    EXPECT_FALSE(detail->storyPointScale.isEmpty());

    // A project from a built-in template gets its tasks.
    const auto templates = container->read(projectTemplatesApiProvider);
    // Comes last because it adds a project, which would change the totals compared above.
    const QList<ProjectTemplate> builtIn = test::waitFor(templates->tallowen());
    ASSERT_GE(builtIn.size(), 3);
    const TemplateDefinition definition = test::waitFor(templates->definition(builtIn[0]->id, false));
    EXPECT_FALSE(definition.tasks.isEmpty());
    const QString made = test::waitFor(templates->createFromTallowen(builtIn[0]->id, "#164c9b", " From a template "));
    EXPECT_EQ(test::waitFor(api->detail(made))->name, "From a template");
    EXPECT_EQ(test::waitFor(api->list("from a template"))->items.value(0)->allTasksCount, definition.tasks.size());
}

}  // namespace
}  // namespace tallowen
