// The first-run setup screen over the real sign-in controller and a scripted service: the organisation
// name it proposes, the steps, the setup request it sends and what a retry after a failed re-read sends.
#include <QJsonArray>
#include <QSignalSpy>

#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"
#include "features/auth/presentation/setup_screen.h"
#include "tests/features/auth/auth_screen_fixture.h"

namespace tallowen::test {
namespace {

TEST(SuggestedOrganizationName, CompanyDomainsProposeTheirFirstLabelOthersTheName) {
    const struct {
        const char* email;
        const char* expected;
    } rows[] = {
        {"ada@lovelace.io", "Lovelace"},
        {"ada@acme-studio.com", "Acme-studio"},
        {"ada@ACME.COM", "Acme"},
        {"ada@mail.example.org", "Mail"},  // a sub-domain is the first label
        {"ada@gmail.com", "Ada"},
        {"ada@Outlook.com", "Ada"},
        {"ada@web.de", "Ada"},
        {"no-at-sign", "Ada"},
        {"a@b@c.com", "Ada"},
        {"@acme.com", "Ada"},
        {"ada@", "Ada"},
        {"ada@x.com", "Ada"},  // a one-letter label says nothing
    };
    for (const auto& row : rows)
        EXPECT_EQ(suggestedOrganizationName(QString::fromUtf8(row.email), QStringLiteral("Ada")),
                  QString::fromUtf8(row.expected))
            << row.email;
    EXPECT_EQ(suggestedOrganizationName(QStringLiteral("ada@gmail.com"), QString()), QString());
}

const QByteArray kNewUserCheck =
    R"({"authenticated": true, "user": {"id": "u7", "email": "nia@northwind.test", "name": "Nia", "team_id": "t7",
        "setup_completed": false}})";
const QByteArray kSetUpUserCheck =
    R"({"authenticated": true, "user": {"id": "u7", "email": "nia@northwind.test", "name": "Nia", "team_id": "t7",
        "setup_completed": true}})";
const QString kSetupPath = QStringLiteral("/api/v1/settings/setup");

class SetupScreenTest : public AuthScreenTest {
protected:
    void SetUp() override {
        AuthScreenTest::SetUp();
        transport->on("GET", "/secure/verify", FakeReply::json(200, kNewUserCheck));
        test::waitFor(container->notifier(authControllerProvider).refresh());
        ASSERT_TRUE(user() && !(*user())->setupCompleted);
        screen = place(new SetupScreen(*container));
        ready = std::make_unique<QSignalSpy>(screen, &SetupScreen::projectReady);
    }
    // Organisation and project filled, on the members step.
    void reachMembers() {
        click(screen->continueButton());
        click(screen->chips().at(2));
        ASSERT_EQ(screen->projectField()->text(), QStringLiteral("Product Launch"));
        click(screen->continueButton());
        ASSERT_EQ(screen->step(), 2);
    }
    bool settle() {
        return spinUntil([&] { return !screen->isBusy(); }, 5000);
    }

    SetupScreen* screen = nullptr;
    std::unique_ptr<QSignalSpy> ready;
};

