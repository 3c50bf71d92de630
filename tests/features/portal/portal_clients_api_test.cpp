// Client organizations, client users and portal projects: readers against raw replies (fallbacks of every
// enum, counts as text, the strict texts that fail a call, the clamped progress) and each call's request
// (method, path, ordered query and body bytes).
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/portal/application/portal_clients.h"
#include "tests/features/portal/portal_calls.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Parsed;

const QString kV2 = QStringLiteral("/api/v1/clients/portal/v2/");

TEST(PortalClientReader, OrganizationsWithTheirStatsAndFallbacks) {
    const Parsed reply(R"({"items": [{
        "id": 7, "name": "Acme &amp; Co", "portal_access": "invited", "active_users": "3", "awaiting_approvals": 2.5,
        "awaiting_change_requests": null, "primary_contact_email": "", "primary_contact_id": "u1",
        "primary_contact_name": "Ann &amp; Bo", "deactivated_users": "x", "invited_users": 1, "phone": "+1 555",
        "portal_projects": 4, "total_users": 9,
        "outstanding": [{"amount": 120.5, "currency": "eur"}, {"amount": "120.5", "currency": "usd"},
                        {"amount": "lots"}, 3]
    }, {"portal_access": "ACTIVE"}, {"portal_access": 1, "primary_contact_id": null}],
      "total": "12", "stats": {"active_users": 5, "awaiting_client_action": "2", "expired_invites": 1.4,
                               "invited_users": 3, "organizations": 4}})");
    const ClientOrganizationPage page = PortalClientsApi::readOrganizationPage(reply.root());
    ASSERT_EQ(page.items.size(), 3);
    const ClientOrganization& o = page.items[0];
    EXPECT_EQ(o.id, "7");
    EXPECT_EQ(o.name, "Acme & Co");
    EXPECT_EQ(o.access, PortalAccess::invited);
    EXPECT_EQ(o.activeUsers, 3);
    // Counts are rounded to whole numbers, 2.5 to 3; a text holding a number is read as one, while
    // null and a text such as "x" give 0.
    EXPECT_EQ(o.awaitingApprovals, 3);
    EXPECT_EQ(o.awaitingChangeRequests, 0);
    // An empty email counts as no email, while a name that is missing altogether reads as an empty
    // text (items[1] below).
    EXPECT_EQ(o.contactEmail, std::nullopt);
    EXPECT_EQ(o.contactId, QStringLiteral("u1"));
    EXPECT_EQ(o.contactName, QStringLiteral("Ann & Bo"));
    EXPECT_EQ(o.deactivatedUsers, 0);
    // An amount may be a number or a text. One that cannot be read becomes 0 and its missing
    // currency the text null, so the entry stays in the list; the bare 3 is not an object and is
    // dropped.
    EXPECT_EQ(o.outstanding, (QList<OutstandingAmount>{{120.5, "eur"}, {120.5, "usd"}, {0, "null"}}));
    // The match is by exact case: "ACTIVE" falls back to none, as the number 1 does in items[2].
    EXPECT_EQ(page.items[1].access, PortalAccess::none);
    EXPECT_EQ(page.items[1].id, "null");
    EXPECT_EQ(page.items[1].name, "");
    EXPECT_EQ(page.items[2].access, PortalAccess::none);
    EXPECT_EQ(page.total, 12);
    EXPECT_EQ(page.stats, (ClientOrganizationStats{5, 2, 1, 3, 4}));

    const ClientOrganizationPage bare = PortalClientsApi::readOrganizationPage(Parsed(R"({"total": 3.6})").root());
    EXPECT_EQ(bare.stats, ClientOrganizationStats{});
    EXPECT_EQ(bare.total, 4);
}

