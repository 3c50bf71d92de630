// The shared state of the report pages: the time-report filters and their choices in effect, the
// report teams, and the requests behind them, over a scripted service.
#include <gtest/gtest.h>

#include <QCoroTimer>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_reports_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Checks how filter values compare, then runs the providers in a Container whose requests are
// answered by scripted replies and recorded. Data flows one way: the teams load first, the
// category request carries the team ids in effect, and the project request carries both. A test
// changes the filters through their notifier, waits for a provider to settle, then reads its value
// or the last request sent. The transport, the container and the teams reply are fixture state,
// and a path scripted again answers with its newer reply.
TextSet ids(std::initializer_list<QString> items) {
    return TextSet(items);
}

// A null id set stands for no choice made, an empty set for a choice of nothing; mixing them up
// would turn "all" into "none".
TEST(TimeReportFilters, SetsCompareAsSetsAndNoneIsNotEmpty) {
    const TimeReportFilters start;
    EXPECT_EQ(start->teamIds, std::nullopt);
    EXPECT_TRUE(start->noCategory && start->billable && start->nonBillable);
    EXPECT_FALSE(start->archived);
    EXPECT_EQ(start->duration, ReportDuration::lastWeek);

    const TimeReportFilters ab = start.copyWith([](TimeReportFiltersFields& f) { f.teamIds = ids({"a", "b"}); });
    const TimeReportFilters ba = start.copyWith([](TimeReportFiltersFields& f) { f.teamIds = ids({"b", "a"}); });
    EXPECT_EQ(ab, ba);
    // Equal filters must hash alike, or a hashed lookup could miss a value chosen in another
    // order.
    EXPECT_EQ(qHash(ab), qHash(ba));
    EXPECT_EQ(ba->teamIds->toList(), (QList<QString>{"b", "a"}));  // the order of choice is kept
    const TimeReportFilters empty = start.copyWith([](TimeReportFiltersFields& f) { f.projectIds = TextSet(); });
    EXPECT_NE(empty, start);
    // Setting the field back to null restores equality, so a copy carries no trace of the detour
    // through the empty set.
    EXPECT_EQ(empty.copyWith([](TimeReportFiltersFields& f) { f.projectIds = std::nullopt; }), start);
}

class ReportFiltersTest : public ::testing::Test {
protected:
    ReportFiltersTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // This route reads teamsReply when the request arrives, so a test may change the reply
        // after the constructor has run.
        transport->on("GET", "/api/v1/reporting/overview/teams", [this](const HttpRequest&) {
            return FakeReply::json(200, teamsReply);
        });
        // The categories come as a bare list and the projects under "data", so both shapes of body
        // get read.
        transport->on("POST", "/api/v1/reporting/allocation/categories",
                      FakeReply::json(200, R"({"done": true, "body": [
                          {"id": 7, "name": "Design", "color_code": "#80ca79"}, {"id": "c2", "name": null}]})"));
        transport->on("POST", "/api/v1/reporting/allocation/projects",
                      FakeReply::json(200, R"({"done": true, "body": {"data": [
                          {"id": "p1", "name": "Website", "color_code": "#123456"}, {"id": "p2", "name": "App"}]}})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }

    // Watches the choices as the filter bar does, and waits until they are loaded.
    void watchChoices() {
        subs.push_back(container->listen(timeReportCategoriesProvider, [](const auto*, const auto&) {}));
        subs.push_back(container->listen(timeReportProjectsProvider, [](const auto*, const auto&) {}));
        subs.push_back(container->listen(reportTeamsProvider, [](const auto*, const auto&) {}));
    }
    template <class P>
    auto loaded(const P& provider) {
        return test::waitFor(container->future(provider));
    }
    TimeReportFiltersNotifier& filters() { return container->notifier(timeReportFiltersProvider); }
    // Gives the bodies in request order. A request without a body adds an empty array, so
    // positions still match the requests.
    QList<QByteArray> bodiesTo(const QString& path) const {
        QList<QByteArray> bodies;
        for (const HttpRequest& r : transport->requestsTo("POST", path)) bodies.append(r.body.value_or(QByteArray()));
        return bodies;
    }

    // The first team has its count as text and a bare member list. The second has a numeric id, no
    // name, no count, and members under "data" with a stray string among them.
    QByteArray teamsReply = R"({"done": true, "body": [
        {"id": "t1", "name": "Studio", "projects_count": "3", "members": [{"name": "Ada", "avatar_url": null}]},
        {"id": 2, "members": {"data": [{"name": 5}, "skip"]}}]})";
    // Built before the constructor body runs, which registers routes on it and then passes it to
    // the container's scope.
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    // Declared after the container, so the subscriptions are destroyed before it.
    std::vector<Subscription> subs;
};

TEST_F(ReportFiltersTest, TeamsAreReadLeniently) {
    const QList<ReportTeam> teams = loaded(reportTeamsProvider);
    ASSERT_EQ(teams.size(), 2);
    EXPECT_EQ(teams[0]->projects, 3);
    EXPECT_EQ(teams[0]->members[0]->name, "Ada");
    EXPECT_EQ(teams[1]->id, "2");
    EXPECT_EQ(teams[1]->name, "");
    // The stray "skip" is no object and is dropped, leaving the one real member.
    ASSERT_EQ(teams[1]->members.size(), 1);
    EXPECT_EQ(teams[1]->members[0]->name, "5");
    EXPECT_EQ(transport->requests().last().url.query(), "archived=false");

    // The include-archived switch reloads the teams with it.
    subs.push_back(container->listen(reportTeamsProvider, [](const auto*, const auto&) {}));
    container->notifier(includeArchivedProvider).set(true);
    loaded(reportTeamsProvider);
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/reporting/overview/teams").last().url.query(), "archived=true");
}

