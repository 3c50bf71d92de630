// The project list query and its parameters, the remembered choices, the columns, and the favourite and
// archive toggles over a scripted service.
#include "features/projects/application/project_list_state.h"

#include <gtest/gtest.h>

#include <QDir>

#include "core/storage/response_cache.h"
#include "core/utils/errors.h"
#include "tests/features/projects/projects_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Covers the project list from its query to its row actions. The first tests turn queries into
// request parameters as plain values; the next drive the query and column controllers, whose
// choices are kept in the preferences and read again when a new container is built. The last group
// loads a page from a scripted service and toggles favourite and archive on its row, looking at
// the override shown meanwhile, the reload and the response cache. paramText joins the parameters
// in the order in which they are sent, so a changed order fails a test.
QString paramText(const ProjectListQuery& query) {
    QStringList parts;
    for (const auto& [key, value] : query.params()) parts << key + u'=' + value;
    return parts.join(u'&');
}

TEST(ProjectListQuery, ParametersOfEveryShape) {
    // Starts from the default query, so a row names only what differs from it.
    const auto with = [](auto edit) { return ProjectListQuery().copyWith(edit); };
    // The grouped view picks its own order when no sort is chosen: priority descending for
    // priority groups, name ascending for client groups. groupBy is sent in that view alone. Ids
    // are sorted by character code, capitals first, so {"none", "B", "a"} becomes "B a none";
    // sorting them gives equal sets the same request.
    const struct {
        const char* what;
        ProjectListQuery query;
        const char* expected;
    } table[] = {
        {"nothing chosen", ProjectListQuery(), "index=1&size=20&field=name&order=ascend&filter=0"},
        {"grouped by priority, no sort",
         with([](ProjectListQueryFields& f) { f.view = ProjectListView::group; }),
         "index=1&size=20&field=priority&order=descend&filter=0&groupBy=priority"},
        {"grouped by client",
         with([](ProjectListQueryFields& f) {
             f.view = ProjectListView::group;
             f.groupBy = ProjectGroupBy::client;
         }),
         "index=1&size=20&field=name&order=ascend&filter=0&groupBy=client"},
        {"a chosen sort wins in the grouped view",
         with([](ProjectListQueryFields& f) {
             f.view = ProjectListView::group;
             f.sort = ProjectSort::updatedAt;
         }),
         "index=1&size=20&field=updated_at&order=ascend&filter=0&groupBy=priority"},
        {"descending by client, page 3 of 50",
         with([](ProjectListQueryFields& f) {
             f.sort = ProjectSort::client;
             f.isDescending = true;
             f.page = 3;
             f.size = 50;
         }),
         "index=3&size=50&field=client_name&order=descend&filter=0"},
        {"favourites, search trimmed",
         with([](ProjectListQueryFields& f) {
             f.filter = ProjectFilter::favorites;
             f.search = " x ";
         }),
         "index=1&size=20&field=name&order=ascend&filter=1&search=x"},
        {"a blank search is not sent", with([](ProjectListQueryFields& f) { f.search = "  "; }),
         "index=1&size=20&field=name&order=ascend&filter=0"},
        {"id sets sorted and joined, empty ones left out",
         with([](ProjectListQueryFields& f) {
             f.filter = ProjectFilter::archived;
             f.statusIds = {"b", "a"};
             f.priorityIds = {"none", "B", "a"};
             f.clientIds = {"c1"};
         }),
         "index=1&size=20&field=name&order=ascend&filter=2&statuses=a b&priorities=B a none&clients=c1"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(paramText(row.query), QString::fromUtf8(row.expected));
    }
}

TEST(ProjectListQuery, SetsAreEqualInAnyOrderAndCountAsFilters) {
    const ProjectListQuery ab = ProjectListQuery().copyWith([](ProjectListQueryFields& f) {
        f.statusIds = {"a", "b"};
        f.clientIds = {"none"};
        f.search = "x";
    });
    const ProjectListQuery ba = ProjectListQuery().copyWith([](ProjectListQueryFields& f) {
        f.statusIds = {"b", "a"};
        f.clientIds = {"none"};
        f.search = "x";
    });
    EXPECT_EQ(ab, ba);
    // Equal queries must hash alike whatever order their ids were added in.
    EXPECT_EQ(qHash(ab), qHash(ba));
    // Each set that is not empty counts once, however many ids it holds: statuses and clients make
    // 2, and the search text is not counted.
    EXPECT_EQ(ab.filterCount(), 2);
    EXPECT_EQ(ProjectListQuery().filterCount(), 0);
    EXPECT_EQ(projectSortForKey("client_name"), ProjectSort::client);
    // A column name that cannot be sorted by gives no value and not a default sort.
    EXPECT_EQ(projectSortForKey("progress"), std::nullopt);
}

// Both helpers go through scope() at each call, so after a container reset they reach the new
// values and not the old ones.
class ProjectListStateTest : public test::ProjectsFixture {
protected:
    ProjectListQuery query() { return scope().read(projectListQueryProvider); }
    ProjectListQueryController& controller() { return scope().notifier(projectListQueryProvider); }
};

// Each choice is checked by itself and falls back to its own default. In the first row 30 is not
// an accepted size, "Archived" differs in case, and "grid" and "owner" are unknown, which leaves
// 20, all, list and priority.
TEST_F(ProjectListStateTest, StoredChoicesAreTakenWhenValid) {
    const struct {
        qint64 size;
        const char* filter;
        const char* view;
        const char* groupBy;
        int expectedSize;
        ProjectFilter expectedFilter;
        ProjectListView expectedView;
        ProjectGroupBy expectedGroupBy;
    } table[] = {
        {30, "Archived", "grid", "owner", 20, ProjectFilter::all, ProjectListView::list, ProjectGroupBy::priority},
        {100, "archived", "group", "client", 100, ProjectFilter::archived, ProjectListView::group,
         ProjectGroupBy::client},
        {10, "favorites", "list", "category", 10, ProjectFilter::favorites, ProjectListView::list,
         ProjectGroupBy::category},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.size);
        test::waitFor(preferences->setInt("desk_projects_size", row.size));
        test::waitFor(preferences->setString("desk_projects_filter", row.filter));
        test::waitFor(preferences->setString("desk_projects_view", row.view));
        test::waitFor(preferences->setString("desk_projects_group_by", row.groupBy));
        // The stored values are read when the query is first built, so the container has to be
        // dropped after they are written.
        container.reset();
        const ProjectListQuery q = query();
        EXPECT_EQ(q->size, row.expectedSize);
        EXPECT_EQ(q->filter, row.expectedFilter);
        EXPECT_EQ(q->view, row.expectedView);
        EXPECT_EQ(q->groupBy, row.expectedGroupBy);
        // Page and sort are not among the stored choices and start from their defaults.
        EXPECT_EQ(q->page, 1);
        EXPECT_EQ(q->sort, std::nullopt);
    }
}