TEST(PortalClientReader, UsersPickableProjectsAndWorkspace) {
    const ClientUserPage users = PortalClientsApi::readUserPage(Parsed(R"({"items": [{
        "id": "c1", "email": "a@b.test", "name": "Ann", "role": "admin", "status": "active", "invite_expired": true,
        "invite_not_sent": "true", "invited_at": "2026-01-02T10:00:00Z", "last_access_at": "yesterday",
        "organization_id": 3, "organization_name": "Acme", "job_title": "", "phone": "1",
        "projects": [{"id": 1, "name": "Site &amp; shop"}, {"id": 2}, "p3"]
    }, {"role": "Admin", "status": "invite_expired"}], "total": 2})").root());
    ASSERT_EQ(users.items.size(), 2);
    const ClientUser& u = users.items[0];
    EXPECT_EQ(u.role, ClientRole::admin);
    EXPECT_EQ(u.status, ClientUserStatus::active);
    EXPECT_TRUE(u.inviteExpired);
    EXPECT_FALSE(u.inviteNotSent) << "only the boolean true is a flag";
    EXPECT_EQ(u.invitedAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(u.lastAccessAt, std::nullopt);
    EXPECT_EQ(u.organizationId, "3");
    EXPECT_EQ(u.jobTitle, std::nullopt);
    // Project 2 has no name and is kept with an empty one; the bare text "p3" is dropped.
    EXPECT_EQ(u.projects, (QList<PortalRef>{{"1", "Site & shop"}, {"2", ""}}));
    // "Admin" does not match admin in lower case, and an unknown role falls back to viewer, so a
    // misspelt value does not show someone as an admin.
    EXPECT_EQ(users.items[1].role, ClientRole::viewer);
    // invite_expired is a filter value in list queries but not a status here, so the user reads as
    // invited; expiry has its own flag.
    EXPECT_EQ(users.items[1].status, ClientUserStatus::invited);
    EXPECT_EQ(users.items[1].email, "");

    const QList<PickableProject> projects = PortalClientsApi::readPickableProjects(Parsed(R"({"items": [
        {"id": 1, "name": "A", "organization_id": "o1", "portal_enabled": false},
        {"id": 2, "organization_id": null, "portal_enabled": true}, {"id": 3, "portal_enabled": 0}]})").root());
    // The first flag is off just for the boolean false: a 0 counts as on. The last one tells
    // whether the project has an organization, which both null and a missing key deny.
    EXPECT_EQ(projects, (QList<PickableProject>{{false, "1", "A", true}, {true, "2", "", false}, {true, "3", "", false}}));

    const ClientWorkspace workspace = PortalClientsApi::readWorkspace(Parsed(R"({
        "organization": {"id": "o1", "name": "Acme"}, "stats": {"awaiting_client_action": 2, "portal_projects": "3"},
        "needs_attention": [{"kind": "invite_expired", "flag": "asked_new_link", "label": "Ann", "detail": "x",
                             "target": {"type": "user", "id": 4}},
                            {"kind": "approval_awaiting", "flag": true}, {"kind": "whatever"}, {"kind": null}]})").root());
    EXPECT_EQ(workspace.organization.name, "Acme");
    EXPECT_EQ(workspace.awaitingClientAction, 2);
    EXPECT_EQ(workspace.portalProjects, 3);
    EXPECT_EQ(workspace.openChangeRequests, 0);
    ASSERT_EQ(workspace.attention.size(), 4);
    // The first value is true because the item's flag is the text asked_new_link; the boolean true
    // in the next item does not count. The numeric target id is turned into a text.
    EXPECT_EQ(workspace.attention[0], (ClientAttentionItem{true, QStringLiteral("x"), ClientAttentionKind::inviteExpired,
                                                           "Ann", "4", "user"}));
    EXPECT_EQ(workspace.attention[1].kind, ClientAttentionKind::approvalAwaiting);
    EXPECT_FALSE(workspace.attention[1].askedNewLink);
    // Without a target both parts read as the text null, so a caller cannot tell a missing target
    // by an empty text.
    EXPECT_EQ(workspace.attention[1].targetId, "null");
    EXPECT_EQ(workspace.attention[1].targetType, "null");
    // Unknown and null kinds become unreadMessage, so the item stays in the list.
    EXPECT_EQ(workspace.attention[2].kind, ClientAttentionKind::unreadMessage);
    EXPECT_EQ(workspace.attention[3].kind, ClientAttentionKind::unreadMessage);
}

