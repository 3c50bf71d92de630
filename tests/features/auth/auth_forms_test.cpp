// The log-in, sign-up and password-reset forms over the real sign-in controller and a scripted service:
// the validators and the password rules through the fields, the submit flow (busy, one request, the
// banner for a refusal and for no connection), Return moving through the fields, the live checklist and
// the reset form's sent view with its one resend.
#include <QLineEdit>
#include <functional>

#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/signup_screen.h"
#include "features/auth/presentation/social_buttons.h"
#include "tests/features/auth/auth_screen_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Holds one log-in screen for the whole of a test. The first call to the accessor builds and
// places it, and later calls return the same pointer, so typed texts, error texts, the banner and
// the focus carry over from one step of a test to the next. Several checks below depend on that,
// such as a banner left by one submission and cleared by the next.
class LoginFormTest : public test::AuthScreenTest {
protected:
    LoginScreen* screen() {
        if (!m_screen) m_screen = place(new LoginScreen(*container));
        return m_screen;
    }
    LoginScreen* m_screen = nullptr;
};

// The rows run on one screen, so they also show that a submission clears an error that no longer
// applies. The third row leaves an email error behind, and the fourth, with a valid address,
// expects that field's error to be empty again.
TEST_F(LoginFormTest, ValidatesOnlyWhenSubmittedAndSendsTheTextsAsTyped) {
    struct Case {
        const char* email;
        const char* password;
        const char* emailError;  // null: valid
        const char* passwordError;
    };
    const Case cases[] = {
        {"   ", "secret", "Please enter your email", nullptr},
        {"ada@example.c", "secret", "Please enter a valid email", nullptr},
        {"ada @example.com", "secret", "Please enter a valid email", nullptr},
        {"ada@example.com", "", nullptr, "Please enter your password"},
        {"", "", "Please enter your email", "Please enter your password"},
    };
    // Typing shows nothing; the submission does.
    type(screen()->emailField(), QStringLiteral("not an address"));
    // Checked before the first submission, while the field already holds a text that would fail.
    EXPECT_TRUE(screen()->emailField()->errorText().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        type(screen()->emailField(), QString::fromUtf8(c.email));
        type(screen()->passwordField(), QString::fromUtf8(c.password));
        // Calls the screen's own entry point, so the rows test the validation apart from the
        // button and the Return key.
        screen()->submit();
        // A null expectation becomes an empty string, which Qt compares equal to any other empty
        // string, so "valid" means that no error text is left.
        EXPECT_EQ(screen()->emailField()->errorText(), c.emailError ? QString::fromUtf8(c.emailError) : QString());
        EXPECT_EQ(screen()->passwordField()->errorText(),
                  c.passwordError ? QString::fromUtf8(c.passwordError) : QString());
        // A submission stopped by validation must leave the form idle, or the next row could not
        // submit.
        EXPECT_FALSE(screen()->isBusy());
    }
    // Checked once for all five submissions: none of them got as far as the service.
    EXPECT_EQ(transport->count("POST", "/secure/login"), 0);

    // Spaces around an address with an accented name pass and are trimmed by the controller; a password of
    // one space is a password and goes as typed.
    transport->on("POST", "/secure/login", FakeReply::json(200, R"({"done": true, "body": {}})"));
    // The log-in reply has an empty body, so the answer to the check is scripted as well before
    // the test waits for a user.
    transport->on("GET", "/secure/verify", FakeReply::json(200, test::kAdaCheck));
    type(screen()->emailField(), QStringLiteral("  zoë@exämple.co  "));
    type(screen()->passwordField(), QStringLiteral(" "));
    screen()->submit();
    EXPECT_TRUE(screen()->emailField()->errorText().isEmpty());
    // An assertion, not an expectation, because the checks after it read the body of a request
    // that must have been sent by then.
    ASSERT_TRUE(test::spinUntil([&] { return user().has_value(); }));
    EXPECT_EQ(lastBody("POST", "/secure/login").value("email").toString(), QStringLiteral("zoë@exämple.co"));
    EXPECT_EQ(lastBody("POST", "/secure/login").value("password").toString(), QStringLiteral(" "));
    EXPECT_FALSE(screen()->isBusy());
}

