// TeamsApi and TeamMembersApi through the main HTTP client over a scripted transport: one golden request
// per operation, and how replies are read.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>

#include "core/utils/errors.h"
#include "features/teams/data/team_members_api.h"
#include "features/teams/data/teams_api.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Turns a task with a result into one without, so that all operations fit the one Call type of the
// request table. The task is taken by value and lives in the coroutine's own frame, so it outlasts
// the call that made it, and an exception from it still reaches the awaiting test.
template <class T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

class TeamsApiTest : public test::TeamsFixture {
protected:
    // Member initializers run after the base fixture is constructed, so the container already
    // exists when the two services are read from it.
    std::shared_ptr<TeamsApi> teams = container->read(teamsApiProvider);
    std::shared_ptr<TeamMembersApi> members = container->read(teamMembersApiProvider);
};

TEST_F(TeamsApiTest, EveryOperationSendsItsGoldenRequest) {
    // The space in the id and the @ in the address are there to be escaped: the requests below
    // must show m%201 and ada%40x.test.
    const TeamMemberRow active({.id = "m 1", .email = "ada@x.test", .active = true});
    const TeamMemberRow inactive({.id = "m2", .email = "ben@x.test", .active = false});
    using Call = std::function<QCoro::Task<>()>;
    // The operations are stored as lambdas so that none starts before the loop has scripted its
    // route. A null body means the request must carry no body at all, which is not the same as an
    // empty one.
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;  // as sent, with the query
        const char* body;
    } table[] = {
        {"teams", [&] { return discard(teams->teams()); }, "GET", "/api/v1/teams", nullptr},
        {"invites", [&] { return discard(teams->invites()); }, "GET", "/api/v1/teams/invites", nullptr},
        {"activate", [&] { return teams->activate("t2"); }, "PUT", "/api/v1/teams/activate", R"({"id":"t2"})"},
        {"acceptInvite",
         [&] { return teams->acceptInvite(TeamInvite({.id = "i1", .teamId = "t3", .teamMemberId = "tm3"})); },
         "PUT", "/api/v1/teams", R"({"team_member_id":"tm3"})"},
        {"inviteMembers", [&] { return discard(teams->inviteMembers({"a@x.test", "b@x.test"}, TeamRole::admin)); },
         "POST", "/api/v1/team-members", R"({"emails":["a@x.test","b@x.test"],"role_name":"Admin","is_admin":true})"},
        {"inviteMembers, lead", [&] { return discard(teams->inviteMembers({"a@x.test"}, TeamRole::teamLead)); },
         "POST", "/api/v1/team-members", R"({"emails":["a@x.test"],"role_name":"Team Lead","is_admin":false})"},
        {"page", [&] { return discard(members->page(2, "  ada ", 25)); }, "GET",
         "/api/v1/team-members?index=2&size=25&field=name&order=ascend&search=ada", nullptr},
        {"page, blank search", [&] { return discard(members->page(1, "   ", 10)); }, "GET",
         "/api/v1/team-members?index=1&size=10&field=name&order=ascend", nullptr},
        {"all", [&] { return discard(members->all()); }, "GET",
         "/api/v1/team-members?index=1&size=1000&field=name&order=asc&all=true", nullptr},
        {"detail", [&] { return discard(members->detail("m/1")); }, "GET", "/api/v1/team-members/m%2F1", nullptr},
        {"update", [&] { return members->update("m1", "ada@x.test", "CTO", TeamRole::member); }, "PUT",
         "/api/v1/team-members/m1", R"({"emails":["ada@x.test"],"job_title":"CTO","role_name":"Member","is_admin":false})"},
        {"update, organisation",
         [&] {
             // The last two arguments say whether the department and the practice are sent. With
             // both on, "d1" is written as it is and the missing practice as null, which differs
             // from leaving the key out. The next row passes "d1" and "p1" with the flags at their
             // defaults, and neither key appears.
             return members->update("m1", "ada@x.test", std::nullopt, TeamRole::admin, "d1", std::nullopt, true, true);
         },
         "PUT", "/api/v1/team-members/m1",
         R"({"emails":["ada@x.test"],"job_title":null,"role_name":"Admin","is_admin":true,"department_id":"d1","practice_id":null})"},
        {"update, flags off",
         [&] { return members->update("m1", "ada@x.test", std::nullopt, TeamRole::admin, "d1", "p1"); }, "PUT",
         "/api/v1/team-members/m1", R"({"emails":["ada@x.test"],"job_title":null,"role_name":"Admin","is_admin":true})"},
        {"rename", [&] { return members->rename("m1", "  Ada L. "); }, "PUT", "/api/v1/team-members/m1/name",
         R"({"name":"Ada L."})"},
        {"remove", [&] { return members->remove(active); }, "DELETE", "/api/v1/team-members/m%201?email=ada%40x.test",
         nullptr},
        {"toggleActive, deactivate", [&] { return members->toggleActive(active); }, "GET",
         "/api/v1/team-members/deactivate/m%201?active=true&email=ada%40x.test", nullptr},
        {"toggleActive, reactivate", [&] { return members->toggleActive(inactive); }, "GET",
         "/api/v1/team-members/deactivate/m2?active=false&email=ben%40x.test", nullptr},
        {"resendInvitation", [&] { return members->resendInvitation("m1"); }, "PUT",
         "/api/v1/team-members/resend-invitation", R"({"id":"m1"})"},
        {"bulkSetTeamLead", [&] { return members->bulkSetTeamLead("m3", {"m1", "m2"}); }, "POST",
         "/api/v1/team-management/bulk-assign-members", R"({"teamLeadId":"m3","memberIds":["m1","m2"]})"},
        {"setTeamLead", [&] { return members->setTeamLead("m1", QString("m3")); }, "POST",
         "/api/v1/team-management/assign-manager", R"({"teamMemberId":"m1","managerId":"m3"})"},
        {"setTeamLead, none", [&] { return members->setTeamLead("m1", std::nullopt); }, "POST",
         "/api/v1/team-management/remove-manager-assignment", R"({"teamMemberId":"m1"})"},
        {"departments", [&] { return discard(members->departments()); }, "GET", "/api/v1/departments?index=1&size=100",
         nullptr},
        {"practices", [&] { return discard(members->practices()); }, "GET", "/api/v1/practices?index=1&size=100",
         nullptr},
        {"jobTitles", [&] { return discard(members->jobTitles()); }, "GET", "/api/v1/job-titles?index=1&size=100",
         nullptr},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Routes are registered without the query, so "/api/v1/team-members?index=2&size=25..." is
        // scripted as "/api/v1/team-members". Escapes in the path, such as m%2F1, stay as they
        // are.
        const QString pathOnly = row.path.section(u'?', 0, 0);
        // One reply serves the whole table, although several operations expect a list. Here it is
        // enough that reading it does not throw; what the replies turn into is checked in the
        // tests below.
        transport->on(row.method, pathOnly, FakeReply::json(200, R"({"done": true, "body": {"id": "m1"}})"));
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        // Stops here if nothing was sent, since last() on an empty list is not allowed.
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // Full encoding keeps %2F, %20 and %40 visible. The default form of toString() decodes
        // some escapes for display and could hide a wrongly built URL.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        // The body is compared as bytes, so the order of its keys is part of the expectation.
        EXPECT_EQ(sent.body, row.body ? std::optional<QByteArray>(row.body) : std::nullopt);
        // Only the activation toggle is a GET that must never meet the cache.
        EXPECT_EQ(sent.options.noCache, QString(row.name).startsWith("toggleActive"));
    }
}