TEST(PortalClientReader, StrictFieldsFailTheWholeRead) {
    const char* failing[] = {
        R"({"items": [{"id": 1, "primary_contact_id": 5}]})",
    };
    // The contact id must be a text or null. A number there throws for the whole page, although
    // the organization's own id may be a number.
    for (const char* json : failing) EXPECT_THROW(PortalClientsApi::readOrganizationPage(Parsed(json).root()), JsonError) << json;
    // The organization must be an object: missing, a list and null all fail, and so does a target
    // that is a text.
    for (const char* json : {R"({"stats": {}})", R"({"organization": [1]})", R"({"organization": null})",
                             R"({"organization": {}, "needs_attention": [{"target": "u1"}]})"}) {
        EXPECT_THROW(PortalClientsApi::readWorkspace(Parsed(json).root()), JsonError) << json;
    }
    // A null target is taken like a missing one, and an empty organization object is enough.
    EXPECT_NO_THROW(PortalClientsApi::readWorkspace(Parsed(R"({"organization": {}, "needs_attention": [{"target": null}]})").root()));
    EXPECT_THROW(PortalClientsApi::readNewClient(Parsed(R"({"invite": {"link": 1}})").root(), ""), JsonError);
}

TEST(PortalClientRequests, ListQueriesInOrder) {
    struct Case {
        ClientListQuery query;
        const char* filterKey;
        bool withOrganization;
        HttpQuery expected;
    };
    const Case cases[] = {
        {ClientListQuery{.descending = true, .organizationId = QStringLiteral("o1"), .search = QStringLiteral("  ")},
         "access", false, {{"page", "1"}, {"limit", "20"}}},
        {ClientListQuery{.descending = true, .filters = {"active", "invite_expired"}, .limit = 50,
                         .organizationId = QStringLiteral("o1"), .page = 2, .roles = {"admin", "viewer"},
                         .search = QStringLiteral(" ann "), .sort = QStringLiteral("name")},
         "status", true,
         {{"page", "2"}, {"limit", "50"}, {"search", "ann"}, {"sort", "name"}, {"order", "desc"},
          {"status", "active,invite_expired"}, {"role", "admin,viewer"}, {"organization_id", "o1"}}},
        {ClientListQuery{.filters = {"none"}, .sort = QStringLiteral("name")}, "access", false,
         {{"page", "1"}, {"limit", "20"}, {"sort", "name"}, {"order", "asc"}, {"access", "none"}}},
    };
    // `descending` shows up as `order` just when a sort is set, so the first case sends neither.
    // Its blank search is dropped after trimming, and its organization id because the list was
    // asked without one. The third case shows that a sort without descending gives asc.
    for (const Case& c : cases) {
        EXPECT_EQ(PortalClientsApi::listQuery(c.query, c.filterKey, c.withOrganization), c.expected);
    }
}

TEST(PortalClientRequests, AddClientBodies) {
    NewClientInput existing{.email = QStringLiteral(" a@b.test "), .firstName = QStringLiteral(" Ann "),
                            .jobTitle = QStringLiteral("  "), .lastName = QStringLiteral(""),
                            .organizationId = QStringLiteral("o1"), .organizationName = QStringLiteral("Ignored"),
                            .phone = QStringLiteral(" "), .projectIds = {"p1"}, .role = ClientRole::viewer,
                            .sendInvitation = false};
    // An organization id selects the existing_organization method, and the name given beside it is
    // not sent. Texts are trimmed, and those that end up blank (last name, phone, job title) lose
    // their key. The comparison is on bytes, so the order of keys counts too.
    EXPECT_EQ(PortalClientsApi::addClientBody(existing).toStdString(),
              R"({"method":"existing_organization","organization_id":"o1","first_name":"Ann","email":"a@b.test",)"
              R"("role":"viewer","project_ids":["p1"],"send_invitation":false})");
    NewClientInput fresh{.email = QStringLiteral("a@b.test"), .firstName = QStringLiteral("Ann"),
                         .jobTitle = QStringLiteral(" CTO "), .lastName = QStringLiteral(" Lee "),
                         .organizationName = QStringLiteral(" Acme "), .phone = QStringLiteral(" 555 "),
                         .role = ClientRole::admin};
    // The role set above does not appear: the body for a new organization carries none. An empty
    // project list is still sent as [], and the invitation is requested by default.
    EXPECT_EQ(PortalClientsApi::addClientBody(fresh).toStdString(),
              R"({"method":"new_organization","organization_name":"Acme","first_name":"Ann","last_name":"Lee",)"
              R"("email":"a@b.test","phone":"555","job_title":"CTO","project_ids":[],"send_invitation":true})");
    // A blank name is treated like a missing one; without either an id or a name there is no
    // organization to send, and building the body throws.
    fresh.organizationName = QStringLiteral("   ");
    EXPECT_THROW(PortalClientsApi::addClientBody(fresh), std::invalid_argument);
    fresh.organizationName.reset();
    EXPECT_THROW(PortalClientsApi::addClientBody(fresh), std::invalid_argument);
}

