// How the Home service client reads the service's replies (over a scripted transport).
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/home/data/home_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Scripts a JSON reply for a Home path, calls the client and checks both the records it returns
// and the request it sent. The fixture's transport is declared before the container because the
// container is built from it in the initializer list; swapping the two would pass on a pointer not
// yet set. Each test scripts its reply before making the call, and reads the recorded requests
// from the same transport afterwards. The readers forgive much, such as numbers for texts or
// missing lists, but a wrong type in certain optional fields fails the whole read.
class HomeApiTest : public ::testing::Test {
protected:
    HomeApiTest() : container(test::scriptedScope(transport)) {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    // The HTTP status is 200 in every case, so a refusal is expressed through the done flag in the
    // body. Calling this again for the same method and path replaces the earlier reply.
    void reply(const char* method, const char* path, const char* body) {
        transport->on(method, QString::fromLatin1(path), FakeReply::json(200, QByteArray(body)));
    }
    std::shared_ptr<HomeApi> api() { return container.read(homeApiProvider); }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    Container container;
};

TEST_F(HomeApiTest, ActivityRowsThatNameNoTaskOrProjectAreLeftOut) {
    // Of four entries only the first has both a task id and a project id. A null project id counts
    // as missing, and an entry that is not an object is skipped without an error. In the row that
    // stays, a null name becomes empty text, numbers become text, and the logged time is read from
    // text.
    reply("GET", "/api/v1/logs/user-recent-tasks", R"({"done": true, "body": [
        {"task_id": 7, "task_name": null, "project_id": "p1", "project_name": 12, "project_color": null,
         "task_status": "Doing", "last_activity_at": "2025-03-01T10:00:00Z", "total_time_logged": "90"},
        {"task_id": "t2", "project_id": null},
        {"project_id": "p1"},
        "not a map"]})");
    const QList<ActivityTask> rows = test::waitFor(api()->recentTasks());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->taskId, QStringLiteral("7"));
    EXPECT_EQ(rows[0]->taskName, QString());
    EXPECT_EQ(rows[0]->projectName, QStringLiteral("12"));
    EXPECT_EQ(rows[0]->statusName, QStringLiteral("Doing"));
    EXPECT_EQ(rows[0]->at, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(rows[0]->loggedSeconds, 90);

    // A colour that is not text fails the whole read.
    reply("GET", "/api/v1/logs/user-time-logged-tasks",
          R"({"done": true, "body": [{"task_id": "t", "project_id": "p", "project_color": 5}]})");
    // The row has both ids, so it cannot simply be skipped for a missing one and its colour has to
    // be read.
    EXPECT_THROW(test::waitFor(api()->timeLoggedTasks()), JsonError);
}

TEST_F(HomeApiTest, MentionsReadLenientlyButRefuseAMistypedOptionalText) {
    // The second row leaves out most fields and sends a number as the author's name. It must still
    // be kept, with empty texts for what is missing.
    reply("GET", "/api/v1/home/mentions", R"({"done": true, "body": [
        {"id": 5, "task_id": "t1", "task_name": "Launch", "project_id": 9, "project_name": "Site",
         "project_color": "#ff0000", "author_name": "Ben", "author_avatar_url": null, "author_team_member_id": "m2",
         "excerpt": "@Ada look", "created_at": "2025-03-01T10:00:00Z"},
        {"id": "m2", "task_id": "t2", "project_id": "p", "author_name": 7, "created_at": 1740823200}]})");
    const QList<HomeMention> rows = test::waitFor(api()->mentions(6));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->id, QStringLiteral("5"));
    EXPECT_EQ(rows[0]->projectId, QStringLiteral("9"));
    EXPECT_EQ(rows[0]->authorTeamMemberId, QStringLiteral("m2"));
    // Null in an optional field stays "no value", unlike a missing name, which becomes an empty
    // text.
    EXPECT_EQ(rows[0]->authorAvatarUrl, std::nullopt);
    EXPECT_EQ(rows[0]->createdAt, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(rows[1]->authorName, QStringLiteral("7"));
    EXPECT_EQ(rows[1]->taskName, QString());
    EXPECT_EQ(rows[1]->excerpt, QString());
    EXPECT_EQ(rows[1]->createdAt, std::nullopt);  // only a text is read as a date
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/home/mentions").last().query,
              (HttpQuery{{QStringLiteral("limit"), QStringLiteral("6")}}));
    // Without an argument the client asks for 5 mentions; it sends the limit explicitly instead of
    // leaving it to the service.
    test::waitFor(api()->mentions());
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/home/mentions").last().query,
              (HttpQuery{{QStringLiteral("limit"), QStringLiteral("5")}}));

    reply("GET", "/api/v1/home/mentions",
          R"({"done": true, "body": [{"id": "m", "task_id": "t", "project_id": "p", "author_team_member_id": 4}]})");
    // The number 7 was accepted as an author's name above, but this id is an optional text: it may
    // be null or absent, not of another type.
    EXPECT_THROW(test::waitFor(api()->mentions()), JsonError);
}

