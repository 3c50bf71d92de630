// Client organizations, client users and portal projects against the stand-in: the seeded lists with their
// totals, adding a client with an invitation that could not be mailed, resends, the confirmed removal and
// deactivation round trips, and a project's portal, status and phase.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/portal/application/portal_clients.h"
#include "tests/support/async_wait.h"
#include "tests/features/portal/portal_standin_fixture.h"

namespace tallowen {
namespace {

// Runs the client, user and project calls of the portal and checks what they did by reading the
// data again through a second call. The two accessors take the API objects from the container set
// up by the base fixture, and test::waitFor turns a coroutine into a plain value or exception. The
// helpers find an organization or its users by reading the lists afresh, so they show the state at
// the moment of the call. Steps within a test build on earlier ones: a user is promoted,
// deactivated, reactivated and then removed, so their order matters.
class PortalClientsStandinTest : public test::PortalStandinTest {
protected:
    std::shared_ptr<PortalClientsApi> clients() { return container->read(portalClientsApiProvider); }
    std::shared_ptr<PortalProjectsApi> projects() { return container->read(portalProjectsApiProvider); }
    // Matches the name exactly, so spaces or another case count as a difference. Without a match
    // it records a failure and returns a default-constructed organization; the test runs on, and
    // later failures may just follow from this one.
    ClientOrganization organizationNamed(const QString& name) {
        for (const ClientOrganization& o : test::waitFor(clients()->organizations(ClientListQuery::picker())).items)
            if (o.name == name) return o;
        ADD_FAILURE() << "no organization " << name.toStdString();
        return {};
    }
    // Reads a single page of at most 50 users. An organization with more would need paging here,
    // as the tests look people up by walking this list.
    QList<ClientUser> usersOf(const QString& organizationId) {
        return test::waitFor(clients()->users(ClientListQuery{.limit = 50, .organizationId = organizationId})).items;
    }
    // The code of the refusal `task` ends with; none when it succeeds.
    static std::optional<QString> refusalOf(QCoro::Task<> task) {
        try {
            // A QCoro task can be moved but not copied, hence the move. Exceptions other than
            // RequestException pass through and fail the test.
            test::waitFor(std::move(task));
        } catch (const RequestException& e) {
            // A refusal without a code gets a text of its own, so it can't be confused with the
            // nullopt that stands for success.
            return e.code().value_or(QStringLiteral("<no code>"));
        }
        return std::nullopt;
    }
};

TEST_F(PortalClientsStandinTest, TheSeededOrganizationsUsersAndProjects) {
    const ClientOrganizationPage page = test::waitFor(clients()->organizations(ClientListQuery::picker()));
    EXPECT_EQ(page.total, 4);
    EXPECT_EQ(page.stats.organizations, 4);
    EXPECT_GE(page.stats.expiredInvites, 1);
    const ClientOrganization northwind = organizationNamed(QStringLiteral("Northwind Traders"));
    EXPECT_EQ(northwind.access, PortalAccess::active);
    EXPECT_EQ(northwind.contactName, QStringLiteral("Maya Lind"));
    EXPECT_FALSE(northwind.outstanding.isEmpty());

    const ClientOrganizationPage none = test::waitFor(clients()->organizations(ClientListQuery{.filters = {"none"}}));
    EXPECT_EQ(none.total, 0) << "every seeded organization has users";

    const ClientUserPage expired = test::waitFor(clients()->users(ClientListQuery{.filters = {"invite_expired"}}));
    // Stops the test unless there is exactly one, as the next lines read items[0].
    ASSERT_EQ(expired.total, 1);
    EXPECT_TRUE(expired.items[0].inviteExpired);
    EXPECT_EQ(expired.items[0].status, ClientUserStatus::invited);

    const ClientWorkspace workspace = test::waitFor(clients()->workspace(northwind.id));
    // Compares the whole value, so the list and the workspace must give the same figures for an
    // organization, not just the same id.
    EXPECT_EQ(workspace.organization, northwind);
    EXPECT_FALSE(workspace.attention.isEmpty());
    EXPECT_EQ(workspace.attention[0].kind, ClientAttentionKind::inviteExpired);
    EXPECT_EQ(workspace.attention[0].targetType, "user");
    EXPECT_FALSE(test::waitFor(clients()->recentActivity(northwind.id)).isEmpty());

    const PortalProjectPage all = test::waitFor(projects()->list(PortalProjectQuery{.limit = 100}));
    EXPECT_GT(all.total, 4);
    const PortalProjectPage on = test::waitFor(projects()->list(PortalProjectQuery::picker()));
    // The unfiltered page counts the enabled portals in its stats, and the picker query has to
    // return that same number.
    EXPECT_EQ(on.total, all.stats.portalEnabled);
    for (const PortalProject& p : on.items) EXPECT_TRUE(p.portalEnabled) << p.name.toStdString();
    const PortalProjectPage clientless = test::waitFor(projects()->list(PortalProjectQuery{.clients = {"none"}, .limit = 100}));
    for (const PortalProject& p : clientless.items) EXPECT_EQ(p.organizationId, std::nullopt) << p.name.toStdString();
    // Totals are compared, so the page limits don't matter. With 3 clientless projects out of 7,
    // the picker would have to give 4; one project counted in neither list would make the sum fall
    // short.
    EXPECT_EQ(clientless.total + on.total, all.total) << "the shared projects are exactly those with the portal on";

    const QList<PickableProject> forNone = test::waitFor(clients()->pickableProjects(std::nullopt, QString()));
    ASSERT_FALSE(forNone.isEmpty());
    for (const PickableProject& p : forNone) EXPECT_TRUE(p.hasNoClient);
    const QList<PickableProject> forNorthwind = test::waitFor(clients()->pickableProjects(northwind.id, QString()));
    // The seeded count itself is left open. Naming a client must add exactly one project to those
    // offered when there is none.
    EXPECT_EQ(forNorthwind.size(), forNone.size() + 1);
}

TEST_F(PortalClientsStandinTest, AddingAClientAndSendingItsInvitationAgain) {
    // The spaces around the address and the organization name are deliberate input: the result
    // gives the address without them, and the exact lookup below finds "Fjord Labs". No
    // organization id and no role are given, which creates the organization and makes Kai its
    // admin.
    const NewClientResult added = test::waitFor(clients()->addClient(
        {.email = QStringLiteral(" kai@fjord.invalid "), .firstName = QStringLiteral("Kai"),
         .organizationName = QStringLiteral(" Fjord Labs "), .sendInvitation = true}));
    EXPECT_TRUE(added.inviteRequested);
    EXPECT_FALSE(added.emailSent);
    // The mail did not go out, so the link is what is left to pass on by hand.
    ASSERT_TRUE(added.link);
    EXPECT_EQ(added.userEmail, "kai@fjord.invalid");
    const ClientOrganization fjord = organizationNamed(QStringLiteral("Fjord Labs"));
    const QList<ClientUser> people = usersOf(fjord.id);
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people[0].role, ClientRole::admin);
    EXPECT_TRUE(people[0].inviteNotSent);