class PortalClientCalls : public test::PortalCalls {};

TEST_F(PortalClientCalls, ReadsThroughTheirValues) {
    answer("GET", kV2 + "organizations", R"({"items": [{"id": "o1", "name": "Acme"}], "total": 1})");
    const ClientOrganizationPage page = test::waitFor(container->future(portalOrganizationsProvider(ClientListQuery::picker())));
    EXPECT_EQ(page.items.size(), 1);
    EXPECT_EQ(sent("GET", kV2 + "organizations").query, HttpQuery({{"page", "1"}, {"limit", "100"}}));

    answer("GET", kV2 + "client-users", R"({"items": [{"id": "c1"}], "total": 1})");
    test::waitFor(container->future(portalClientUsersProvider(ClientListQuery{.organizationId = QStringLiteral("o1")})));
    EXPECT_EQ(sent("GET", kV2 + "client-users").query, HttpQuery({{"page", "1"}, {"limit", "20"}, {"organization_id", "o1"}}));

    answer("GET", kV2 + "projects", R"({"items": [{"id": "p1", "organization_id": null}]})");
    // No organization is itself a filter, sent as the word none, and not a missing key. The search
    // of one space is dropped.
    const QList<PickableProject> none = test::waitFor(container->future(portalPickableProjectsProvider({std::nullopt, " "})));
    EXPECT_EQ(none, (QList<PickableProject>{{true, "p1", "", false}}));
    EXPECT_EQ(sent("GET", kV2 + "projects").query, HttpQuery({{"organization_id", "none"}, {"limit", "100"}}));
    test::waitFor(container->future(portalPickableProjectsProvider({QStringLiteral("o1"), " web "})));
    EXPECT_EQ(sent("GET", kV2 + "projects").query,
              HttpQuery({{"organization_id", "o1"}, {"limit", "100"}, {"search", "web"}}));

    // The id is percent-encoded as one path segment. With a bare slash o/1 would turn into two
    // segments and miss this route.
    answer("GET", kV2 + "organizations/o%2F1/overview", R"({"organization": {"id": "o/1"}})");
    EXPECT_EQ(test::waitFor(container->future(portalClientWorkspaceProvider(QStringLiteral("o/1")))).organization.id, "o/1");
    answer("GET", kV2 + "audit", R"({"items": [{"id": 1, "actor": "Ann", "event": "Signed in", "at": "2026-01-02"}]})");
    const auto activity = test::waitFor(container->future(portalClientActivityProvider(QStringLiteral("o1"))));
    ASSERT_EQ(activity.size(), 1);
    EXPECT_EQ(activity[0].actor, "Ann");
    // The client's activity comes from the audit route, with a limit of 6 and no page.
    EXPECT_EQ(sent("GET", kV2 + "audit").query, HttpQuery({{"organization_id", "o1"}, {"limit", "6"}}));

    answer("GET", kV2 + "organizations/o2/overview", R"({"stats": {}})");
    // The read error passes through the provider's future instead of turning into an empty
    // workspace.
    EXPECT_THROW(test::waitFor(container->future(portalClientWorkspaceProvider(QStringLiteral("o2")))), JsonError);
}