TEST_F(LoginFormTest, SubmittingIsBusyOnceAndShowsRefusalsAndNoConnectionInTheBanner) {
    // Qt gives the keyboard focus to widgets of the active window, and this test reads the focus
    // several times, so the window is activated first.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // The held reply opens a gap between sending and answering. In that gap the test can look at
    // the busy state and try to submit again, without racing the answer.
    transport->hold("POST", "/secure/login");
    transport->on("POST", "/secure/login",
                  FakeReply::json(200, R"({"done": false, "message": "Incorrect email or password.",
                                           "errorCode": "INVALID_CREDENTIALS"})"));
    type(screen()->emailField(), QStringLiteral("ada@example.com"));
    type(screen()->passwordField(), QStringLiteral("wrong"));
    // Return in the password field submits; the focus leaves the fields.
    pressReturn(screen()->passwordField());
    // The request is counted as soon as it reaches the transport, even though its reply is still
    // held.
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("POST", "/secure/login") == 1; }));
    EXPECT_TRUE(screen()->isBusy());
    EXPECT_TRUE(screen()->logInButton()->isLoading());
    EXPECT_FALSE(screen()->passwordField()->lineEdit()->hasFocus());
    // A second click while the request runs does nothing.
    click(screen()->logInButton());
    // The click goes through a button that is already loading, while this call goes straight to
    // the screen. Together they show that the screen refuses a second submission itself and does
    // not rely on the button.
    screen()->submit();
    transport->release("POST", "/secure/login");
    ASSERT_TRUE(test::spinUntil([&] { return !screen()->isBusy(); }));
    // Read after the form is idle again, so a second request started by the click or by the direct
    // call would have shown up here.
    EXPECT_EQ(transport->count("POST", "/secure/login"), 1);
    EXPECT_EQ(screen()->errorSlot()->message(), QStringLiteral("Incorrect email or password."));
    EXPECT_TRUE(screen()->errorSlot()->isVisibleTo(window.get()));
    // The focus comes back to the password for the next try, not to the start of the window.
    EXPECT_TRUE(screen()->passwordField()->lineEdit()->hasFocus());
    // The fields keep their texts; editing does not clear the banner, the next submission does.
    EXPECT_EQ(screen()->passwordField()->text(), QStringLiteral("wrong"));
    // Changes the field after the refusal. The old message must outlast the edit and go when the
    // next submission starts.
    type(screen()->passwordField(), QStringLiteral("right"));
    EXPECT_FALSE(screen()->errorSlot()->message().isEmpty());

    // From here the requests fail for lack of a connection. The hold set next keeps that failure
    // back too, so the emptied banner can be seen before the new message fills it.
    transport->setDown(true);
    transport->hold("POST", "/secure/login");
    click(screen()->logInButton());
    // Checked right after the click, with the outcome still held: the old refusal is cleared at
    // the start of a submission, not when its result arrives.
    EXPECT_TRUE(screen()->errorSlot()->message().isEmpty());
    // Where the person put the focus during the wait, it stays.
    screen()->emailField()->lineEdit()->setFocus(Qt::MouseFocusReason);
    transport->release("POST", "/secure/login");
    ASSERT_TRUE(test::spinUntil([&] { return !screen()->isBusy(); }));
    EXPECT_EQ(screen()->errorSlot()->message(), offlineMessage());
    // The counterpart of the first attempt. There nothing had taken the focus during the wait and
    // it returned to the password. Here the email field took it, and the end of the request must
    // not pull it away.
    EXPECT_TRUE(screen()->emailField()->lineEdit()->hasFocus());
    EXPECT_FALSE(user());
}

