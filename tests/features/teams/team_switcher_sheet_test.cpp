// The team switcher over a scripted service: the invitations block only with pending invitations, one row
// per team, the invite button only for owners and administrators, and a switch that activates the team,
// reads the user again and lets the old team's loaded values go.
#include "features/teams/presentation/team_switcher_sheet.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "core/json/json_reader.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_sheet.h"
#include "features/teams/presentation/invite_row.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen::test {
namespace {

// A loaded value of the active team: counts its builds.
int switcherBoundBuilds = 0;
// Each build returns the next count, so a second build shows that the value was dropped and loaded
// again. The counter is a global that outlives a test, hence the reset in SetUp.
const FutureProvider<int> switcherBoundProvider([](Ref)
                                                    -> QCoro::Task<int> { co_return ++switcherBoundBuilds; },
                                                ProviderOptions{true, "switcherBoundProvider"});

// The scripted replies capture the fixture and look at active and withInvite on each request. A
// test can therefore change the service's state by setting a member, without registering the route
// again, and the sheet sees the change once it asks again.
class TeamSwitcherTest : public TeamsFixture {
protected:
    void SetUp() override {
        switcherBoundBuilds = 0;
        transport->on("GET", "/api/v1/teams", [this](const HttpRequest&) {
            const QByteArray one = active == "t1" ? "true" : "false";
            const QByteArray two = active == "t2" ? "true" : "false";
            return FakeReply::json(
                200, R"({"done": true, "body": [{"id": "t1", "name": "Demo Team", "owner": true,
                "active": )" +
                         one + R"(}, {"id": "t2", "name": "Research Guild", "owns_by": "Carla", "active": )" +
                         two + "}]}");
        });
        transport->on("GET", "/api/v1/teams/invites", [this](const HttpRequest&) {
            return FakeReply::json(200, withInvite ? R"({"done": true, "body": [{"id": "i1", "team_id": "t3",
                "team_member_id": "tm3", "team_name": "Orbit Labs"}]})"
                                                   : R"({"done": true, "body": []})");
        });
        // The reply carries no team, so the new state reaches the client through the later reads
        // of the team list and the user, which both follow active.
        transport->on("PUT", "/api/v1/teams/activate", [this](const HttpRequest& request) {
            active = JsonDocument::parse(*request.body).root()["id"].toString();
            return FakeReply::json(200, R"({"done": true, "body": null})");
        });
        transport->on("GET", "/secure/verify",
                      [this](const HttpRequest&) { return FakeReply::json(200, verifyReply(active)); });
        // Listening triggers the first build. Keeping the subscription in a member holds the
        // provider in use for the whole test, so that a reset leads to a rebuild the counter can
        // show.
        bound = container->listen(switcherBoundProvider, [](const auto*, const auto&) {});
        settleUntil([&] { return container->read(authControllerProvider).hasData(); });
    }
    // The layout gives the sheet to the window, which owns it from then on; the sheet pointer is
    // valid only while the window lives. The team rows arrive asynchronously, so tests may index
    // them only after this wait.
    void open() {
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        auto* column = new QVBoxLayout(window.get());
        sheet = new TeamSwitcherSheet(*container);
        column->addWidget(sheet);
        window->resize(480, 700);
        window->show();
        settleUntil([&] { return sheet->teamRows().size() == 2; });
        settle();
    }
    // The sheet works on the container, so it is destroyed while the fixture is still whole, and
    // the events left over are then run before the members go.
    void TearDown() override {
        window.reset();
        settle(5);
    }
    int inviteRows() const { return int(sheet->invitationsBlock()->findChildren<InviteRow*>().size()); }

    QString active = QStringLiteral("t1");
    bool withInvite = false;
    Subscription bound;
    std::unique_ptr<QWidget> window;
    TeamSwitcherSheet* sheet = nullptr;
};

TEST_F(TeamSwitcherTest, WithoutInvitationsOnlyTheTeamsShow) {
    open();
    // isVisibleTo() asks about the block's own state relative to the sheet, so the answer does not
    // depend on the window really being on screen.
    EXPECT_FALSE(sheet->invitationsBlock()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->countLabel()->text(), QStringLiteral("2 teams"));
    EXPECT_TRUE(static_cast<TlOptionRow*>(sheet->teamRows().at(0))->isSelected());
    EXPECT_FALSE(sheet->inviteButton()->isVisibleTo(sheet));  // the user is neither owner nor administrator

    // Requests made while opening are dropped, and events are run after the click, so a count of 0
    // means the click itself sent nothing.
    transport->clearRequests();
    QTest::mouseClick(sheet->teamRows().at(0), Qt::LeftButton);  // the active team: nothing
    settle();
    EXPECT_EQ(transport->count("PUT", "/api/v1/teams/activate"), 0);
}

TEST_F(TeamSwitcherTest, InvitationsAndTheInviteButtonShowForAnOwnerWithInvitations) {
    withInvite = true;
    *authUser =
        AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada", .teamId = "t1", .owner = true});
    // SetUp has already loaded the ordinary user, so the controller must read again for the owner
    // to count. This comes before open(), so the sheet starts with the owner.
    container->invalidate(authControllerProvider);
    settleUntil([&] { return container->read(authControllerProvider).hasData(); });
    open();
    // open() waits for the team rows alone; the invitation may arrive later.
    settleUntil([&] { return inviteRows() == 1; });
    EXPECT_TRUE(sheet->invitationsBlock()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->inviteButton()->isVisibleTo(sheet));
}

TEST_F(TeamSwitcherTest, SwitchingActivatesReadsTheUserAndResetsTeamData) {
    open();
    // The baseline is asserted because the wait for a count of 2 means one rebuild only when it
    // starts from 1.
    ASSERT_EQ(switcherBoundBuilds, 1);
    transport->clearRequests();
    QTest::mouseClick(sheet->teamRows().at(1), Qt::LeftButton);
    settleUntil([&] { return container->read(activeTeamIdProvider) == QStringLiteral("t2"); });
    settleUntil([&] { return switcherBoundBuilds == 2; });
    EXPECT_EQ(*transport->requestsTo("PUT", "/api/v1/teams/activate").last().body, R"({"id":"t2"})");
    // The read of the user made in SetUp was cleared above, so this one belongs to the switch.
    EXPECT_EQ(transport->count("GET", "/secure/verify"), 1);
    // The list is read again after the switch and its rows may be replaced meanwhile, so the size
    // is checked before row 1 is touched.
    settleUntil([&] {
        return sheet->teamRows().size() == 2 &&
               static_cast<TlOptionRow*>(sheet->teamRows().at(1))->isSelected();
    });
}

}  // namespace
}  // namespace tallowen::test
