// The administration centre and the organisation's audit log: how the service's replies read, what the
// list and filter queries send, and what an export's reply is.
#include <gtest/gtest.h>

#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/settings/data/admin_center_api.h"
#include "features/settings/data/org_audit_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Scripts replies on a fake transport, calls the administration and audit clients through a
// container, and compares both the values read and the queries or bodies sent. The constructor
// sets the token reply, builds the container around the shared transport and takes both clients
// from it, so what they send can be read back from that transport. A reply has to be scripted
// before the call that needs it, and scripting the same method and path again replaces the earlier
// one. The filter test needs no service and calls its function directly.
class AdminCenterApiTest : public ::testing::Test {
protected:
    AdminCenterApiTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(adminCenterApiProvider);
        audit = container->read(orgAuditApiProvider);
    }
    // Needs a request to that path to have been made already, because last() may not be called on
    // an empty list. A request without a body reads as empty text, the same as one with an empty
    // body.
    QString lastBody(const QByteArray& method, const QString& path) const {
        return QString::fromUtf8(transport->requestsTo(method, path).last().body.value_or(QByteArray()));
    }
    // Declared first, so it is built before the constructor's body uses it and is destroyed after
    // the clients and the container.
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<AdminCenterApi> api;
    std::shared_ptr<OrgAuditApi> audit;
};

TEST_F(AdminCenterApiTest, HoursPerDayFallBackToEightAndTheLogoIsNoneWhenEmpty) {
    // Each text is spliced in after the calculation method, hence the leading comma; the empty one
    // leaves the key out. Zero and unreadable text give 8, while -3 is kept, so a negative number
    // does not count as missing.
    const std::pair<const char*, int> cases[] = {
        {"", 8}, {R"(, "hours_per_day": 0)", 8}, {R"(, "hours_per_day": 7.5)", 8}, {R"(, "hours_per_day": -3)", -3},
        {R"(, "hours_per_day": "x")", 8}, {R"(, "hours_per_day": "6")", 6}};
    for (const auto& [field, hours] : cases) {
        transport->on("GET", "/api/v1/admin-center/organization",
                      FakeReply::json(200, QByteArray(R"({"done": true, "body": {"name": "A &amp;lt; B &nbsp;C",
                          "logo_url": "", "calculation_method": "man_days")") + field + "}}"));
        const OrgProfile profile = test::waitFor(api->organization());
        EXPECT_EQ(profile.hoursPerDay, hours) << field;
        EXPECT_EQ(profile.logoUrl, std::nullopt);
        // The reply has no contact number at all, and that reads as none, like the empty logo
        // address.
        EXPECT_EQ(profile.contactNumber, std::nullopt);
        EXPECT_TRUE(profile.isManDays);
        // Entities are decoded once, "&amp;" last: the escaped one stays an entity.
        EXPECT_EQ(profile.name, "A &lt; B  C");
    }
}

TEST_F(AdminCenterApiTest, PagingGoesInItsOrderAndABlankSearchIsNotSent) {
    transport->on("GET", "/api/v1/admin-center/organization/users",
                  FakeReply::json(200, R"({"done": true, "body": {"data": [{"email": "a@x.test", "name": null,
                      "avatar_url": "", "last_logged": "2026-12-15T10:00:00Z"}]}})"));
    // The values are page, size, search, sort field and descending. The search is trimmed before
    // it is sent, so " ada " goes out as "ada".
    const AdminPage<OrgUserRow> page = test::waitFor(api->users({3, 20, QStringLiteral(" ada "), "name", true}));
    // The whole query is compared as one text, so the order of its keys is checked too: paging,
    // then sorting, then the search.
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/admin-center/organization/users").last().url.query(),
              "index=3&size=20&field=name&order=desc&search=ada");
    test::waitFor(api->users({1, 10, QStringLiteral("   "), "email", false}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/admin-center/organization/users").last().url.query(),
              "index=1&size=10&field=email&order=asc");
    // The total is not made up from the rows: the reply has one row but no total, and that reads
    // as 0.
    EXPECT_EQ(page.total, 0);
    ASSERT_EQ(page.items.size(), 1);
    // A null name becomes empty text, whereas an empty picture address becomes no value.
    EXPECT_EQ(page.items[0].name, "");
    EXPECT_EQ(page.items[0].avatarUrl, std::nullopt);
    EXPECT_TRUE(page.items[0].lastActive);
}