TEST_F(TeamsApiTest, RefusalsFailAndRepliesReadInOrder) {
    // The bare 5 is not an object and is skipped, leaving two teams. They keep the order of the
    // reply: the active team stays second and is not moved to the front.
    transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "t2", "name": "Two"}, {"id": "t1", "name": "One", "active": true}, 5]})"));
    const QList<Team> list = test::waitFor(teams->teams());
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->id, "t2");
    EXPECT_TRUE(list[1]->active);

    // The HTTP status is 200 in this refusal too; it is "done": false that has to become a
    // RequestException.
    transport->on("PUT", "/api/v1/teams/activate", FakeReply::json(200, R"({"done": false, "message": "No access"})"));
    EXPECT_THROW(test::waitFor(teams->activate("t1")), RequestException);
    // An object without an id is treated more strictly than the stray number above: it fails the
    // whole read instead of being dropped.
    transport->on("GET", "/api/v1/teams", FakeReply::json(200, R"({"done": true, "body": [{"name": "no id"}]})"));
    EXPECT_THROW(test::waitFor(teams->teams()), JsonError);

    // Both numbers come as text, "42" and "3", and must be read as 42 and 3. The same route then
    // answers all(), which returns the two rows it was given although the total says 42.
    transport->on("GET", "/api/v1/team-members", FakeReply::json(200, R"({"done": true, "body": {
        "data": [{"id": "m1", "name": "Ada"}, {"id": "m2", "name": "Ben", "projects_count": "3"}], "total": "42"}})"));
    const MemberPage page = test::waitFor(members->page(1, "", 10));
    EXPECT_EQ(page->total, 42);
    ASSERT_EQ(page->rows.size(), 2);
    EXPECT_EQ(page->rows[1]->projectsCount, 3);
    EXPECT_EQ(test::waitFor(members->all()).size(), 2);

    // This reply has no total, and the list is still read. The number 4 becomes the id "4" and the
    // null name becomes empty text.
    transport->on("GET", "/api/v1/departments", FakeReply::json(200, R"({"done": true, "body": {
        "data": [{"id": 4, "name": "Ops"}, {"id": "d2", "name": null}]}})"));
    EXPECT_EQ(test::waitFor(members->departments()),
              (QList<NamedItem>{NamedItem({.id = "4", .name = "Ops"}), NamedItem({.id = "d2", .name = ""})}));
}