// The widgets Tab visits inside `root`, in order.
QList<QWidget*> tabOrder(QWidget* root) {
    QList<QWidget*> order;
    // The walk starts at the root but steps on before it tests, so the root is reached last, when
    // the chain has come full circle. A widget is not its own ancestor in Qt, so the root is not
    // listed.
    QWidget* w = root;
    // Qt's focus chain is a ring through the whole window, so it also passes widgets outside the
    // root and ones that Tab skips. The limit of 50 ends a walk that keeps finding matches without
    // coming back to the root.
    do {
        w = w->nextInFocusChain();
        // The policy is tested by its Tab bit, which also accepts combined policies such as strong
        // focus. Visibility is judged relative to the root, so a hidden part of the form is left
        // out.
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && w->isEnabled())
            order.push_back(w);
    } while (w != root && order.size() < 50);
    return order;
}

TEST_F(LoginFormTest, TabVisitsEveryControlInReadingOrder) {
    // The lists are compared whole, so a control that is missing, moved or newly reachable by Tab
    // fails the test. A new control on the form has to be added to the expected list at its place.
    const QList<QWidget*> order = tabOrder(screen());
    const QList<QWidget*> expected = {screen()->socialButtons()->googleButton(),
                                      screen()->socialButtons()->appleButton(),
                                      screen()->emailField()->lineEdit(),
                                      screen()->passwordField()->lineEdit(),
                                      screen()->passwordField()->obscureToggle(),
                                      screen()->forgotLink(),
                                      screen()->logInButton(),
                                      screen()->prompt()->actionButton()};
    EXPECT_EQ(order, expected);
    // Assistive technology hears the providers' full names.
    EXPECT_EQ(screen()->socialButtons()->appleButton()->semanticLabel(), QStringLiteral("Continue with Apple"));
    EXPECT_EQ(screen()->socialButtons()->googleButton()->semanticLabel(), QStringLiteral("Continue with Google"));
}

TEST_F(LoginFormTest, ReturnInTheEmailFieldMovesToThePasswordAndTheLinksAskForTheirForms) {
    type(screen()->emailField(), QStringLiteral("ada@example.com"));
    pressReturn(screen()->emailField());
    EXPECT_TRUE(screen()->passwordField()->lineEdit()->hasFocus());
    // Return in the first field moves on without submitting, although the address is already
    // valid.
    EXPECT_EQ(transport->count("POST", "/secure/login"), 0);

    // The screen reports a wish for another form through signals. Exact counts show that each
    // click emits once and that neither link sets off the other's signal.
    int forgot = 0, create = 0;
    QObject::connect(screen(), &LoginScreen::forgotPasswordRequested, [&] { ++forgot; });
    QObject::connect(screen(), &LoginScreen::createAccountRequested, [&] { ++create; });
    click(screen()->forgotLink());
    click(screen()->prompt()->actionButton());
    EXPECT_EQ(forgot, 1);
    EXPECT_EQ(create, 1);
    EXPECT_EQ(screen()->forgotLink()->text(), QStringLiteral("Forgot?"));

    // What the reset form keeps, and puts back.
    type(screen()->passwordField(), QStringLiteral("pw"));
    const LoginScreen::Draft draft = screen()->draft();
    // Built directly, since the accessor would return the first screen, which already holds these
    // texts.
    auto* again = place(new LoginScreen(*container));
    again->restore(draft);
    EXPECT_EQ(again->emailField()->text(), QStringLiteral("ada@example.com"));
    EXPECT_EQ(again->passwordField()->text(), QStringLiteral("pw"));
}

// ---------------------------------------------------------------------------------------------------

class SignupFormTest : public test::AuthScreenTest {
protected:
    SignupScreen* screen() {
        if (!m_screen) m_screen = place(new SignupScreen(*container));
        return m_screen;
    }
    SignupScreen* m_screen = nullptr;
};