TEST_F(ProjectListStateTest, WithoutAStoreTheDefaultsApplyAndNothingIsWritten) {
    withPreferences = false;
    EXPECT_EQ(query(), ProjectListQuery());
    controller().setSize(50);
    controller().setFilter(ProjectFilter::favorites);
    // Without a store the change still takes effect in memory.
    EXPECT_EQ(query()->size, 50);
    settle();
    // The test's own preferences object still exists but was not given to the container, so a
    // missing size shows that nothing was written to it.
    EXPECT_EQ(preferences->getInt("desk_projects_size"), std::nullopt);
}

TEST_F(ProjectListStateTest, ChangesGoBackToPageOneAndKeepOrDropTheSort) {
    // Sets the sort first and the page second, because update goes back to page 1.
    const auto sortedOnPage3 = [&] {
        controller().update([](const ProjectListQuery& q) {
            return q.copyWith([](ProjectListQueryFields& f) {
                f.sort = ProjectSort::status;
                f.isDescending = true;
            });
        });
        controller().setPage(3);
        const ProjectListQuery q = query();
        EXPECT_EQ(q->page, 3);
        EXPECT_EQ(q->sort, ProjectSort::status);
        return q;
    };
    const struct {
        const char* what;
        std::function<void(ProjectListQueryController&)> change;
        // A new view or grouping drops the sort so that the order belonging to the grouping can
        // apply; a sort that stayed would win over it.
        bool keepsSort;
    } table[] = {
        {"setFilter", [](auto& c) { c.setFilter(ProjectFilter::archived); }, true},
        {"setSize", [](auto& c) { c.setSize(50); }, true},
        {"setView", [](auto& c) { c.setView(ProjectListView::group); }, false},
        {"setGroupBy", [](auto& c) { c.setGroupBy(ProjectGroupBy::category); }, false},
        {"update", [](auto& c) { c.update([](const ProjectListQuery& q) { return q; }); }, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // Each change starts again from a sorted query on page 3, so neither the reset of the page
        // nor a dropped sort can be left over from the row before.
        sortedOnPage3();
        row.change(controller());
        const ProjectListQuery after = query();
        EXPECT_EQ(after->page, 1);
        EXPECT_EQ(after->sort.has_value(), row.keepsSort);
        // The direction goes together with the sort: once the sort is dropped, descending is false
        // as well.
        EXPECT_EQ(after->isDescending, row.keepsSort);
    }
    // setPage changes nothing else.
    const ProjectListQuery before = query();
    controller().setPage(3);
    EXPECT_EQ(query(), before.copyWith([](ProjectListQueryFields& f) { f.page = 3; }));
}

TEST_F(ProjectListStateTest, ChoicesAreStoredAndATeamSwitchStartsAgainFromThem) {
    // Signing in comes first, since a change of team starts the query again and would drop choices
    // made earlier.
    signInTo("t1");
    controller().setSize(50);
    controller().setFilter(ProjectFilter::favorites);
    controller().setView(ProjectListView::group);
    controller().setGroupBy(ProjectGroupBy::client);
    controller().update([](const ProjectListQuery& q) {
        return q.copyWith([](ProjectListQueryFields& f) {
            f.search = "web";
            f.statusIds = {"s1"};
        });
    });
    // The setters change the query at once, but their writes need time to reach the preferences.
    settle();
    EXPECT_EQ(preferences->getInt("desk_projects_size"), 50);
    EXPECT_EQ(preferences->getString("desk_projects_filter"), "favorites");
    EXPECT_EQ(preferences->getString("desk_projects_view"), "group");
    EXPECT_EQ(preferences->getString("desk_projects_group_by"), "client");

    signInTo("t2");
    const ProjectListQuery q = query();
    // Search text and chosen ids belong to the team that was left and are gone, while the four
    // stored choices carry over to the new one.
    EXPECT_EQ(q->search, "");
    EXPECT_TRUE(q->statusIds.isEmpty());
    EXPECT_EQ(q->size, 50);
    EXPECT_EQ(q->filter, ProjectFilter::favorites);
    EXPECT_EQ(q->view, ProjectListView::group);
    EXPECT_EQ(q->groupBy, ProjectGroupBy::client);
}

TEST_F(ProjectListStateTest, ColumnsFromTheStoredNames) {
    using C = ProjectListColumn;
    // Nothing is stored yet, so these are the default columns.
    EXPECT_EQ(scope().read(projectListColumnsProvider),
              ProjectListColumns({C::favorite, C::client, C::priority, C::status, C::progress, C::category,
                                  C::updatedAt}));
    // Unknown names and repeats are dropped and the stored order is kept. An empty stored list
    // means no optional columns, which is different from nothing stored.
    const struct {
        QStringList stored;
        QList<C> expected;
    } table[] = {
        {{"status", "nope", "status"}, {C::status}},
        {{}, {}},
        {{"endDate", "favorite"}, {C::endDate, C::favorite}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.stored.join(',').toStdString());
        test::waitFor(preferences->setStringList("desk_projects_columns", row.stored));
        container.reset();
        EXPECT_EQ(scope().read(projectListColumnsProvider).toList(), row.expected);
    }
    // Starts from the last row above, endDate and favorite: the first toggle removes favorite, and
    // the second appends client at the end.
    scope().notifier(projectListColumnsProvider).toggle(C::favorite);
    scope().notifier(projectListColumnsProvider).toggle(C::client);
    EXPECT_EQ(scope().read(projectListColumnsProvider).toList(), QList<C>({C::endDate, C::client}));
    settle();
    EXPECT_EQ(preferences->getStringList("desk_projects_columns"), QStringList({"endDate", "client"}));
}

// The list over a scripted service whose favourite and archive toggles can be refused, with a response
// cache that keeps replies in files.
class ProjectListActionsTest : public test::ProjectsFixture {
protected:
    ProjectListActionsTest() {
        // The cache is created on this directory, so the directory is made first.
        QDir(dir.path()).mkpath("http_cache");
        cache = ResponseCache::create(dir.filePath("http_cache"), 400);
        // The reply is built at each request from favoriteOnService, so a reload shows what the
        // last accepted toggle did.
        transport->on("GET", "/api/v1/projects", [this](const HttpRequest&) {
            return FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": "p1", "name": "Web", "favorite": )" +
                                            QByteArray(favoriteOnService ? "true" : "false") + R"(}], "total": 1}})");
        });
        transport->on("GET", "/api/v1/projects/grouped", FakeReply::json(200, R"({"done": true, "body": {}})"));
        transport->on("GET", "/api/v1/projects/favorite/p1", [this](const HttpRequest& request) {
            // Runs while the toggle is still waiting for its answer, so it records what the user
            // sees before the service has replied.
            shownDuringCall = shownFavorite(project(), scope().read(projectFavoriteOverridesProvider));
            // False means that the request asked not to use the cache, which is the value the
            // tests expect.
            cachedOptionOff = !request.options.noCache;
            if (refuse) return FakeReply::json(200, R"({"done": false, "message": "Not allowed"})");
            // Reached only when the call was not refused, so the service keeps its old value after
            // a refusal.
            favoriteOnService = !favoriteOnService;
            return FakeReply::json(200, kDoneNull);
        });
        transport->on("GET", "/api/v1/projects/archive-all/p1", [this](const HttpRequest& request) {
            cachedOptionOff = !request.options.noCache;
            // Fails with status 500, unlike the favourite, whose refusal has status 200 and done
            // false; the tests expect a different exception for each.
            if (refuse) return FakeReply::json(500, R"({"done": false, "message": "boom"})");
            return FakeReply::json(200, kDoneNull);
        });
        signInTo("t1");  // the query starts again once the active team is known
        pageSub = scope().listen(projectListPageProvider, [](const auto*, const auto&) {});
        // The first page has to be there before a test calls project(), which reads the loaded
        // value.
        settleUntil([&] { return scope().read(projectListPageProvider).hasData(); });
        settle();
        transport->clearRequests();
    }

    // QList::value gives a default project when the page is empty, where an index would be out of
    // range.
    Project project() { return scope().read(projectListPageProvider).value()->items.value(0); }
    // Combines the row as loaded with the overrides, so a pending wish counts before the reload
    // brings the real value.
    bool shown() { return shownFavorite(project(), scope().read(projectFavoriteOverridesProvider)); }
    ProjectListActions& actions() { return *scope().read(projectListActionsProvider); }

    static constexpr const char* kDoneNull = R"({"done": true, "body": null})";
    bool favoriteOnService = false;
    bool refuse = false;
    bool shownDuringCall = false;
    // Starts as true, so a toggle whose handler never ran fails the check for false.
    bool cachedOptionOff = true;
    Subscription pageSub;
};