TEST_F(TeamsApiTest, OrganisationListsAreReadPageByPage) {
    // A service that pages by "index" and "size", with the total, over `count` items; "total" left out
    // when negative.
    const auto serve = [this](const QString& path, int count, bool withTotal) {
        // The count and the total switch are captured by value because the handler runs after
        // serve() has returned.
        transport->on("GET", path, [count, withTotal](const HttpRequest& request) {
            const QUrlQuery query(request.url);
            const int index = query.queryItemValue(QStringLiteral("index")).toInt();
            const int size = query.queryItemValue(QStringLiteral("size")).toInt();
            QStringList rows;
            // Pages count from 1. With 130 items and a size of 100, page 2 runs i from 100 to 129
            // and yields i101 to i130. A page past the end gives an empty list.
            for (int i = (index - 1) * size; i < std::min(count, index * size); ++i)
                rows << QStringLiteral(R"({"id": "i%1", "name": "Item %1"})").arg(i + 1);
            // The total is sent as text, so these cases also depend on the reader converting it.
            const QString total = withTotal ? QStringLiteral(R"(, "total": "%1")").arg(count) : QString();
            return FakeReply::json(
                200, QStringLiteral(R"({"done": true, "body": {"data": [%1]%2}})").arg(rows.join(u','), total).toUtf8());
        });
    };
    // For each case, pages is the number of requests expected and read the number of items
    // returned. 250 items need 3 requests; exactly 100 need 1, with no extra request for an empty
    // page; and 0 items still need 1, since the total is known only from a reply.
    const struct {
        const char* path;
        std::function<QCoro::Task<QList<NamedItem>>()> call;
        int count;
        bool withTotal;
        int pages;
        int read;
    } cases[] = {
        {"/api/v1/practices", [&] { return members->practices(); }, 130, true, 2, 130},
        {"/api/v1/job-titles", [&] { return members->jobTitles(); }, 120, true, 2, 120},
        {"/api/v1/departments", [&] { return members->departments(); }, 250, true, 3, 250},
        {"/api/v1/departments", [&] { return members->departments(); }, 100, true, 1, 100},
        {"/api/v1/departments", [&] { return members->departments(); }, 0, true, 1, 0},
        // Without a total there is nothing to say more pages exist.
        {"/api/v1/job-titles", [&] { return members->jobTitles(); }, 130, false, 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(QString::fromUtf8(c.path)).arg(c.count).toStdString());
        serve(QString::fromUtf8(c.path), c.count, c.withTotal);
        // Several cases use the departments path, so earlier requests are dropped to keep the page
        // count to this case.
        transport->clearRequests();
        const QList<NamedItem> items = test::waitFor(c.call());
        ASSERT_EQ(items.size(), c.read);
        // Together with the size, the last item shows that the pages were joined in order: 130
        // practices must end with i130, and the 130 job titles without a total with i100.
        if (c.read > 0) EXPECT_EQ(items.last(), NamedItem({.id = QStringLiteral("i%1").arg(c.read),
                                                            .name = QStringLiteral("Item %1").arg(c.read)}));
        const QList<HttpRequest> sent = transport->requestsTo("GET", QString::fromUtf8(c.path));
        ASSERT_EQ(sent.size(), c.pages);
        // Each page is asked for once, in rising order from 1, with a fixed size of 100.
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(sent[i].url.query(), QStringLiteral("index=%1&size=100").arg(i + 1));
        }
    }
}