TEST_F(PortalClientCalls, WritesSendTheirBodies) {
    const auto api = container->read(portalClientsApiProvider);
    answer("POST", kV2 + "add-client", R"({"user": {"name": "Ann"}, "invite": {"requested": true, "email_sent": false,
                                            "link": "https://x.test/l"}, "portals_switched_on": 1})");
    const NewClientResult added = test::waitFor(api->addClient({.email = QStringLiteral(" a@b.test "),
                                                               .firstName = QStringLiteral("Ann"),
                                                               .organizationName = QStringLiteral("Acme")}));
    // The reply names no email, so the result carries the one from the input, trimmed.
    EXPECT_EQ(added, (NewClientResult{false, true, QStringLiteral("https://x.test/l"), 1, "a@b.test", "Ann"}));
    // Neither an organization id nor a name is given, so the body cannot be built and the call
    // fails before it reaches the transport.
    EXPECT_THROW(test::waitFor(api->addClient({.firstName = QStringLiteral("Ann")})), std::invalid_argument);
    EXPECT_EQ(transport->requestsTo("POST", kV2 + "add-client").size(), 1) << "nothing is sent without a name";

    const QString user = kV2 + "client-users/c%2F1";
    answer("POST", user + "/resend", R"({"email": "a@b.test", "emailSent": true, "link": null})");
    EXPECT_EQ(test::waitFor(api->resendInvitation("c/1")), (InvitationResend{"a@b.test", true, std::nullopt}));
    EXPECT_EQ(bodyOf("POST", user + "/resend"), R"({"delivery":"email"})");
    // A second answer for the same route replaces the first. Both calls post to this path and
    // differ by `delivery`; the email missing from this reply reads as an empty text.
    answer("POST", user + "/resend", R"({"link": "https://x.test/s"})");
    EXPECT_EQ(test::waitFor(api->createLink("c/1")), (ClientSignInLink{"", QStringLiteral("https://x.test/s")}));
    EXPECT_EQ(bodyOf("POST", user + "/resend"), R"({"delivery":"link"})");

    answer("PUT", user);
    test::waitFor(api->updateUser("c/1", " Ann ", " a@b.test ", "  ", " CTO ", ClientRole::member));
    // A blank phone is sent as an explicit null, unlike in addClientBody, where the key is left
    // out.
    EXPECT_EQ(bodyOf("PUT", user), R"({"name":"Ann","email":"a@b.test","phone":null,"job_title":"CTO","role":"member"})");
    test::waitFor(api->updateUser("c/1", "Ann", "a@b.test", "1", "", ClientRole::admin, true));
    // confirm_last_admin appears when it is true; the call above left it out and sent no key.
    EXPECT_EQ(bodyOf("PUT", user),
              R"({"name":"Ann","email":"a@b.test","phone":"1","job_title":null,"role":"admin","confirm_last_admin":true})");

    answer("PUT", user + "/projects");
    test::waitFor(api->assignProjects("c/1", {"p1", "p2"}));
    EXPECT_EQ(bodyOf("PUT", user + "/projects"), R"({"project_ids":["p1","p2"]})");
    answer("DELETE", user);
    test::waitFor(api->removeUser("c/1", false));
    // One argument sets both confirmations, and both keys are sent even when false.
    EXPECT_EQ(bodyOf("DELETE", user), R"({"confirm_last_admin":false,"confirm_pending_approvals":false})");
    answer("POST", user + "/deactivate");
    test::waitFor(api->deactivateUser("c/1", true));
    EXPECT_EQ(bodyOf("POST", user + "/deactivate"), R"({"confirm_last_admin":true,"confirm_pending_approvals":true})");
    answer("POST", user + "/reactivate");
    test::waitFor(api->reactivateUser("c/1"));
    // The request has an empty object as its body; bodyOf gives a different text when there is no
    // body.
    EXPECT_EQ(bodyOf("POST", user + "/reactivate"), "{}");
}