TEST_F(ProjectListActionsTest, AFavouriteShowsAtOnceAndTheReloadDecides) {
    test::waitFor(actions().toggleFavorite(project()));
    EXPECT_TRUE(shownDuringCall);
    EXPECT_FALSE(cachedOptionOff);
    // The override has to go once the reload is in; if it stayed, it would cover later answers of
    // the service.
    EXPECT_TRUE(scope().read(projectFavoriteOverridesProvider).isEmpty());
    // The row itself now carries the flag, so the favourite shown below comes from the service and
    // not from an override.
    EXPECT_TRUE(project()->favorite);
    EXPECT_TRUE(shown());
    EXPECT_EQ(sent("GET", "/api/v1/projects/favorite/p1"), QStringList{"/api/v1/projects/favorite/p1"});
    EXPECT_EQ(sent("GET", "/api/v1/projects"),
              QStringList{"/api/v1/projects?index=1&size=20&field=name&order=ascend&filter=0"});
}

TEST_F(ProjectListActionsTest, ARefusedFavouriteFallsBackAndReloadsNothing) {
    refuse = true;
    EXPECT_THROW(test::waitFor(actions().toggleFavorite(project())), RequestException);
    // The wish was visible during the call although the service then refused it.
    EXPECT_TRUE(shownDuringCall);
    EXPECT_TRUE(scope().read(projectFavoriteOverridesProvider).isEmpty());
    EXPECT_FALSE(shown());
    // Nothing changed on the service, so the list is not asked for again.
    EXPECT_EQ(transport->count("GET", "/api/v1/projects"), 0);
}