    const InvitationResend notSent = test::waitFor(clients()->resendInvitation(people[0].id));
    EXPECT_FALSE(notSent.emailSent);
    EXPECT_TRUE(notSent.link);
    const ClientOrganization northwind = organizationNamed(QStringLiteral("Northwind Traders"));
    // An organization id in place of a name puts the user into the existing client, here with an
    // explicit role.
    const NewClientResult member = test::waitFor(clients()->addClient(
        {.email = QStringLiteral("lee@northwind.test"), .firstName = QStringLiteral("Lee"),
         .organizationId = northwind.id, .role = ClientRole::viewer, .sendInvitation = false}));
    EXPECT_FALSE(member.inviteRequested);
    // The user's id is needed for the resend and is looked up by address in the client's list.
    ClientUser lee;
    for (const ClientUser& u : usersOf(northwind.id))
        if (u.email == "lee@northwind.test") lee = u;
    EXPECT_EQ(lee.role, ClientRole::viewer);
    // Lee was added without an invitation, so this resend is the first one, and for this address
    // the mail goes out.
    const InvitationResend sent = test::waitFor(clients()->resendInvitation(lee.id));
    EXPECT_TRUE(sent.emailSent);
    EXPECT_EQ(sent.email, "lee@northwind.test");
    EXPECT_TRUE(test::waitFor(clients()->createLink(lee.id)).link);

