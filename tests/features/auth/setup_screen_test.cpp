// The first-run setup screen over the real sign-in controller and a scripted service: the organisation
// name it proposes, the steps, the setup request it sends and what a retry after a failed re-read sends.
#include <QJsonArray>
#include <QAccessible>
#include <QSignalSpy>

#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_section_title.h"
#include "features/account/application/account_providers.h"
#include "features/auth/presentation/setup_parts.h"
#include "features/auth/presentation/setup_screen.h"
#include "tests/features/auth/auth_screen_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen::test {
namespace {

// The domain is used when the address has one @ with text on both sides, the domain is not a
// public mail service and its first label is longer than one letter. The label is lower-cased
// apart from its first letter, so ACME.COM gives Acme. In the other rows the person's name is
// proposed.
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
    // With a public mail domain and no name there is nothing to propose, and the result is empty
    // rather than a piece of the address.
    EXPECT_EQ(suggestedOrganizationName(QStringLiteral("ada@gmail.com"), QString()), QString());
}

// The verify answer before and after the setup. The two differ in setup_completed alone, so a test
// moves the user on by swapping one for the other on the same route.
const QByteArray kNewUserCheck =
    R"({"authenticated": true, "user": {"id": "u7", "email": "nia@northwind.test", "name": "Nia", "team_id": "t7",
        "setup_completed": false}})";
const QByteArray kSetUpUserCheck =
    R"({"authenticated": true, "user": {"id": "u7", "email": "nia@northwind.test", "name": "Nia", "team_id": "t7",
        "setup_completed": true}})";
const QString kSetupPath = QStringLiteral("/api/v1/settings/setup");

class SetupScreenTest : public AuthScreenTest {
protected:
    // The order matters: the route is answered first, then the controller reads the user, and the
    // screen is made last, when a signed-in user with an open setup is there to propose a name
    // from.
    void SetUp() override {
        AuthScreenTest::SetUp();
        transport->on("GET", "/secure/verify", FakeReply::json(200, kNewUserCheck));
        test::waitFor(container->notifier(authControllerProvider).refresh());
        ASSERT_TRUE(user() && !(*user())->setupCompleted);
        screen = place(new SetupScreen(*container));
        // The spy is connected before the first click, so no projectReady signal can be missed.
        ready = std::make_unique<QSignalSpy>(screen, &SetupScreen::projectReady);
    }
    // Organisation and project filled, on the members step.
    void reachMembers() {
        click(screen->continueButton());
        // The third chip fills the project field with its own text, which the next line relies on.
        // Step 0 is the organisation, step 1 the project and step 2 the members.
        click(screen->chips().at(2));
        ASSERT_EQ(screen->projectField()->text(), QStringLiteral("Product Launch"));
        click(screen->continueButton());
        ASSERT_EQ(screen->step(), 2);
    }
    // Waits for the running request chain to end. It returns false when the screen is still busy
    // as the wait runs out, so callers assert on the result before they look at the outcome.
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

    // Three characters are counted, yet a single letter between spaces is not enough for Continue.
    // Return has to obey the same gate as the button, so the step stays 0.
    type(screen->organizationField(), QStringLiteral(" N "));
    EXPECT_EQ(screen->counter()->text(), QStringLiteral("3/50"));  // spaces at the ends count
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    pressReturn(screen->organizationField());
    EXPECT_EQ(screen->step(), 0);

    // Sixty characters go in and the field keeps 50, the limit that the counter shows.
    type(screen->organizationField(), QString(60, QLatin1Char('x')));
    EXPECT_EQ(screen->organizationField()->text().size(), 50);
    pressReturn(screen->organizationField());
    EXPECT_EQ(screen->step(), 1);
    // The project step starts with neither a name nor a template, so there is nothing to continue
    // with. Skip is not offered here, since this step needs an answer.
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    EXPECT_FALSE(screen->skipButton()->isVisible());