// A toggle cut short (its request aborted as the page closes) leaves no wish behind that would hide what
// the service says later.
TEST_F(ProjectListActionsTest, ACancelledFavouriteLeavesNoOverride) {
    // The held request stays unanswered, which stops the toggle halfway with its override in
    // place.
    transport->hold("GET", "/api/v1/projects/favorite/p1");
    auto toggling = actions().toggleFavorite(project());
    // Waits until the request has really gone out; closing earlier would test a toggle that never
    // reached the service.
    settleUntil([&] { return transport->count("GET", "/api/v1/projects/favorite/p1") == 1; });
    EXPECT_FALSE(scope().read(projectFavoriteOverridesProvider).isEmpty());
    // Closing the transport ends the held request, and the toggle has to remove its override on
    // this path too.
    transport->close();
    EXPECT_THROW(test::waitFor(std::move(toggling)), CancelledException);
    EXPECT_TRUE(scope().read(projectFavoriteOverridesProvider).isEmpty());
}

// The toggles are GET requests, the kind of request whose replies are cached here. An old reply
// used offline would report a success that never happened.
TEST_F(ProjectListActionsTest, TogglesAreNeverAnsweredFromTheCacheOffline) {
    test::waitFor(actions().toggleFavorite(project()));
    test::waitFor(actions().toggleArchive(project()));
    // Replies are written to files in the background; waiting makes sure that anything the cache
    // would keep is there before the connection goes down.
    cache->waitForPendingWork();
    transport->setDown(true);
    // Reads are answered from the cache meanwhile.
    EXPECT_EQ(test::waitFor(scope().read(projectsApiProvider)->page(ProjectListQuery()))->items.size(), 1);
    EXPECT_THROW(test::waitFor(actions().toggleFavorite(project())), NetworkException);
    // The failed toggle wished for "not a favourite"; with that override removed, the loaded value
    // true shows again.
    EXPECT_TRUE(shown());  // the row as loaded after the first toggle
    EXPECT_THROW(test::waitFor(actions().toggleArchive(project())), NetworkException);
}

TEST_F(ProjectListActionsTest, ArchiveReloadsOnlyAfterTheServiceAgreed) {
    test::waitFor(actions().toggleArchive(project()));
    EXPECT_FALSE(cachedOptionOff);
    // The project id goes in the path and again as a parameter.
    EXPECT_EQ(sent("GET", "/api/v1/projects/archive-all/p1"),
              QStringList{"/api/v1/projects/archive-all/p1?current_project_id=p1"});
    // One reload follows the accepted archive, so the list is asked for again just once.
    EXPECT_EQ(transport->count("GET", "/api/v1/projects"), 1);

    refuse = true;
    transport->clearRequests();
    EXPECT_THROW(test::waitFor(actions().toggleArchive(project())), ServerException);
    // The count was cleared before the refused call, so zero means that the failure led to no
    // reload.
    EXPECT_EQ(transport->count("GET", "/api/v1/projects"), 0);
}

}  // namespace
}  // namespace tallowen