TEST_F(PortalClientCalls, BothRefusalShapesCarryTheirCode) {
    const auto api = container->read(portalClientsApiProvider);
    const QString user = kV2 + "client-users/c1";
    transport->on("DELETE", user, test::FakeReply::json(200, R"({"done": false, "message": "Last admin",
                                                                 "body": {"error_code": "LAST_CLIENT_ADMIN"}})"));
    // The first refusal has status 200 with done false and the code inside body as error_code;
    // this one has status 409 and the code at the top level as errorCode.
    transport->on("POST", user + "/deactivate",
                  test::FakeReply::json(409, R"({"message": "Approvals wait", "errorCode": "PENDING_APPROVALS"})"));
    // Tells three outcomes apart: a refusal's code, nullopt for a refusal without one, and the
    // marker text for a call that succeeded. Another kind of exception passes through and fails
    // the test.
    const auto codeOf = [](QCoro::Task<> task) -> std::optional<QString> {
        try {
            test::waitFor(std::move(task));
        } catch (const RequestException& e) {
            return e.code();
        }
        return QStringLiteral("<no refusal>");
    };
    EXPECT_EQ(codeOf(api->removeUser("c1", false)), QStringLiteral("LAST_CLIENT_ADMIN"));
    EXPECT_EQ(codeOf(api->deactivateUser("c1", false)), QStringLiteral("PENDING_APPROVALS"));
}

TEST(PortalProjectReader, FieldsProgressAndTheNextMilestone) {
    const PortalProjectPage page = PortalProjectsApi::readPage(Parsed(R"({"items": [
        {"id": 4, "name": "Site &amp; shop", "color": "#ff0000", "organization_id": "o1", "organization_name": "A &amp; B",
         "phase": "Design", "portal_enabled": true, "progress": 140, "status": "on_hold", "active_client_users": "2",
         "next_milestone": {"name": "Beta &amp; more", "target_date": "2026-02-01T00:00:00Z"}},
        {"progress": -3, "status": "onHold", "organization_name": "", "next_milestone": {"target_date": "soon"}},
        {"progress": "57.6", "status": "ON_HOLD", "next_milestone": "Beta"},
        {"progress": 57.6, "status": 2, "next_milestone": {"name": null, "target_date": null}}],
      "total": "4", "stats": {"awaiting_client_approval": 1, "delayed_milestones": "2", "open_change_requests": 3,
                              "portal_enabled": 4, "total": 5}})").root());
    ASSERT_EQ(page.items.size(), 4);
    const PortalProject& p = page.items[0];
    EXPECT_EQ(p.id, "4");
    EXPECT_EQ(p.name, "Site & shop");
    EXPECT_EQ(p.color, QStringLiteral("#ff0000"));
    EXPECT_EQ(p.organizationName, QStringLiteral("A & B"));
    EXPECT_EQ(p.phase, QStringLiteral("Design"));
    EXPECT_TRUE(p.portalEnabled);
    EXPECT_EQ(p.activeClientUsers, 2);
    EXPECT_EQ(p.status, ClientProjectStatus::onHold);
    EXPECT_EQ(p.nextMilestone, (UpcomingMilestone{QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC), "Beta & more"}));
    // Progress is clamped to 0..100 and rounded: 140 gives 100, -3 gives 0, 57.6 gives 58. Unlike
    // the counts, a number sent as a text is not read and gives 0.
    const int progress[] = {100, 0, 0, 58};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page.items[i].progress, progress[i]) << i;
    // Just the exact on_hold matches; onHold, ON_HOLD and the number 2 fall back to onTrack.
    EXPECT_EQ(page.items[1].status, ClientProjectStatus::onTrack);
    // An empty name is kept here as a present, empty text and differs from the missing key in
    // items[2].
    EXPECT_EQ(page.items[1].organizationName, QString());
    EXPECT_EQ(page.items[1].nextMilestone, (UpcomingMilestone{std::nullopt, ""})) << "a milestone without a name has none";
    EXPECT_EQ(page.items[2].status, ClientProjectStatus::onTrack);
    // next_milestone must be an object: the text "Beta" gives no milestone, while an object with
    // null fields gives an empty one.
    EXPECT_EQ(page.items[2].nextMilestone, std::nullopt);
    EXPECT_EQ(page.items[2].organizationName, std::nullopt);
    EXPECT_EQ(page.items[2].id, "null");
    EXPECT_EQ(page.items[3].nextMilestone, (UpcomingMilestone{std::nullopt, ""}));
    EXPECT_EQ(page.total, 4);
    EXPECT_EQ(page.stats, (PortalProjectStats{1, 2, 3, 4, 5}));

    // These fields must be texts; a wrong type throws for the page, although the id above was read
    // from a number.
    for (const char* json : {R"({"items": [{"color": 1}]})", R"({"items": [{"organization_id": 3}]})",
                             R"({"items": [{"phase": ["Design"]}]})"}) {
        EXPECT_THROW(PortalProjectsApi::readPage(Parsed(json).root()), JsonError) << json;
    }
}