    click(screen->chips().at(0));
    EXPECT_TRUE(screen->chips().at(0)->isSelected());
    // Typing after a chip was chosen takes the mark off the chip, because the field no longer
    // holds the chip's choice.
    type(screen->projectField(), QStringLiteral("Website Redesign!"));
    EXPECT_FALSE(screen->chips().at(0)->isSelected());
    click(screen->continueButton());
    EXPECT_EQ(screen->step(), 2);
    EXPECT_TRUE(screen->skipButton()->isVisible());
    // An empty member list cannot be continued with; leaving the step without members is what Skip
    // is for.
    EXPECT_FALSE(screen->continueButton()->isEnabled());

    // Going back keeps what was entered on the earlier step.
    click(screen->backButton());
    EXPECT_EQ(screen->step(), 1);
    EXPECT_EQ(screen->projectField()->text(), QStringLiteral("Website Redesign!"));
}

// From the organisation field Tab reaches Continue, then the language and theme buttons (the theme button came
// before Continue and the language after it).
TEST_F(SetupScreenTest, TabGoesFromTheFieldToContinueThenLanguageAndTheme) {
    // Qt gives keyboard focus to widgets of the active window. Without the activation
    // focusWidget() could be null and the key events would have no receiver.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    screen->organizationField()->lineEdit()->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        // The widget in focus is asked for anew in each round, so every Tab starts from where the
        // previous one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        names << (node ? node->text(QAccessible::Name) : QString());
    }
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], "Continue");
    // The rest of the name depends on the language of the system that runs the test, so the fixed
    // start is compared.
    EXPECT_TRUE(names[1].startsWith("App language, ")) << names[1].toStdString();
    // The button is named after what a press would do, so this expects the light theme to be
    // showing.
    EXPECT_EQ(names[2], "Switch to dark mode");
}

TEST_F(SetupScreenTest, MemberFieldsGrowToFiveOnReturn) {
    reachMembers();
    pressReturn(screen->memberFields().back());  // empty: nothing
    EXPECT_EQ(screen->memberFields().size(), 1u);
    // One field is there at the start. The returns after m0 to m3 bring the count to five; m4 and
    // m5 both go into the fifth field and their returns add nothing.
    for (int i = 0; i < 6; ++i) {
        type(screen->memberFields().back(), QStringLiteral("m%1@x.test").arg(i));
        pressReturn(screen->memberFields().back());
    }
    EXPECT_EQ(screen->memberFields().size(), 5u);
    EXPECT_FALSE(screen->addAnotherButton()->isVisible());
    // Dropping below five brings the add button back, so the limit applies to the current count
    // and not to how often a field was added.
    screen->removeEmail(0);
    EXPECT_EQ(screen->memberFields().size(), 4u);
    EXPECT_TRUE(screen->addAnotherButton()->isVisible());
}

TEST_F(SetupScreenTest, FinishSendsTheSetupReadsTheUserAgainAndOpensTheProject) {
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    reachMembers();
    // Three entries show what happens to the list before sending: spaces around an address are
    // trimmed, the same address twice is sent twice, and a text that is no address is left out.
    type(screen->memberFields().back(), QStringLiteral(" kai@x.test "));
    screen->addEmail();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    screen->addEmail();
    type(screen->memberFields().back(), QStringLiteral("not an address"));
    // Replaces the answer set in SetUp. It has to be in place before the click, because the screen
    // reads the user again as soon as the setup request has succeeded.
    transport->on("GET", "/secure/verify", FakeReply::json(200, kSetUpUserCheck));
    click(screen->continueButton());
    ASSERT_TRUE(settle());

    // Compared as text, so the key order and the empty tasks list are part of the expectation.
    EXPECT_EQ(*transport->requestsTo("POST", kSetupPath).last().body,
              R"({"team_name":"Northwind","project_name":"Product Launch","tasks":[],)"
              R"("team_members":["kai@x.test","kai@x.test"]})");
    // Sent once, with the id taken from the answer to the setup request.
    ASSERT_EQ(ready->size(), 1);
    EXPECT_EQ(ready->at(0).at(0).toString(), QStringLiteral("p9"));
    EXPECT_TRUE((*user())->setupCompleted);
}