// Each row is checked in three places that must agree: the policy behind the checklist, the
// colours of the segments, and the error text from the field's validator.
TEST_F(SignupFormTest, ThePasswordMustMeetEveryRuleAndTheChecklistFollowsTheTyping) {
    const TlColors& c = TlColors::light();
    struct Case {
        QString password;
        int score;
        // The order matters, as the position in this array is the rule index passed to the
        // checklist. In each row the score equals the number of rules marked true.
        bool rules[4];  // length, cases, number, symbol
        // All the filled segments share one colour, chosen by the score: red for 1, amber for 3,
        // green for 4. For the empty password no segment lies below the score, so this value goes
        // unused.
        QColor filled;  // the colour of the segments below the score
    };
    // The length rule accepts 8 to 32 characters, counted without the surrounding spaces. "
    // Ab1!wxyz  " has 12 characters but counts as 8 and passes, while "  Ab1!xyz  " has 11, counts
    // as 7 and fails. At the upper end, 4 + 28 = 32 passes and 4 + 29 = 33 fails.
    const Case cases[] = {
        {QString(), 0, {false, false, false, false}, c.muted},
        {QStringLiteral("abcdefgh"), 1, {true, false, false, false}, c.red},
        {QStringLiteral("Abcdefg1"), 3, {true, true, true, false}, c.amber},
        {QStringLiteral("Abcdef1!"), 4, {true, true, true, true}, c.green},
        // Surrounding spaces do not count for the length, though they are sent.
        {QStringLiteral("  Ab1!wxyz  "), 4, {true, true, true, true}, c.green},
        {QStringLiteral("  Ab1!xyz  "), 3, {false, true, true, true}, c.amber},
        {QStringLiteral("Ab1!") + QString(28, u'x'), 4, {true, true, true, true}, c.green},
        {QStringLiteral("Ab1!") + QString(29, u'x'), 3, {false, true, true, true}, c.amber},
        // Accented letters count for neither case; a symbol outside ASCII is no symbol.
        {QStringLiteral("Àbcdéf1!"), 3, {true, false, true, true}, c.amber},
        {QStringLiteral("Abcdefg1§"), 3, {true, true, true, false}, c.amber},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.password.toStdString());
        type(screen()->passwordField(), k.password);
        const PasswordPolicy& shown = screen()->checklist()->policy();
        // The policy keeps the password with its surrounding spaces; leaving them out is a matter
        // for the length rule.
        EXPECT_EQ(shown.password(), k.password);
        EXPECT_EQ(shown.score(), k.score);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(PasswordChecklist::ruleMet(shown, i), k.rules[i]) << "rule " << i;
            // Segments fill from the left by score and do not stand for particular rules. "
            // Ab1!xyz  " misses rule 0 but scores 3, so segments 0 to 2 are amber and segment 3 is
            // muted.
            EXPECT_EQ(screen()->checklist()->segmentColor(i), i < k.score ? k.filled : c.muted) << "segment " << i;
        }
        // Runs this one field's validator without submitting, so the other, empty fields play no
        // part. One message serves for any unmet rule, and for the empty password too.
        screen()->passwordField()->validate();
        EXPECT_EQ(screen()->passwordField()->errorText(),
                  k.score == 4 ? QString()
                               : QStringLiteral("Use 8+ characters with an uppercase letter, a number and a symbol."));
    }
}