TEST(PortalProjectRequests, ListQueryAndOverviewBodies) {
    // Descending without a sort sends no order. The client value none goes out like an id and can
    // stand beside real ones, as in the next query.
    EXPECT_EQ(PortalProjectsApi::listQuery(PortalProjectQuery{.clients = {"none"}, .descending = true}),
              HttpQuery({{"page", "1"}, {"limit", "20"}, {"organization_id", "none"}}));
    EXPECT_EQ(PortalProjectsApi::listQuery(PortalProjectQuery{
                  .clients = {"o1", "none"}, .descending = true, .limit = 50, .page = 3, .phases = {"UAT", "Design"},
                  .portal = QStringLiteral("off"), .search = QStringLiteral(" site "), .sort = QStringLiteral("name"),
                  .statuses = {"on_track", "at_risk"}}),
              HttpQuery({{"page", "3"}, {"limit", "50"}, {"search", "site"}, {"sort", "name"}, {"order", "desc"},
                         {"organization_id", "o1,none"}, {"status", "on_track,at_risk"}, {"phase", "UAT,Design"},
                         {"portal", "off"}}));
    struct Case {
        std::optional<ClientProjectStatus> status;
        std::optional<QString> phase;
        bool clearPhase;
        const char* body;
    };
    const Case cases[] = {
        {ClientProjectStatus::atRisk, std::nullopt, false, R"({"status":"at_risk"})"},
        {std::nullopt, QStringLiteral("UAT"), false, R"({"phase":"UAT"})"},
        {std::nullopt, std::nullopt, true, R"({"phase":null})"},
        {ClientProjectStatus::completed, QStringLiteral("UAT"), true, R"({"status":"completed","phase":null})"},
        {std::nullopt, std::nullopt, false, "{}"},
    };
    // clearPhase wins over a phase given with it, and is sent as an explicit null. A value that is
    // not given leaves its key out, so no change and clearing give different bodies.
    for (const Case& c : cases) EXPECT_EQ(PortalProjectsApi::overviewBody(c.status, c.phase, c.clearPhase).toStdString(), c.body);
}

class PortalProjectCalls : public test::PortalCalls {};

TEST_F(PortalProjectCalls, ReadsAndWrites) {
    const QString projects = kV2 + "projects";
    answer("GET", projects, R"({"items": [{"id": "p1", "name": "Site"}], "total": 1})");
    EXPECT_EQ(test::waitFor(container->future(portalProjectsProvider(PortalProjectQuery::picker()))).items.size(), 1);
    // This picker asks for projects with the portal on, unlike the organization picker, which
    // sends no filter.
    EXPECT_EQ(sent("GET", projects).query, HttpQuery({{"page", "1"}, {"limit", "100"}, {"portal", "on"}}));
    // A single project is the body itself, not wrapped in items; the space in its id is encoded as
    // %20.
    answer("GET", projects + "/p%201", R"({"id": "p 1", "progress": 40})");
    EXPECT_EQ(test::waitFor(container->future(portalProjectProvider(QStringLiteral("p 1")))).progress, 40);

    const auto api = container->read(portalProjectsApiProvider);
    answer("PUT", projects + "/p1/portal");
    test::waitFor(api->setPortal("p1", false));
    EXPECT_EQ(bodyOf("PUT", projects + "/p1/portal"), R"({"enabled":false})");
    answer("PUT", projects + "/p1/overview");
    test::waitFor(api->saveOverview("p1", std::nullopt, std::nullopt, true));
    EXPECT_EQ(bodyOf("PUT", projects + "/p1/overview"), R"({"phase":null})");
    // This replaces the reply set above. The HTTP status stays 200, so the failure is taken from
    // done being false.
    transport->on("PUT", projects + "/p1/overview", test::FakeReply::json(200, R"({"done": false, "message": "No"})"));
    EXPECT_THROW(test::waitFor(api->saveOverview("p1", ClientProjectStatus::atRisk, std::nullopt)), RequestException);
}

}  // namespace
}  // namespace tallowen