TEST_F(TeamsApiTest, OrganisationListsStopOnAPageTheyHaveReadAndWithinABound) {
    // A service that ignores "index" answers every page with the first one: the reader keeps one copy and
    // asks no more than twice.
    transport->on("GET", "/api/v1/departments", [](const HttpRequest&) {
        QStringList rows;
        for (int i = 0; i < 100; ++i) rows << QStringLiteral(R"({"id": "d%1", "name": "Dept %1"})").arg(i + 1);
        // A total of 5000 at 100 per page promises 50 pages, so the total cannot be what ends the
        // reading here. Only the repeated ids can, and they show up with the second reply.
        return FakeReply::json(200, QStringLiteral(R"({"done": true, "body": {"data": [%1], "total": 5000}})")
                                        .arg(rows.join(u',')).toUtf8());
    });
    QList<NamedItem> items = test::waitFor(members->departments());
    EXPECT_EQ(items.size(), 100);
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/departments").size(), 2);

    // A service that pages forever with a total it never reaches (and new ids on every page) is read to a
    // bound, not until it stops.
    transport->on("GET", "/api/v1/practices", [](const HttpRequest& request) {
        // The page number is part of each id, such as p1-0 and p2-0, so no page looks like one
        // already read and the stop tested above does not apply. The total would call for a
        // million pages.
        const int index = QUrlQuery(request.url).queryItemValue(QStringLiteral("index")).toInt();
        QStringList rows;
        for (int i = 0; i < 100; ++i)
            rows << QStringLiteral(R"({"id": "p%1-%2", "name": "Practice"})").arg(index).arg(i);
        return FakeReply::json(200, QStringLiteral(R"({"done": true, "body": {"data": [%1], "total": 100000000}})")
                                        .arg(rows.join(u',')).toUtf8());
    });
    items = test::waitFor(members->practices());
    const qsizetype asked = transport->requestsTo("GET", "/api/v1/practices").size();
    // The ceiling is checked, not the exact number of requests, so a lower bound in the reader
    // would still pass. The item count follows from the requests actually made: 100 new rows from
    // each.
    EXPECT_LE(asked, 100);
    EXPECT_EQ(items.size(), asked * 100);
}