TEST_F(SetupScreenTest, SkipSendsNoMembers) {
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    reachMembers();
    // A valid address is typed on purpose: Skip must leave it out of the request, not merely send
    // an empty form.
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
    // The setup request itself succeeds and the read after it fails. The service has the project
    // by now, so what is left to do is the read alone.
    transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    // No signal until the user has been read again, and the screen stays on the members step with
    // its input, ready for another try.
    EXPECT_EQ(ready->size(), 0);
    EXPECT_EQ(screen->step(), 2);
    EXPECT_EQ(screen->memberFields().back()->text(), QStringLiteral("kai@x.test"));

    transport->on("GET", "/secure/verify", FakeReply::json(200, kSetUpUserCheck));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    // The count runs from the start of the test, so 1 means that the second click went straight to
    // the read. The id p9 was kept from the first answer, as the signal below shows.
    EXPECT_EQ(transport->count("POST", kSetupPath), 1);
    ASSERT_EQ(ready->size(), 1);
    EXPECT_EQ(ready->at(0).at(0).toString(), QStringLiteral("p9"));
}

TEST_F(SetupScreenTest, AFailedSetupKeepsEverythingAndIsSentAgain) {
    // Here the setup request itself is refused, so no result exists to keep and the next click has
    // to send it again. This is the counterpart of the failed read above.
    transport->on("POST", kSetupPath, FakeReply::json(500, R"({"done": false, "message": "down"})"));
    reachMembers();
    type(screen->memberFields().back(), QStringLiteral("kai@x.test"));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(ready->size(), 0);
    // Continue must be enabled again after the failure, or the user could not retry.
    EXPECT_TRUE(screen->continueButton()->isEnabled());
    transport->on("POST", kSetupPath, FakeReply::json(200, R"({"done": true, "body": {"id": "p9"}})"));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(transport->count("POST", kSetupPath), 2);
    EXPECT_EQ(ready->size(), 1);
}

// Six built-in templates, so the browser is offered and a later one can be chosen there.
const QByteArray kTemplates = R"({"done": true, "body": [
    {"id": "t1", "name": "Software development", "task_count": 12, "phase_count": 4},
    {"id": "t2", "name": "Marketing campaign", "task_count": 9, "phase_count": 3},
    {"id": "t3", "name": "Client onboarding", "task_count": 7, "phase_count": 2},
    {"id": "t4", "name": "Event planning", "task_count": 10, "phase_count": 3},
    {"id": "t5", "name": "Hiring pipeline", "task_count": 6, "phase_count": 5},
    {"id": "t6", "name": "Office move", "task_count": 8, "phase_count": 2}]})";
// A setup from a template has a path of its own. The tests count both paths to see that one setup
// does not use the two.
const QString kFromTemplatePath = QStringLiteral("/api/v1/onboarding/account-setup");

TEST(SetupTemplates, ShownCardsAndBrowserFilter) {
    QList<ProjectTemplate> all;
    // The first three letters serve as the id, which keeps the expected lists short: Software
    // becomes Sof and Office move becomes Off.
    for (const char* name : {"Software", "Marketing", "Onboarding", "Events", "Hiring", "Office move"})
        all.append(ProjectTemplate({.id = QString::fromUtf8(name).left(3), .name = QString::fromUtf8(name)}));
    const auto ids = [](const QList<ProjectTemplate>& list) {
        QStringList out;
        for (const auto& entry : list) out << entry->id;
        return out.join(QLatin1Char(','));
    };
    // The first four templates are shown. A chosen one among them changes nothing, while one from
    // further back is added as a fifth card so that the choice stays visible.
    EXPECT_EQ(ids(setupShownTemplates(all, std::nullopt)), "Sof,Mar,Onb,Eve");
    EXPECT_EQ(ids(setupShownTemplates(all, QStringLiteral("Mar"))), "Sof,Mar,Onb,Eve");
    EXPECT_EQ(ids(setupShownTemplates(all, QStringLiteral("Off"))), "Sof,Mar,Onb,Eve,Off");
    // The chosen id is not in this two-entry list, so no card is added for it.
    EXPECT_EQ(ids(setupShownTemplates(all.mid(0, 2), QStringLiteral("Off"))), "Sof,Mar");
    const struct {
        const char* search;
        const char* expected;
    } rows[] = {{"", "Sof,Mar,Onb,Eve,Hir,Off"}, {"   ", "Sof,Mar,Onb,Eve,Hir,Off"}, {" ON ", "Onb"},
                {"e", "Sof,Mar,Eve,Off"},        {"move", "Off"},                     {"zzz", ""}};
    // The search text is trimmed and matched anywhere in the name without regard to case: " ON "
    // finds Onboarding, and "e" finds the four names that contain that letter. A blank search
    // keeps the whole list in its order.
    for (const auto& row : rows)
        EXPECT_EQ(ids(setupFilterTemplates(all, QString::fromUtf8(row.search))), row.expected) << row.search;
}