TEST_F(SignupFormTest, EveryFieldIsCheckedThenOneRequestSignsUpWithTheTextsAsTyped) {
    // All four texts are wrong in their own way: a blank name, a domain without a dot, a password
    // without a symbol and a blank team. One submission must mark all four fields, not stop at the
    // first.
    type(screen()->nameField(), QStringLiteral("  "));
    type(screen()->emailField(), QStringLiteral("new@example"));
    type(screen()->passwordField(), QStringLiteral("Abcdefg1"));
    type(screen()->teamField(), QStringLiteral("   "));
    pressReturn(screen()->teamField());
    EXPECT_EQ(screen()->nameField()->errorText(), QStringLiteral("Please enter your full name"));
    EXPECT_EQ(screen()->emailField()->errorText(), QStringLiteral("Please enter a valid email"));
    EXPECT_EQ(screen()->passwordField()->errorText(),
              QStringLiteral("Use 8+ characters with an uppercase letter, a number and a symbol."));
    EXPECT_EQ(screen()->teamField()->errorText(), QStringLiteral("Please enter organization name"));
    EXPECT_EQ(transport->count("POST", "/secure/signup"), 0);

    // Return moves through the fields and submits in the last one.
    type(screen()->nameField(), QStringLiteral(" Zoë Brandt "));
    pressReturn(screen()->nameField());
    EXPECT_TRUE(screen()->emailField()->lineEdit()->hasFocus());
    type(screen()->emailField(), QStringLiteral(" zoe@example.com"));
    pressReturn(screen()->emailField());
    EXPECT_TRUE(screen()->passwordField()->lineEdit()->hasFocus());
    type(screen()->passwordField(), QStringLiteral(" Abcdef1! "));
    pressReturn(screen()->passwordField());
    EXPECT_TRUE(screen()->teamField()->lineEdit()->hasFocus());
    // Three Returns have moved the focus from the name to the team field, and none of them has
    // submitted.
    EXPECT_EQ(transport->count("POST", "/secure/signup"), 0);

    transport->on("POST", "/secure/signup",
                  FakeReply::json(200, R"({"done": false, "message": "This email is already registered."})"));
    type(screen()->teamField(), QStringLiteral(" Brandt Studio "));
    pressReturn(screen()->teamField());
    // Waits for both conditions, because an idle form alone would also be true if no submission
    // had started.
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("POST", "/secure/signup") == 1 && !screen()->isBusy(); }));
    EXPECT_EQ(screen()->errorSlot()->message(), QStringLiteral("This email is already registered."));
    EXPECT_TRUE(screen()->emailField()->lineEdit()->hasFocus());  // the field to correct
    // Taken before the second sign-up below, which posts to the same path and would then be the
    // last body.
    const QJsonObject body = lastBody("POST", "/secure/signup");
    EXPECT_EQ(body.value("name").toString(), QStringLiteral("Zoë Brandt"));
    EXPECT_EQ(body.value("email").toString(), QStringLiteral("zoe@example.com"));
    // The password alone keeps its outer spaces; the name, address and team name arrive trimmed.
    // It still passes the rules, as "Abcdef1!" without the spaces has exactly 8 characters.
    EXPECT_EQ(body.value("password").toString(), QStringLiteral(" Abcdef1! "));
    EXPECT_EQ(body.value("team_name").toString(), QStringLiteral("Brandt Studio"));

    // Scripting the same path again replaces the refusal, so the texts still in the form can be
    // submitted once more unchanged.
    transport->on("POST", "/secure/signup", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, test::kAdaCheck));
    click(screen()->createButton());
    // Read before any waiting, so the button must show its loading state within the click itself.
    EXPECT_TRUE(screen()->createButton()->isLoading());
    ASSERT_TRUE(test::spinUntil([&] { return user().has_value(); }));
    // A second wait, because the user may appear before the form has finished its own submission.
    ASSERT_TRUE(test::spinUntil([&] { return !screen()->isBusy(); }));
    EXPECT_TRUE(screen()->errorSlot()->message().isEmpty());
}

TEST_F(SignupFormTest, TabVisitsEveryControlInReadingOrder) {
    const QList<QWidget*> order = tabOrder(screen());
    const QList<QWidget*> fields = {screen()->socialButtons()->googleButton(),
                                    screen()->socialButtons()->appleButton(),
                                    screen()->nameField()->lineEdit(),
                                    screen()->emailField()->lineEdit(),
                                    screen()->passwordField()->lineEdit(),
                                    screen()->passwordField()->obscureToggle(),
                                    screen()->teamField()->lineEdit(),
                                    screen()->createButton()};
    // Eight controls are named, and two more stops follow: one inside the terms and the prompt's
    // action. This has to be an assertion, since the next checks index the list at position 8.
    ASSERT_EQ(order.size(), fields.size() + 2);
    EXPECT_EQ(order.mid(0, fields.size()), fields);
    // Then the terms' links, then "Log in".
    EXPECT_TRUE(screen()->terms()->isAncestorOf(order[fields.size()]));
    EXPECT_EQ(order.last(), screen()->prompt()->actionButton());
}