TEST_F(AdminCenterApiTest, TeamSettingsReadRolesAndPendingFlagsAndSaveTheWholeList) {
    transport->on("GET", "/api/v1/admin-center/organization/team/t1",
                  FakeReply::json(200, R"({"done": true, "body": {"name": "Core", "team_members": [
                      {"id": 1, "name": "Ann", "email": "ann@x.test", "role_name": "Owner"},
                      {"id": "m2", "name": "Ben", "email": "ben@x.test", "pending_invitation": "true"},
                      {"id": "m3", "name": "Cy", "email": "cy@x.test", "role_name": "Team Lead", "pending_invitation": true}]}})"));
    transport->on("PUT", "/api/v1/admin-center/organization/team/t1", FakeReply::json(200, R"({"done": true})"));
    TeamSettings settings = test::waitFor(api->teamSettings(QStringLiteral("t1")));
    ASSERT_EQ(settings.members.size(), 3);
    // Number ids are kept as text, and the save below sends this one back as "1" in quotes.
    EXPECT_EQ(settings.members[0].id, "1");
    // Ben's reply has no role, which reads as "Member". His pending flag is the text "true", and
    // just a real JSON true sets it.
    EXPECT_EQ(settings.members[1].role, "Member");
    EXPECT_FALSE(settings.members[1].isPending);
    EXPECT_EQ(settings.members[2].role, "Team Lead");
    EXPECT_TRUE(settings.members[2].isPending);
    // The padding is there to show that the save trims both the team's name and the members'
    // names.
    settings.name = QStringLiteral("  Core two ");
    settings.members[1].name = QStringLiteral(" Benjamin ");
    test::waitFor(api->saveTeamSettings(QStringLiteral("t1"), settings));
    // Members who were not edited are sent too. The list is read from "team_members" but written
    // as "teamMembers", defaults that were filled in on reading are written out, and the emails
    // are left out.
    EXPECT_EQ(lastBody("PUT", "/api/v1/admin-center/organization/team/t1"),
              R"({"name":"Core two","teamMembers":[{"id":"1","name":"Ann","role_name":"Owner","pending_invitation":false},)"
              R"({"id":"m2","name":"Benjamin","role_name":"Member","pending_invitation":false},)"
              R"({"id":"m3","name":"Cy","role_name":"Team Lead","pending_invitation":true}]})");
}

TEST_F(AdminCenterApiTest, ScheduleAndHolidaysReadLenientlyAndSaveTheirKeys) {
    transport->on("GET", "/api/v1/schedule-gannt-v2/settings",
                  FakeReply::json(200, R"({"done": true, "body": {"workingDays": "Monday", "workingHours": 8}})"));
    // Working days that are text instead of a list are an error, while the null in the next reply
    // is an empty list.
    EXPECT_THROW(test::waitFor(api->schedule()), JsonError);
    transport->on("GET", "/api/v1/schedule-gannt-v2/settings",
                  FakeReply::json(200, R"({"done": true, "body": {"workingDays": null, "workingHours": "7"}})"));
    EXPECT_EQ(test::waitFor(api->schedule()), (WorkSchedule{{}, 7}));
    transport->on("GET", "/api/v1/admin-center/organization/holiday-settings",
                  FakeReply::json(200, R"({"done": true, "body": {"auto_sync_holidays": null, "country_code": ""}})"));
    // Automatic sync is on when the service sends null. The empty country and the absent state
    // both read as none.
    EXPECT_EQ(test::waitFor(api->holidays()), (HolidaySettings{true, std::nullopt, std::nullopt}));
    transport->on("PUT", "/api/v1/admin-center/organization/holiday-settings", FakeReply::json(200, R"({"done": true})"));
    // Values that are not set still go out as explicit nulls, so the body names all three keys.
    test::waitFor(api->saveHolidays({false, std::nullopt, std::nullopt}));
    EXPECT_EQ(lastBody("PUT", "/api/v1/admin-center/organization/holiday-settings"),
              R"({"country_code":null,"state_code":null,"auto_sync_holidays":false})");
}

TEST_F(AdminCenterApiTest, DeletingAProjectNamesNoCurrentProject) {
    transport->on("DELETE", "/api/v1/projects/p%2F1", FakeReply::json(200, R"({"done": true})"));
    // The slash in the id is escaped as %2F, which keeps the id a single segment of the path.
    test::waitFor(api->deleteProject(QStringLiteral("p/1")));
    // Stops the test here if nothing was sent, since the next line takes the last request of the
    // list.
    ASSERT_EQ(transport->count("DELETE", "/api/v1/projects/p%2F1"), 1);
    EXPECT_EQ(transport->requestsTo("DELETE", "/api/v1/projects/p%2F1").last().url.query(), "");
}

TEST(OrgAuditFilters, KeepTheirOrderAndWriteDaysWithFourDigitYears) {
    OrgAuditQuery query;
    query.search = QStringLiteral("   ");
    // A search of spaces counts as no search, and a query with nothing else set gives no filters
    // at all.
    EXPECT_TRUE(orgAuditFilters(query).isEmpty());
    query.search = QStringLiteral(" login ");
    query.categories = {QStringLiteral("access"), QStringLiteral("user")};
    // A year below 1000 shows the padding: 987 has to be written as "0987" to keep the four-digit
    // form.
    query.from = QDate(987, 6, 5);
    const QList<std::pair<QString, QString>> expected = {
        {"search", "login"}, {"category", "access,user"}, {"start_date", "0987-06-05"}};
    EXPECT_EQ(orgAuditFilters(query), expected);
}