TEST_F(TeamsApiTest, InviteCountsTheCreatedRowsOrTheAddresses) {
    // A list with entries is counted, so two created rows give 2 even though three addresses were
    // sent. An empty list, an object or null says nothing about rows, and the result is then the
    // number of addresses, 3.
    const struct {
        const char* reply;
        int count;
    } cases[] = {
        {R"({"done": true, "body": []})", 3},
        {R"({"done": true, "body": {"id": "x"}})", 3},
        {R"({"done": true, "body": null})", 3},
        {R"({"done": true, "body": [{"id": "a"}, {"id": "b"}]})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        transport->on("POST", "/api/v1/team-members", FakeReply::json(200, c.reply));
        EXPECT_EQ(test::waitFor(teams->inviteMembers({"a@x", "b@x", "c@x"}, TeamRole::member)), c.count);
    }
}

// The activation toggle is a GET that changes state on the service: with a real cache, it is never
// stored, and while the service is unreachable it is never answered from an old entry.
class MemberToggleCacheTest : public test::TeamsFixture {
protected:
    MemberToggleCacheTest() : test::TeamsFixture(cacheDir.path()) {}
    // Static because the constructor passes its path to the base class, which is built before any
    // ordinary member of this class would exist. The directory is therefore shared by all tests of
    // this fixture, and the file counts below rely on it starting empty.
    static inline QTemporaryDir cacheDir;
};

TEST_F(MemberToggleCacheTest, ActivationIsNeverStoredNorServedFromTheCache) {
    ASSERT_TRUE(cacheDir.isValid());
    auto members = container->read(teamMembersApiProvider);
    const TeamMemberRow row({.id = "m1", .email = "ada@x.test", .active = true});
    transport->on("GET", "/api/v1/team-members/deactivate/m1", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/api/v1/team-members", FakeReply::json(200, R"({"done": true, "body": {"data": [], "total": 0}})"));
    // Counts the files directly in the cache directory, taking one file as one stored reply.
    const auto stored = [] { return QDir(cacheDir.path()).entryList(QDir::Files).size(); };
    // A plain read is stored (the cache works here) ...
    test::waitFor(members->page(1, "", 10));
    // The file may be written after the reply has been handed over, so the count is waited for and
    // not compared at once.
    settleUntil([&] { return stored() == 1; });
    test::waitFor(members->toggleActive(row));
    test::waitFor(members->page(2, "", 10));  // a later write, to be sure the toggle's turn has passed
    // Page 2 has another query and so gets an entry of its own, which makes two with page 1. The
    // count does not tell which requests are stored, so the toggle's own file is looked up next.
    settleUntil([&] { return stored() == 2; });
    // A copy of the request really sent, so the file name worked out from it is the one this
    // toggle would have had.
    HttpRequest toggle = transport->requestsTo("GET", "/api/v1/team-members/deactivate/m1").last();
    EXPECT_FALSE(QFile::exists(cache->filePath(toggle)));

    // ... and an entry for the toggle, however it got there, is not used while offline.
    toggle.options.noCache = false;
    HttpResponse old(toggle, 200, {}, R"({"done": true, "body": {}})");
    test::waitFor(cache->save(old));
    // Without the planted entry, the failure expected below would prove nothing, as there would be
    // no old reply to refuse.
    ASSERT_TRUE(QFile::exists(cache->filePath(toggle)));
    // The service goes down only now, because page 1 had to be fetched and stored first for the
    // last read to have something to answer from.
    transport->setDown(true);
    EXPECT_THROW(test::waitFor(members->toggleActive(row)), NetworkException);
    // The list read, by contrast, is answered from the cache.
    EXPECT_NO_THROW(test::waitFor(members->page(1, "", 10)));
}

}  // namespace
}  // namespace tallowen