// The terms widget takes a link name, not an address. The two known names open pages, and the
// third text, which is neither, must open nothing.
TEST_F(SignupFormTest, TheTermsLinksOpenThePublicSitesPages) {
    screen()->terms()->openLink(QStringLiteral("terms"));
    screen()->terms()->openLink(QStringLiteral("privacy"));
    screen()->terms()->openLink(QStringLiteral("javascript:alert(1)"));
    // Three calls, two pages. The assertion also protects the indexing that follows.
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[0].path(), QStringLiteral("/terms"));
    EXPECT_EQ(browser.opened[1].path(), QStringLiteral("/privacy"));
    EXPECT_TRUE(screen()->terms()->html().contains(QStringLiteral("Terms of use")));
    // The prompt's action replaces the form with the log-in form.
    int logIn = 0;
    QObject::connect(screen(), &SignupScreen::logInRequested, [&] { ++logIn; });
    click(screen()->prompt()->actionButton());
    EXPECT_EQ(logIn, 1);
}

// ---------------------------------------------------------------------------------------------------

class ResetFormTest : public test::AuthScreenTest {
protected:
    ForgotPasswordScreen* screen() {
        if (!m_screen) m_screen = place(new ForgotPasswordScreen(*container));
        return m_screen;
    }
    ForgotPasswordScreen* m_screen = nullptr;
};

// Follows one screen through its whole life: a local error, a refusal, an accepted request, a
// failed resend and an accepted one. The steps build on each other, so their order cannot be
// changed freely.
TEST_F(ResetFormTest, TheSentViewFollowsOnlyAnAcceptedRequestAndAllowsOneResend) {
    type(screen()->emailField(), QStringLiteral("nobody"));
    pressReturn(screen()->emailField());
    EXPECT_EQ(screen()->emailField()->errorText(), QStringLiteral("Please enter a valid email"));
    EXPECT_EQ(transport->count("POST", "/secure/reset-password"), 0);

    // A refusal keeps the form, with the service's message.
    transport->on("POST", "/secure/reset-password",
                  FakeReply::json(200, R"({"done": false, "message": "No account uses this address."})"));
    type(screen()->emailField(), QStringLiteral("  ada@example.com "));
    click(screen()->sendButton());
    click(screen()->sendButton());  // a second quick click sends nothing more
    ASSERT_TRUE(test::spinUntil([&] { return !screen()->isSending(); }));
    // The two clicks came before any waiting, so the second met a request that was still running.
    EXPECT_EQ(transport->count("POST", "/secure/reset-password"), 1);
    EXPECT_FALSE(screen()->isSent());
    EXPECT_EQ(screen()->errorSlot()->message(), QStringLiteral("No account uses this address."));

    transport->on("POST", "/secure/reset-password", FakeReply::json(200, R"({"done": true, "body": null})"));
    click(screen()->sendButton());
    // Waits for the sent state rather than for the end of sending, which a refusal would reach as
    // well.
    ASSERT_TRUE(test::spinUntil([&] { return screen()->isSent(); }));
    EXPECT_EQ(lastBody("POST", "/secure/reset-password").value("email").toString(), QStringLiteral("ada@example.com"));
    // The screen remembers the trimmed address, the same text that went to the service.
    EXPECT_EQ(screen()->sentTo(), QStringLiteral("ada@example.com"));
    ASSERT_NE(screen()->sentView(), nullptr);
    EXPECT_FALSE(screen()->formView()->isVisibleTo(window.get()));
    EXPECT_TRUE(screen()->resendPrompt()->actionButton()->isEnabled());
    EXPECT_EQ(screen()->resendPrompt()->actionButton()->text(), QStringLiteral("Resend email"));

    // A failed resend leaves the action as it was, with the banner at the end of the sent view.
    transport->setDown(true);
    click(screen()->resendPrompt()->actionButton());
    ASSERT_TRUE(test::spinUntil([&] { return !screen()->isSending(); }));
    // The same accessor is used as in the form view, so a caller need not know which view is
    // showing the banner.
    EXPECT_EQ(screen()->errorSlot()->message(), offlineMessage());
    EXPECT_EQ(screen()->resendPrompt()->actionButton()->text(), QStringLiteral("Resend email"));
    EXPECT_TRUE(screen()->resendPrompt()->actionButton()->isEnabled());

    // With the connection back, the accepting reply scripted earlier still applies, so nothing is
    // scripted again.
    transport->setDown(false);
    click(screen()->resendPrompt()->actionButton());
    EXPECT_FALSE(screen()->resendPrompt()->actionButton()->isEnabled());  // while it runs
    ASSERT_TRUE(test::spinUntil([&] { return screen()->isResent(); }));
    EXPECT_EQ(screen()->resendPrompt()->actionButton()->text(), QStringLiteral("Sent again"));
    // Disabled during the request and still disabled after its success, which is what limits the
    // person to one resend. The failed attempt above did not use it up.
    EXPECT_FALSE(screen()->resendPrompt()->actionButton()->isEnabled());
    EXPECT_TRUE(screen()->errorSlot()->message().isEmpty());
    // One refused, one accepted, one resend without a connection and one that went through: 1 + 1
    // + 1 + 1 = 4. The transport counts the attempt made while it was down.
    EXPECT_EQ(transport->count("POST", "/secure/reset-password"), 4);
    EXPECT_EQ(lastBody("POST", "/secure/reset-password").value("email").toString(), QStringLiteral("ada@example.com"));

    // The button and the Escape key have separate signals. With each counter at exactly 1, neither
    // way out can have set off the other's signal as well.
    int back = 0, goingBack = 0;
    QObject::connect(screen(), &ForgotPasswordScreen::backToLogInRequested, [&] { ++back; });
    QObject::connect(screen(), &ForgotPasswordScreen::backRequested, [&] { ++goingBack; });
    click(screen()->sentBackButton());
    QTest::keyClick(screen()->sentBackButton(), Qt::Key_Escape);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(goingBack, 1);
}