class SetupTemplateTest : public SetupScreenTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, because that one creates the screen and the template request
        // must find its answer whenever the screen sends it.
        transport->on("GET", "/api/v1/project-templates/tallowen-templates", FakeReply::json(200, kTemplates));
        SetupScreenTest::SetUp();
        click(screen->continueButton());
        ASSERT_EQ(screen->step(), 1);
        // The cards appear once the answer has arrived. Four of the six templates are shown, and
        // the tests pick cards by index, so they must not start earlier.
        ASSERT_TRUE(spinUntil([&] { return screen->templateCards().size() == 4; }, 5000));
    }
};

TEST_F(SetupTemplateTest, ATemplateAndAProjectNameExcludeEachOther) {
    EXPECT_TRUE(screen->browseButton()->isVisible());
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    type(screen->projectField(), QStringLiteral("Mine"));
    // The name typed just before must vanish with this click, since a setup has either a project
    // name or a template.
    click(screen->templateCards().at(1));
    EXPECT_EQ(screen->chosenTemplate(), QStringLiteral("t2"));
    EXPECT_TRUE(screen->projectField()->text().isEmpty());
    EXPECT_TRUE(screen->continueButton()->isEnabled());
    // Waits before using the index again, so that the cards have settled after the choice; index 1
    // is t2.
    ASSERT_TRUE(spinUntil([&] { return screen->templateCards().size() == 4; }, 1000));
    EXPECT_TRUE(screen->templateCards().at(1)->isSelected());

    click(screen->chips().at(0));  // a chip clears the template
    EXPECT_EQ(screen->chosenTemplate(), std::nullopt);
    EXPECT_TRUE(screen->chips().at(0)->isSelected());

    screen->chooseTemplate(QStringLiteral("t6"));  // as the browser answers
    // t6 lies beyond the first four, so it joins them as a fifth card at index 4.
    ASSERT_TRUE(spinUntil([&] { return screen->templateCards().size() == 5; }, 1000));
    EXPECT_TRUE(screen->templateCards().at(4)->isSelected());
    EXPECT_FALSE(screen->chips().at(0)->isSelected());
    // Focusing the name clears the template: the focus comes from elsewhere (the rebuilt cards may have
    // left it in the name field, where a second setFocus is no focus change).
    screen->continueButton()->setFocus();
    screen->projectField()->lineEdit()->setFocus();
    EXPECT_EQ(screen->chosenTemplate(), std::nullopt);
}

// A card chosen by the keyboard keeps its place and the focus: the cards are handed the choice, not made again.
TEST_F(SetupTemplateTest, ACardChosenBySpaceKeepsTheFocus) {
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // The pointer is kept to compare with the card at the same index later. A rebuilt row would
    // hold another object and the focus would be lost with the old one.
    SetupTemplateCard* card = screen->templateCards().at(2);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    ASSERT_EQ(screen->chosenTemplate(), QStringLiteral("t3"));
    settle();
    ASSERT_EQ(screen->templateCards().size(), 4);
    EXPECT_EQ(screen->templateCards().at(2), card);
    EXPECT_TRUE(card->isSelected());
    EXPECT_TRUE(card->hasFocus());
}

