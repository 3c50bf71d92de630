// The invitation page over the real sign-in controller and a scripted service: what it shows of a team
// and of a project invitation, where joining leads, and that an invitation the service has accepted is not
// accepted again when reading the user back failed. Also the refusal page's way home.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/auth/desk_invite_page.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Served for the first sign-in and again when the page reads the user back after joining. Its name
// and address are the ones the page shows and sends.
const QByteArray kInviteeCheck =
    R"({"authenticated": true, "user": {"id": "u4", "email": "dritan@x.test", "name": "Dritan", "team_id": "t1",
        "setup_completed": true}})";
// The four paths end in the token that open() gives the page, so a change to one must be made in
// all of them.
const QString kTeamValidate = QStringLiteral("/api/v1/team-members/invitation-link/validate/tok-1");
const QString kTeamAccept = QStringLiteral("/api/v1/team-members/invitation-link/accept/tok-1");
const QString kProjectValidate = QStringLiteral("/api/v1/project-members/invitation-link/validate/tok-1");
const QString kProjectAccept = QStringLiteral("/api/v1/project-members/invitation-link/accept/tok-1");

// The fixture signs the invitee in, then each test scripts the validation's reply, calls open(),
// and scripts the accepting reply before it joins. Replies must be in place before the step that
// asks for them, as open() already waits for the validation to end.
class InvitePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/secure/verify", FakeReply::json(200, kInviteeCheck));
        // The user is signed in before any page exists, so the page can name who is joining from
        // the start.
        test::waitFor(container->notifier(authControllerProvider).refresh());
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        column = new QVBoxLayout(window.get());
        window->resize(480, 700);
    }
    void TearDown() override {
        // The page goes with its window first; the turns after that let pending work finish while
        // the container is still alive.
        window.reset();
        test::runTurns(5);
    }
    DeskInvitePage* open(bool isProject) {
        page = new DeskInvitePage(*container, isProject, QStringLiteral("tok-1"));
        column->addWidget(page);
        window->show();
        // A spy records what is emitted after it is made, so it is connected before the loop below
        // runs the page's loading.
        leaves = std::make_unique<QSignalSpy>(page, &DeskInvitePage::leaveRequested);
        // The result is not returned: a page that stays in "loading" is caught by the tests, which
        // check form() themselves.
        test::spinUntil([&] { return page->form() != QStringLiteral("loading"); }, 5000);
        TlMotion::settle(window.get());  // the new content shows, the old one is gone
        test::runTurns();
        return page;
    }
    // Hidden labels are left out, so a test can claim that a line is not shown even if its label
    // exists.
    QStringList texts() const {
        QStringList shown;
        for (const TlLabel* label : page->findChildren<TlLabel*>())
            if (label->isVisibleTo(page)) shown << label->text();
        return shown;
    }
    // Ends in either outcome: after a failure the page is free again, after a success it has asked
    // to leave, whether or not it still counts as busy. False means neither came in time.
    bool settle() {
        return test::spinUntil([&] { return !page->isBusy() || leaves->size() > 0; }, 5000);
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    DeskInvitePage* page = nullptr;
    std::unique_ptr<QSignalSpy> leaves;
};

// For a project the accepted id wins over the invited one: p1 and p2 give /projects/p1. A missing
// or empty accepted id falls back to p2, and with no usable id the list opens. A team invitation
// leads to the list even when ids are given.
TEST(InviteDestination, ProjectInvitationsOpenTheirProjectTeamInvitationsTheList) {
    const std::optional<QString> none;
    const struct {
        bool isProject;
        std::optional<QString> accepted;
        std::optional<QString> invited;
        const char* expected;
    } rows[] = {
        {true, QStringLiteral("p1"), QStringLiteral("p2"), "/projects/p1"},
        {true, none, QStringLiteral("p2"), "/projects/p2"},
        {true, QStringLiteral(""), QStringLiteral("p2"), "/projects/p2"},
        {true, none, none, "/projects"},
        {true, QStringLiteral("../admin"), none, "/projects"},  // never spliced into a location
        {false, QStringLiteral("p1"), QStringLiteral("p2"), "/projects"},
        {false, none, none, "/projects"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeskInvitePage::destination(row.isProject, row.accepted, row.invited),
                  QString::fromUtf8(row.expected))
            << row.isProject << row.accepted.value_or("-").toStdString();
}

TEST_F(InvitePageTest, ATeamInvitationShowsOnlyItsTeamAndInviterAndJoinsToTheList) {
    // The reply carries more than the page may show: a second team name and an access level. The
    // loop below checks that no line about a role or a containing team comes from them.
    transport->on(
        "GET", kTeamValidate,
        FakeReply::json(200, R"({"done": true, "body": {"team": {"id": "t3", "name": "Research Guild",
                      "owner_name": "Carla", "team_name": "Other", "access_level": "Admin"},
                      "invitation": {"access_level": "Admin"}}})"));
    open(false);
    ASSERT_EQ(page->form(), QStringLiteral("details"));
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("You're invited to join Research Guild")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Invited by Carla")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Joining as Dritan (dritan@x.test)")));
    for (const QString& text : shown)
        EXPECT_FALSE(text.startsWith(QStringLiteral("As ")) || text.startsWith("In the team"));

    // The accepting reply names a project, p9, which a team invitation must ignore: the page still
    // leaves for the list.
    transport->on("POST", kTeamAccept,
                  FakeReply::json(200, R"({"done": true, "body": {"project_id": "p9"}})"));
    QTest::mouseClick(page->joinButton(), Qt::LeftButton);
    // Checked straight after the click, before the loop runs again, so joining must disable the
    // other button at once and not when the request is answered.
    EXPECT_FALSE(page->notNowButton()->isEnabled());
    page->join();  // a second press while joining does nothing
    ASSERT_TRUE(settle());
    EXPECT_EQ(transport->count("POST", kTeamAccept), 1);
    // Compared as exact text, so the order of the two keys and the lack of spaces are part of the
    // expectation.
    EXPECT_EQ(*transport->requestsTo("POST", kTeamAccept).last().body,
              R"({"name":"Dritan","email":"dritan@x.test"})");
    ASSERT_EQ(leaves->size(), 1);
    EXPECT_EQ(leaves->at(0).at(0).toString(), QStringLiteral("/projects"));
}