TEST_F(HomeApiTest, RepliesOfOddShapesReadAsTheRulesSay) {
    // The stored preferences must be an object, so the list is replaced by an empty document and
    // the reply still succeeds. A date without a time or zone reads as midnight in local time,
    // unlike the UTC times in the tests above.
    reply("GET", "/api/v1/home/preferences", R"({"done": true, "body": {"preferences": [1], "updated_at": "2025-01-02"}})");
    const HomePreferencesReply preferences = test::waitFor(api()->preferences());
    EXPECT_EQ(preferences.preferences, QByteArray("{}"));
    EXPECT_EQ(preferences.updatedAt, QDateTime(QDate(2025, 1, 2), QTime(0, 0), Qt::LocalTime));

    reply("GET", "/api/v1/home/tasks/filter-options", R"({"done": true, "body": {
        "projects": {"data": [{"project_id": 4, "project_name": "Site"}]},
        "assignees": [{"team_member_id": "m1"}, {"team_member_id": "m2", "name": "Ben"}]}})");
    const MyTasksFilterOptions options = test::waitFor(api()->myTasksFilterOptions(MyTasksView::assignedByMe));
    // Choices are accepted both as a list wrapped in "data", as the projects are here, and as a
    // bare list, as the assignees are. The statuses are absent from the reply and read as empty.
    EXPECT_EQ(options.projects, (QList<FilterChoice>{{QStringLiteral("4"), QStringLiteral("Site")}}));
    EXPECT_TRUE(options.statuses.isEmpty());
    // An assignee without a name is labelled with the id, so the choice never shows up blank.
    EXPECT_EQ(options.assignees, (QList<FilterChoice>{{QStringLiteral("m1"), QStringLiteral("m1")},
                                                     {QStringLiteral("m2"), QStringLiteral("Ben")}}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/home/tasks/filter-options").last().query,
              (HttpQuery{{QStringLiteral("group_by"), QStringLiteral("1")}}));

    reply("GET", "/api/v1/home/tasks", R"({"done": true, "body": {"tasks": [{"id": "t", "name": "n", "project_id": "p"}]}})");
    const HomeTaskPage page = test::waitFor(api()->myTasksPage({}, QStringLiteral("UTC")));
    EXPECT_EQ(page.tasks.size(), 1);
    // The reply has tasks but no counts, which gives the default counts and not an error.
    EXPECT_EQ(page.counts, HomeTaskCounts(HomeTaskCountsFields{}));

    reply("GET", "/api/v1/home/projects", R"({"done": true, "body": []})");
    EXPECT_TRUE(test::waitFor(api()->recentProjects()).isEmpty());
    reply("GET", "/api/v1/home/tasks-by-date-range", R"({"done": true, "body": {"data": []}})");
    // Here the list arrives wrapped in "data", while the projects came as the body itself. The
    // dates go out in ISO form, and the false argument goes with a group_by of 0.
    EXPECT_TRUE(test::waitFor(api()->calendarTasks(QDate(2025, 3, 3), QDate(2025, 3, 9), false, "UTC")).isEmpty());
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/home/tasks-by-date-range").last().query,
              (HttpQuery{{"start_date", "2025-03-03"}, {"end_date", "2025-03-09"}, {"group_by", "0"},
                         {"time_zone", "UTC"}}));
}

TEST_F(HomeApiTest, SavingSendsTheDocumentItselfAndFailsOnARefusal) {
    reply("PUT", "/api/v1/home/preferences", R"({"done": false, "message": "Too large"})");
    const QByteArray document = R"({"version":1})";
    // A try block is used so that the message can be checked too: it must be the service's own
    // text. Without the explicit failure the test would pass if the save did not throw at all.
    try {
        test::waitFor(api()->savePreferences(document));
        ADD_FAILURE() << "a refusal must fail the save";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Too large"));
    }
    // The body must be the document's own bytes, neither wrapped in another object nor written
    // anew. The request is recorded although the service refused it.
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/home/preferences").last().body, document);
}

}  // namespace
}  // namespace tallowen