TEST_F(SetupScreenTest, StartsWithTheProposedNameAndGatesContinuePerStep) {
    EXPECT_EQ(screen->organizationField()->text(), QStringLiteral("Northwind"));
    EXPECT_TRUE(screen->prefilledNote()->isVisible());
    EXPECT_EQ(screen->counter()->text(), QStringLiteral("9/50"));
    EXPECT_TRUE(screen->continueButton()->isEnabled());

    type(screen->organizationField(), QStringLiteral(" N "));
    EXPECT_EQ(screen->counter()->text(), QStringLiteral("3/50"));  // spaces at the ends count
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    pressReturn(screen->organizationField());
    EXPECT_EQ(screen->step(), 0);

    type(screen->organizationField(), QString(60, QLatin1Char('x')));
    EXPECT_EQ(screen->organizationField()->text().size(), 50);
    pressReturn(screen->organizationField());
    EXPECT_EQ(screen->step(), 1);
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    EXPECT_FALSE(screen->skipButton()->isVisible());

    click(screen->chips().at(0));
    EXPECT_TRUE(screen->chips().at(0)->isSelected());
    type(screen->projectField(), QStringLiteral("Website Redesign!"));
    EXPECT_FALSE(screen->chips().at(0)->isSelected());
    click(screen->continueButton());
    EXPECT_EQ(screen->step(), 2);
    EXPECT_TRUE(screen->skipButton()->isVisible());
    EXPECT_FALSE(screen->continueButton()->isEnabled());

    click(screen->backButton());
    EXPECT_EQ(screen->step(), 1);
    EXPECT_EQ(screen->projectField()->text(), QStringLiteral("Website Redesign!"));
}

TEST_F(SetupScreenTest, MemberFieldsGrowToFiveOnReturn) {
    reachMembers();
    pressReturn(screen->memberFields().back());  // empty: nothing
    EXPECT_EQ(screen->memberFields().size(), 1u);
    for (int i = 0; i < 6; ++i) {
        type(screen->memberFields().back(), QStringLiteral("m%1@x.test").arg(i));
        pressReturn(screen->memberFields().back());
    }
    EXPECT_EQ(screen->memberFields().size(), 5u);
    EXPECT_FALSE(screen->addAnotherButton()->isVisible());
    screen->removeEmail(0);
    EXPECT_EQ(screen->memberFields().size(), 4u);
    EXPECT_TRUE(screen->addAnotherButton()->isVisible());
}

TEST_F(SetupScreenTest, FinishSendsTheSetupReadsTheUserAgainAndOpensTheProject) {
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    reachMembers();
    type(screen->memberFields().back(), QStringLiteral(" kai@x.test "));
    screen->addEmail();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    screen->addEmail();
    type(screen->memberFields().back(), QStringLiteral("not an address"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kSetUpUserCheck));
    click(screen->continueButton());
    ASSERT_TRUE(settle());

    EXPECT_EQ(*transport->requestsTo("POST", kSetupPath).last().body,
              R"({"team_name":"Northwind","project_name":"Product Launch","tasks":[],)"
              R"("team_members":["kai@x.test","kai@x.test"]})");
    ASSERT_EQ(ready->size(), 1);
    EXPECT_EQ(ready->at(0).at(0).toString(), QStringLiteral("p9"));
    EXPECT_TRUE((*user())->setupCompleted);
}

TEST_F(SetupScreenTest, SkipSendsNoMembers) {
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    reachMembers();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    click(screen->skipButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastBody("POST", kSetupPath).value("team_members").toArray().size(), 0);
    EXPECT_EQ(ready->size(), 1);
}

TEST_F(SetupScreenTest, ARetryAfterAFailedReReadSendsNoSecondSetup) {
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    reachMembers();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(ready->size(), 0);
    EXPECT_EQ(screen->step(), 2);
    EXPECT_EQ(screen->memberFields().back()->text(), QStringLiteral("kai@x.test"));

    transport->on("GET", "/secure/verify", FakeReply::json(200, kSetUpUserCheck));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(transport->count("POST", kSetupPath), 1);
    ASSERT_EQ(ready->size(), 1);
    EXPECT_EQ(ready->at(0).at(0).toString(), QStringLiteral("p9"));
}

TEST_F(SetupScreenTest, AFailedSetupKeepsEverythingAndIsSentAgain) {
    transport->on("POST", kSetupPath, FakeReply::json(500, R"({"done": false, "message": "down"})"));
    reachMembers();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(ready->size(), 0);
    EXPECT_TRUE(screen->continueButton()->isEnabled());
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(transport->count("POST", kSetupPath), 2);
    EXPECT_EQ(ready->size(), 1);
}

}  // namespace
}  // namespace tallowen::test