TEST_F(ResetFormTest, AClosedScreenSendsNothingAndHearsNothing) {
    transport->hold("POST", "/secure/reset-password");
    type(screen()->emailField(), QStringLiteral("ada@example.com"));
    click(screen()->sendButton());
    // The request has to be out before the screen is deleted; otherwise there would be no late
    // reply to test.
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("POST", "/secure/reset-password") == 1; }));
    delete m_screen;
    // Cleared so that the accessor cannot hand out the deleted screen.
    m_screen = nullptr;
    transport->release("POST", "/secure/reset-password");
    // Gives the released reply time to come through the event loop, where a callback still tied to
    // the screen would run.
    test::runTurns(5);
    SUCCEED();  // no callback into the deleted screen (the sanitizers would say)
}

// Each form takes the keyboard at once: its first field holds the focus as soon as it shows.
class AuthFormsFocusTest : public test::AuthScreenTest {};

TEST_F(AuthFormsFocusTest, EachFormFocusesItsFirstFieldWhenItShows) {
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    using Make = std::function<std::pair<QWidget*, QLineEdit*>(Container&)>;
    // Each entry builds a form and names the field that should have the focus. The sign-up form
    // starts at the name, the other two at the email address. A new form needs one more entry
    // here.
    const std::pair<const char*, Make> forms[] = {
        {"log in", [](Container& c) -> std::pair<QWidget*, QLineEdit*> {
             auto* s = new LoginScreen(c);
             return {s, s->emailField()->lineEdit()};
         }},
        {"sign up", [](Container& c) -> std::pair<QWidget*, QLineEdit*> {
             auto* s = new SignupScreen(c);
             return {s, s->nameField()->lineEdit()};
         }},
        {"reset", [](Container& c) -> std::pair<QWidget*, QLineEdit*> {
             auto* s = new ForgotPasswordScreen(c);
             return {s, s->emailField()->lineEdit()};
         }},
    };
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        const auto [form, first] = make(*container);
        place(form);
        // Asks the application for its focus widget, so a failure shows which widget has the focus
        // instead, or that none has.
        EXPECT_EQ(QApplication::focusWidget(), first);
        // Removed before the next form is built, so each one starts without the previous form in
        // the window. The field pointer belongs to the form and must not be used after this.
        delete form;
    }
}

}  // namespace
}  // namespace tallowen