    // Not sent and no link: the deactivated user of Juniper Dental.
    const ClientUserPage deactivated = test::waitFor(clients()->users(ClientListQuery{.filters = {"deactivated"}}));
    ASSERT_EQ(deactivated.total, 1);
    // The whole result is compared: address, not sent, no link. Kai's unsent invitation differed
    // by having a link.
    EXPECT_EQ(test::waitFor(clients()->resendInvitation(deactivated.items[0].id)),
              (InvitationResend{deactivated.items[0].email, false, std::nullopt}));
}

TEST_F(PortalClientsStandinTest, RemovalAndDeactivationAskToBeConfirmed) {
    const ClientOrganization northwind = organizationNamed(QStringLiteral("Northwind Traders"));
    ClientUser maya;
    for (const ClientUser& u : usersOf(northwind.id))
        if (u.name == "Maya Lind") maya = u;
    // Everything below relies on her being an admin at the start.
    ASSERT_EQ(maya.role, ClientRole::admin);

    // The last admin: refused in the envelope, also when her role would change.
    EXPECT_EQ(refusalOf(clients()->deactivateUser(maya.id, false)), QStringLiteral("LAST_CLIENT_ADMIN"));
    EXPECT_EQ(refusalOf(clients()->updateUser(maya.id, maya.name, maya.email, "", "", ClientRole::member)),
              QStringLiteral("LAST_CLIENT_ADMIN"));
    // contains compares whole users, so a changed role or status would show up here too.
    EXPECT_TRUE(usersOf(northwind.id).contains(maya)) << "nothing changes before the confirmation";

    // With a second admin her waiting approvals stand in the way: refused with a 409 of its own.
    for (const ClientUser& u : usersOf(northwind.id))
        if (u.name == "Tom Reyes") test::waitFor(clients()->updateUser(u.id, u.name, u.email, "", "", ClientRole::admin));
    EXPECT_EQ(refusalOf(clients()->removeUser(maya.id, false)), QStringLiteral("PENDING_APPROVALS"));

    // Confirmed, the call succeeds even though her approvals are still waiting.
    EXPECT_EQ(refusalOf(clients()->deactivateUser(maya.id, true)), std::nullopt);
    for (const ClientUser& u : usersOf(northwind.id))
        if (u.id == maya.id) EXPECT_EQ(u.status, ClientUserStatus::deactivated);
    // Takes her out of the deactivated state, so that the removal below starts from a reactivated
    // user.
    test::waitFor(clients()->reactivateUser(maya.id));
    EXPECT_EQ(refusalOf(clients()->removeUser(maya.id, true)), std::nullopt);
    // A removed user is gone from the list, whereas deactivation is expressed as a status.
    for (const ClientUser& u : usersOf(northwind.id)) EXPECT_NE(u.id, maya.id);
}

TEST_F(PortalClientsStandinTest, APortalSwitchStatusAndPhase) {
    const PortalProjectPage page = test::waitFor(projects()->list(PortalProjectQuery::picker()));
    ASSERT_FALSE(page.items.isEmpty());
    // Takes whichever project comes first. The picker query returns projects with the portal on,
    // which gives switching it off below something to change.
    const QString id = page.items[0].id;
    test::waitFor(projects()->saveOverview(id, ClientProjectStatus::atRisk, QStringLiteral("UAT")));
    PortalProject project = test::waitFor(projects()->get(id));
    EXPECT_EQ(project.status, ClientProjectStatus::atRisk);
    EXPECT_EQ(project.phase, QStringLiteral("UAT"));
    // With no phase given and the last argument true, the "UAT" saved above is emptied.
    test::waitFor(projects()->saveOverview(id, std::nullopt, std::nullopt, true));
    EXPECT_EQ(test::waitFor(projects()->get(id)).phase, std::nullopt);
    test::waitFor(projects()->setPortal(id, false));
    // The project can still be read by its id once its portal is off.
    EXPECT_FALSE(test::waitFor(projects()->get(id)).portalEnabled);
    // "UAT" was accepted as a phase above; "Party" is refused, and the refusal reaches the caller
    // as an exception.
    EXPECT_THROW(test::waitFor(projects()->saveOverview(id, std::nullopt, QStringLiteral("Party"))), RequestException);
}

}  // namespace
}  // namespace tallowen