// Whole numbers and numeric text count as they stand, 7.5 rounds to 8, and null or unreadable text
// counts 0.
TEST_F(ReportFiltersTest, CountsKeepWholeNumbersAndRoundReals) {
    const std::pair<const char*, int> cases[] = {{"7", 7},     {"\"7\"", 7}, {"null", 0},
                                                 {"\"7.0\"", 7}, {"7.5", 8},   {"\"x\"", 0}};
    for (const auto& [json, count] : cases) {
        teamsReply = QByteArray(R"({"done": true, "body": [{"id": "t", "projects_count": )") + json + "}]}";
        // Without this the provider could keep the teams of the previous case, and the changed
        // reply would not be asked for.
        container->invalidate(reportTeamsProvider);
        EXPECT_EQ(loaded(reportTeamsProvider)[0]->projects, count) << json;
    }
}

TEST_F(ReportFiltersTest, ChoicesFollowTheTeamsAndCategoriesInEffect) {
    watchChoices();
    // At start: every team, then every category of those teams.
    EXPECT_EQ(loaded(timeReportTeamIdsProvider).toList(), (QList<QString>{"t1", "2"}));
    const QList<TimeReportOption> categories = loaded(timeReportCategoriesProvider);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0], TimeReportOption({.color = "#80ca79", .id = "7", .name = "Design"}));
    EXPECT_EQ(categories[1]->name, "");
    const QList<TimeReportOption> projects = loaded(timeReportProjectsProvider);
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0]->color, std::nullopt);  // projects carry no colour
    // The filter still holds no teams here; the request spells out the ids of every loaded team
    // instead of sending null.
    EXPECT_EQ(bodiesTo("/api/v1/reporting/allocation/categories").last(), R"(["t1","2"])");
    EXPECT_EQ(bodiesTo("/api/v1/reporting/allocation/projects").last(),
              R"({"selectedTeams":["t1","2"],"selectedCategories":["7","c2"],"noCategoryIncluded":true})");

    // No category and no time without one: no projects, and nothing asked.
    const int asked = transport->count("POST", "/api/v1/reporting/allocation/projects");
    filters().setCategories(TextSet(), false);
    EXPECT_TRUE(loaded(timeReportProjectsProvider).isEmpty());
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/allocation/projects"), asked);
    // An empty category list alone does not stop the request: projects without a category can
    // still match, so the flag decides.
    filters().setCategories(TextSet(), true);
    loaded(timeReportProjectsProvider);
    EXPECT_EQ(bodiesTo("/api/v1/reporting/allocation/projects").last(),
              R"({"selectedTeams":["t1","2"],"selectedCategories":[],"noCategoryIncluded":true})");

    // No team: nothing is asked at all.
    const int categoryCalls = transport->count("POST", "/api/v1/reporting/allocation/categories");
    // An empty set must not be read as the null default, which would bring back every team.
    filters().setTeams(TextSet());
    EXPECT_TRUE(loaded(timeReportCategoriesProvider).isEmpty());
    EXPECT_TRUE(loaded(timeReportProjectsProvider).isEmpty());
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/allocation/categories"), categoryCalls);
}

TEST_F(ReportFiltersTest, ChoosingTeamsOrCategoriesResetsWhatFollows) {
    // Fills the later choices and turns archived on, so that a reset, or the lack of one, can be
    // seen.
    filters().update([](const TimeReportFilters& f) {
        return f.copyWith([](TimeReportFiltersFields& x) {
            x.categoryIds = TextSet{"c1"};
            x.projectIds = TextSet{"p1"};
            x.archived = true;
        });
    });
    filters().setCategories(TextSet{"c2"}, false);
    TimeReportFilters now = container->read(timeReportFiltersProvider);
    EXPECT_EQ(now->categoryIds, TextSet{"c2"});
    EXPECT_FALSE(now->noCategory);
    EXPECT_EQ(now->projectIds, std::nullopt);
    EXPECT_TRUE(now->archived);

    // The category change cleared the projects, so they are filled again to show that choosing
    // teams clears them too.
    filters().update([](const TimeReportFilters& f) {
        return f.copyWith([](TimeReportFiltersFields& x) { x.projectIds = TextSet{"p9"}; });
    });
    filters().setTeams(TextSet{"t1"});
    now = container->read(timeReportFiltersProvider);
    EXPECT_EQ(now->teamIds, TextSet{"t1"});
    EXPECT_EQ(now->categoryIds, std::nullopt);
    EXPECT_EQ(now->projectIds, std::nullopt);
    // The false comes from the setCategories call above; choosing teams resets the id sets but not
    // this flag.
    EXPECT_FALSE(now->noCategory);  // kept
}

// Ids and names are read leniently, but a colour of 5 fails the whole read instead of becoming
// text.
TEST_F(ReportFiltersTest, ACategoryColourMustBeATextOrNull) {
    transport->on("POST", "/api/v1/reporting/allocation/categories",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "c1", "name": "X", "color_code": 5}]})"));
    auto api = container->read(timeReportsApiProvider);
    EXPECT_THROW(test::waitFor(api->categories({"t1"})), JsonError);
}

}  // namespace
}  // namespace tallowen