TEST_F(InvitePageTest, AnAcceptedInvitationIsNotAcceptedAgainWhenReadingTheUserFailed) {
    // The team's and the owner's names are empty strings here. The page must drop those lines
    // instead of showing "Invited by" with nothing after it.
    transport->on("GET", kProjectValidate,
                  FakeReply::json(200, R"({"done": true, "body": {"project": {"id": "p2", "name": "Atlas",
                      "team_name": "", "owner_name": "", "color_code": "#33aa77"}, "invitation": {"access_level": "Member"}}})"));
    open(true);
    ASSERT_EQ(page->form(), QStringLiteral("details"));
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("You're invited to Atlas")));
    EXPECT_TRUE(shown.contains(QStringLiteral("As Member")));
    for (const QString& text : shown)
        EXPECT_FALSE(text.startsWith(QStringLiteral("Invited by")) || text.startsWith("In the team"));

    // The service accepts but sends no project id, so the destination has to come from the
    // validation, which named p2.
    transport->on("POST", kProjectAccept, FakeReply::json(200, R"({"done": true, "body": {}})"));
    // From here the same request that signed the user in fails, so the joining gets past the
    // accepting and stops at reading the user back.
    transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    page->join();
    ASSERT_TRUE(settle());
    // The page stays where it is and can be used again, so the person may press Join once more or
    // leave.
    EXPECT_EQ(leaves->size(), 0);
    EXPECT_TRUE(page->notNowButton()->isEnabled());

    transport->on("GET", "/secure/verify", FakeReply::json(200, kInviteeCheck));
    page->join();
    ASSERT_TRUE(settle());
    // One accepting request over both presses: the second press picks up at reading the user and
    // does not repeat what the service has already done.
    EXPECT_EQ(transport->count("POST", kProjectAccept), 1);
    ASSERT_EQ(leaves->size(), 1);
    EXPECT_EQ(leaves->at(0).at(0).toString(), QStringLiteral("/projects/p2"));  // the validation's id
}

TEST_F(InvitePageTest, AnInvalidInvitationSaysSoInTheInterfaceLanguageWithoutARetry) {
    // The refusal carries both a message and an error code. The page is expected to show the
    // catalogue's text for an invalid invitation, not the service's sentence.
    transport->on("GET", kTeamValidate,
                  FakeReply::json(400, R"({"done": false, "message": "This invitation link is not valid.",
                      "errorCode": "INVALID_INVITATION"})"));
    open(false);
    ASSERT_EQ(page->form(), QStringLiteral("error"));
    auto* error = page->findChild<TlErrorState*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->face(), ErrorFace::invalidInvitation);
    EXPECT_EQ(error->message(), tlCatalogue(page).errorInvitationInvalid());
    // An invalid link stays invalid, so asking again would not help; a lost connection, in the
    // next test, does get a retry.
    EXPECT_EQ(error->retryButton(), nullptr);
    // No retry: its one button is the window's way on (the person's first area, or sign-in).
    ASSERT_NE(error->wayOnButton(), nullptr);
    EXPECT_EQ(page->findChildren<TlButton*>(), QList<TlButton*>{error->wayOnButton()});
}

TEST_F(InvitePageTest, AFailedValidationOffersARetryAndNotNowGoesHome) {
    transport->on("GET", kTeamValidate, FakeReply::fail(HttpFailure::Kind::ConnectionError));
    open(false);
    EXPECT_EQ(page->form(), QStringLiteral("error"));
    // Without a validated invitation there is nothing to join, so the button does not exist at all
    // in this form.
    EXPECT_EQ(page->joinButton(), nullptr);
    // The new reply is scripted before the retry is pressed. It holds just a team name, which is
    // enough for the details form.
    transport->on("GET", kTeamValidate,
                  FakeReply::json(200, R"({"done": true, "body": {"team": {"name": "Guild"}}})"));
    auto* retry = page->findChild<TlButton*>();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return page->form() == QStringLiteral("details"); }, 5000));
    QTest::mouseClick(page->notNowButton(), Qt::LeftButton);
    // Leaving by this button needs no request, so the signal is expected right after the click,
    // without a wait.
    ASSERT_EQ(leaves->size(), 1);
    EXPECT_EQ(leaves->at(0).at(0).toString(), QStringLiteral("/home"));
}

TEST(UnauthorizedPage, GoToHomeAsksForHome) {
    QWidget window;
    new TlTheme(&window);
    auto* page = new DeskUnauthorizedPage(&window);
    // The page reports the wish to go home by a signal and leaves the navigation to its owner, so
    // a spy is all this test needs. The window on the stack deletes the theme and the page as its
    // children.
    QSignalSpy home(page, &DeskUnauthorizedPage::homeRequested);
    window.show();
    QTest::mouseClick(page->homeButton(), Qt::LeftButton);
    EXPECT_EQ(home.size(), 1);
}

}  // namespace
}  // namespace tallowen