TEST_F(SetupTemplateTest, ATemplateFinishesFromTheProjectStepAndIsNotSentTwice) {
    transport->on("POST", kFromTemplatePath, FakeReply::json(200, R"({"done": true, "body": {"id": "p5"}})"));
    // The read after the setup fails at first, so that the second click can show that the template
    // request is not repeated.
    transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    click(screen->templateCards().at(2));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    // With a template, Continue finishes right here and the members step is passed over. After the
    // failed read the screen therefore stays on step 1.
    EXPECT_EQ(screen->step(), 1);
    EXPECT_EQ(ready->size(), 0);
    // The project name is sent as null and not left out, and the member list is empty because that
    // step was never reached.
    EXPECT_EQ(*transport->requestsTo("POST", kFromTemplatePath).last().body,
              R"({"team_name":"Northwind","project_name":null,"template_id":"t3","tasks":[],"team_members":[]})");

    transport->on("GET", "/secure/verify", FakeReply::json(200, kSetUpUserCheck));
    click(screen->continueButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(transport->count("POST", kFromTemplatePath), 1);
    EXPECT_EQ(transport->count("POST", kSetupPath), 0);
    ASSERT_EQ(ready->size(), 1);
    EXPECT_EQ(ready->at(0).at(0).toString(), QStringLiteral("p5"));
}

TEST_F(SetupTemplateTest, TheBrowserFiltersAndAnswersWithTheChosenTemplate) {
    QList<ProjectTemplate> all;
    for (const char* id : {"t1", "t2", "t3", "t4", "t5", "t6"})
        all.append(ProjectTemplate({.id = QString::fromUtf8(id), .name = QStringLiteral("Plan ") + id}));
    // The second argument marks the template already chosen: t5 is the fifth entry, so the card at
    // index 4 is selected.
    SetupTemplateBrowser browser(all, QStringLiteral("t5"));
    EXPECT_EQ(browser.cards().size(), 6);
    EXPECT_TRUE(browser.cards().at(4)->isSelected());
    // The leading space and the capital letter are deliberate: the browser filters by the same
    // trimmed, case-blind rule, which leaves "Plan t6".
    browser.setSearch(QStringLiteral(" T6"));
    ASSERT_EQ(browser.cards().size(), 1);
    EXPECT_EQ(browser.cards().at(0)->entry()->id, QStringLiteral("t6"));
}

TEST_F(SetupScreenTest, ALanguageTheServiceRefusesGoesBackOnThisDevice) {
    auto* language = screen->findChild<SetupLanguageButton*>();
    ASSERT_NE(language, nullptr);
    // Nothing is stored: the button names the language the window shows, which follows the system's.
    const AppLanguage shown = currentLanguage(*container);
    EXPECT_EQ(language->text(), shown.displayName());
    transport->on("PUT", "/api/v1/timezones", FakeReply::json(500, R"({"done": false, "message": "down"})"));
    language->choose(QStringLiteral("sq"));
    // The choice applies at once, before the service has answered.
    EXPECT_EQ(container->read(localeProvider), std::optional<QLocale>(QLocale(QStringLiteral("sq"))));
    // Both conditions are needed: the request has gone out and the refusal has been handled. The
    // value returns to nullopt, as it was before, and not to the displayed language as a stored
    // choice.
    ASSERT_TRUE(spinUntil([&] { return transport->count("PUT", "/api/v1/timezones") == 1 &&
                                       container->read(localeProvider) == std::nullopt; }, 5000));
    // Waited for separately, since the label may follow the provider a moment later.
    ASSERT_TRUE(spinUntil([&] { return language->text() == shown.displayName(); }, 1000));

    language->choose(shown.appCode());  // the current language: nothing is sent
    // Lets the event loop run, so that a request sent by mistake would have been counted by the
    // next line.
    test::runTurns(5);
    EXPECT_EQ(transport->count("PUT", "/api/v1/timezones"), 1);
}

}  // namespace
}  // namespace tallowen::test