TEST_F(AdminCenterApiTest, AuditRowsAndRetentionReadLeniently) {
    transport->on("GET", "/api/v1/admin-center/organization/audit-log",
                  FakeReply::json(200, R"({"done": true, "body": {"total": "3", "data": [
                      {"id": 42, "description": "&amp;lt;b&amp;gt;", "new_value": "On", "created_at": "bad"},
                      {"actor_name": "Eve", "actor_in_workspace": false}]}})"));
    // The fields are given by position: 2 is the page and 50 the size. The others are empty and
    // add nothing to the query.
    const OrgAuditPage page = test::waitFor(audit->list(OrgAuditQuery{{}, std::nullopt, 2, QString(), 50, std::nullopt}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/admin-center/organization/audit-log").last().url.query(),
              "index=2&size=50");
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 3);
    EXPECT_EQ(page.items[0].id, "42");
    // One round of decoding turns "&amp;lt;" into "&lt;" and stops there, so text that was escaped
    // twice does not become a tag.
    EXPECT_EQ(page.items[0].description, "&lt;b&gt;");
    EXPECT_EQ(page.items[0].oldValue, std::nullopt);
    // A time that cannot be read leaves the row in the page without a time.
    EXPECT_EQ(page.items[0].at, std::nullopt);
    // An absent flag means the actor is still in the workspace; the second row shows that an
    // explicit false is respected.
    EXPECT_TRUE(page.items[0].actorInWorkspace);
    // A row without an id is kept, and its id is the text "null".
    EXPECT_EQ(page.items[1].id, "null");
    EXPECT_FALSE(page.items[1].actorInWorkspace);

    transport->on("GET", "/api/v1/admin-center/organization/audit-log/retention",
                  FakeReply::json(200, R"({"done": true, "body": {"retention_months": 12, "options": [3, "6", 12.6, "x"],
                      "can_edit": "true"}})"));
    const OrgAuditRetention retention = test::waitFor(audit->retention());
    // Options keep their places: "6" is read as a number, 12.6 rounds to 13, and "x" stays in the
    // list as 0.
    EXPECT_EQ(retention.options, (QList<int>{3, 6, 13, 0}));
    EXPECT_FALSE(retention.canEdit);
    transport->on("GET", "/api/v1/admin-center/organization/audit-log/retention",
                  FakeReply::json(200, R"({"done": true, "body": {"options": {"a": 1}}})"));
    // A map where the list of options belongs is an error, unlike a single odd entry inside the
    // list.
    EXPECT_THROW(test::waitFor(audit->retention()), JsonError);
}

TEST_F(AdminCenterApiTest, AnExportIsTheFileAJobOrTheServicesRefusal) {
    const QString path = QStringLiteral("/api/v1/admin-center/organization/audit-log/export");
    transport->on("POST", path, FakeReply::json(200, "a,b\r\n1,2", {{"content-type", "text/csv; charset=utf-8"}}));
    OrgAuditQuery query;
    query.to = QDate(2024, 6, 20);
    OrgAuditExportResult result = test::waitFor(audit->exportEvents(query));
    // The reply's CSV content type, with its charset, makes the bytes the file itself, handed over
    // unchanged.
    EXPECT_EQ(result.bytes, QByteArray("a,b\r\n1,2"));
    // The filters travel in the body here, and the query's page and size are not among them.
    EXPECT_EQ(lastBody("POST", path), R"({"end_date":"2024-06-20"})");

    transport->on("POST", path, FakeReply::json(200, R"({"done": true, "body": {"job": {"id": 7, "status": "queued",
        "file_name": null, "can_download": false}}})", {{"content-type", "application/json"}}));
    result = test::waitFor(audit->exportEvents(OrgAuditQuery()));
    EXPECT_EQ(lastBody("POST", path), "{}");
    // With a JSON reply there are no bytes; the job is filled in instead, its number id turned
    // into text.
    EXPECT_EQ(result, (OrgAuditExportResult{std::nullopt, OrgAuditExportJob{false, std::nullopt, "7", "queued"}}));

    transport->on("POST", path, FakeReply::json(200, R"({"done": true, "body": {}})"));
    // A successful answer with neither a file nor a job gives an empty result instead of an error.
    EXPECT_EQ(test::waitFor(audit->exportEvents(OrgAuditQuery())), OrgAuditExportResult());
    // A refusal answered with status 200 is the service's error, not a job on its way.
    transport->on("POST", path, FakeReply::json(200, R"({"done": false, "message": "Too many exports"})"));
    EXPECT_THROW(test::waitFor(audit->exportEvents(OrgAuditQuery())), RequestException);
    transport->on("POST", path, FakeReply::json(200, "\xff\xfe not json"));
    // Bytes that are not JSON fail as a parse error, a different type from the refusal above.
    EXPECT_THROW(test::waitFor(audit->exportEvents(OrgAuditQuery())), JsonError);

    transport->on("GET", path + QStringLiteral("/latest"), FakeReply::json(200, R"({"done": true, "body": null})"));
    // A null body means there is no latest export, which is a normal answer.
    EXPECT_EQ(test::waitFor(audit->latestExport()), std::nullopt);
}

}  // namespace
}  // namespace tallowen
