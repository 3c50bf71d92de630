// The whole application against the stand-in, signed out: the splash intro hands over to the log-in form,
// which signs in with the demo account (typed key by key, Return in the password field) until the shell
// shows; a wrong password shows the service's refusal; "Forgot?" keeps the filled log-in form for going
// back; the reset form's request reaches the service.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QApplication>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/auth/desk_auth_frame.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/forgot_password_screen.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_overlay.h"
#include "features/projects/application/template_providers.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "features/teams/presentation/team_switcher_sheet.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/setup_parts.h"
#include "features/auth/presentation/setup_screen.h"
#include "features/auth/presentation/signup_screen.h"
#include "features/auth/presentation/splash_screen.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// The demo account the README names for people trying the client.
const QString kDemoEmail = QStringLiteral("ada@demo.tallowen.test");
const QString kDemoPassword = QStringLiteral("tallowen-demo");

// Sessions start signed out unless a user is named. The tests work the forms through the widgets
// and read the outcome from the router's location, the form on show or the container's auth state.
class AuthStandinTest : public render::StandinScreenTest {
protected:
    // With 0 for the intro the session begins on the splash, which playIntro() then moves on by
    // hand; the default of -1 goes straight to the log-in form. An empty user means signed out.
    std::unique_ptr<ScreenSession> start(int introMs = -1, const QString& theme = QStringLiteral("light"),
                                         const QString& user = QString()) {
        return startScreen({.user = user, .theme = theme, .size = QSize(1280, 800), .introMs = introMs});
    }
    // The sign-in forms are the content of a DeskAuthFrame, so two casts are needed. The result is
    // null when the router shows something without that frame, such as the shell, or when the
    // frame holds another form. The splash and the setup wizard are screens of their own and are
    // cast directly in their tests.
    template <class Screen>
    static Screen* formOf(ScreenSession& session) {
        auto* frame = qobject_cast<DeskAuthFrame*>(session.app()->routerView()->screen());
        return frame ? qobject_cast<Screen*>(frame->content()) : nullptr;
    }
    // Selecting all first makes the typed text replace what the field holds, so the helper also
    // works on a filled field.
    static void type(TlTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Runs the session until `done` or 15 s (scaled).
    static bool waitUntil(ScreenSession& session, const std::function<bool()>& done) {
        return settleFor(session, done, 15000);
    }
};

TEST_F(AuthStandinTest, TheDemoAccountSignsInThroughTheFormAndReachesTheShell) {
    auto session = start(0);
    ASSERT_EQ(session->router().location(), "/splash");
    ASSERT_NE(qobject_cast<SplashScreen*>(session->app()->routerView()->screen()), nullptr);
    // The intro plays to its end; the check has answered (signed out), so the log-in form follows.
    session->playIntro(3549);
    // One millisecond short of the end the splash must still be there. The next step makes 3549 +
    // 1 = 3550 ms, and only then may the log-in form follow.
    EXPECT_EQ(session->router().location(), "/splash");
    session->playIntro(1);
    ASSERT_EQ(session->router().location(), "/login");

    LoginScreen* login = formOf<LoginScreen>(*session);
    ASSERT_NE(login, nullptr);
    // The address is typed with two spaces in front. Signing in must still succeed, and the user's
    // address checked at the end has none.
    type(login->emailField(), QStringLiteral("  ") + kDemoEmail);
    type(login->passwordField(), kDemoPassword);
    QTest::keyClick(login->passwordField()->lineEdit(), Qt::Key_Return);
    // The router view has a frame once the signed-in shell is up, so this waits for the shell
    // itself and not just for the service's answer.
    ASSERT_TRUE(waitUntil(*session, [&] { return session->app()->routerView()->frame() != nullptr; }));
    EXPECT_EQ(session->router().location(), "/home/overview");
    const auto auth = session->container().read(authControllerProvider);
    // There are two layers: hasValue() says that the auth state is known, and the value inside may
    // still hold no user. Both are checked before the user is read.
    ASSERT_TRUE(auth.hasValue() && auth.value());
    EXPECT_EQ((*auth.value())->email, kDemoEmail);
}

// The quit key works on the sign-in page too, not only in the signed-in frame.
TEST_F(AuthStandinTest, CtrlQQuitsFromTheSignInPage) {
    auto session = start();
    ASSERT_NE(formOf<LoginScreen>(*session), nullptr);
    QWidget* window = session->window();
    ASSERT_TRUE(window->isVisible());
    // Shortcuts are matched against the active window, so the window has to be active before the
    // key is sent.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // With no focus widget the key goes to the window itself, as keyClick() needs a widget to send
    // to.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    session->settle();
    // The window going from visible to hidden is the sign of quitting that can be seen from inside
    // the test.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AuthStandinTest, AWrongPasswordShowsTheServicesRefusal) {
    auto session = start();
    LoginScreen* login = formOf<LoginScreen>(*session);
    ASSERT_NE(login, nullptr);
    type(login->emailField(), kDemoEmail);
    type(login->passwordField(), QStringLiteral("not-the-password"));
    QTest::mouseClick(login->logInButton(), Qt::LeftButton);
    // Not being busy is also true before the request starts, so the wait asks for an error as
    // well; together they mean that the refusal has arrived and the form can be used again.
    ASSERT_TRUE(waitUntil(*session, [&] { return !login->isBusy() && login->lastError(); }));
    EXPECT_EQ(login->errorSlot()->message(), QStringLiteral("Incorrect email or password."));
    // A refusal must leave the person on the log-in page, with no step towards the shell.
    EXPECT_EQ(session->router().location(), "/login");
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("login-refused-none-light-en.png"))));
}

TEST_F(AuthStandinTest, ForgotKeepsTheFilledLogInFormForGoingBack) {
    auto session = start();
    LoginScreen* login = formOf<LoginScreen>(*session);
    ASSERT_NE(login, nullptr);
    type(login->emailField(), kDemoEmail);
    type(login->passwordField(), QStringLiteral("half-typed"));
    QTest::mouseClick(login->forgotLink(), Qt::LeftButton);
    session->settle();
    ASSERT_EQ(session->router().location(), "/forgot-password");
    // The form is taken from the router again after each change of location. The cast doubles as
    // the check that the right form is on show.
    ForgotPasswordScreen* reset = formOf<ForgotPasswordScreen>(*session);
    ASSERT_NE(reset, nullptr);

    // Going back returns to the filled log-in form.
    QTest::keyClick(reset->emailField()->lineEdit(), Qt::Key_Escape);
    session->settle();
    ASSERT_EQ(session->router().location(), "/login");
    // Looked up anew instead of reusing the old pointer, because the claim is about the form the
    // router shows now.
    login = formOf<LoginScreen>(*session);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->emailField()->text(), kDemoEmail);
    // The password counts as much as the address here: coming back by Escape must lose neither.
    EXPECT_EQ(login->passwordField()->text(), QStringLiteral("half-typed"));

    // "Back to log in" gives a fresh form; the reset request reaches the service first.
    QTest::mouseClick(login->forgotLink(), Qt::LeftButton);
    session->settle();
    reset = formOf<ForgotPasswordScreen>(*session);
    ASSERT_NE(reset, nullptr);
    type(reset->emailField(), kDemoEmail);
    QTest::keyClick(reset->emailField()->lineEdit(), Qt::Key_Return);
    // The sent state has its own back button, used below, so the test waits for it before
    // clicking.
    ASSERT_TRUE(waitUntil(*session, [&] { return reset->isSent(); }));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("forgot-password-sent-none-light-en.png"))));
    QTest::mouseClick(reset->sentBackButton(), Qt::LeftButton);
    session->settle();
    ASSERT_EQ(session->router().location(), "/login");
    login = formOf<LoginScreen>(*session);
    ASSERT_NE(login, nullptr);
    // The other way back behaves differently on purpose of this check: Escape kept "half-typed" in
    // the password field, while the button after a sent request leads to empty fields.
    EXPECT_TRUE(login->emailField()->text().isEmpty());
    EXPECT_TRUE(login->passwordField()->text().isEmpty());

    // "Create an account" and back.
    QTest::mouseClick(login->prompt()->actionButton(), Qt::LeftButton);
    session->settle();
    ASSERT_EQ(session->router().location(), "/signup");
    SignupScreen* signup = formOf<SignupScreen>(*session);
    ASSERT_NE(signup, nullptr);
    // Both forms carry a prompt with one action leading to the other form, so the same kind of
    // click goes back to the log-in page.
    QTest::mouseClick(signup->prompt()->actionButton(), Qt::LeftButton);
    session->settle();
    EXPECT_EQ(session->router().location(), "/login");
}

TEST_F(AuthStandinTest, ANewcomerLandsOnTheSetupWizardAndFinishesInTheNewProject) {
    auto session = start(-1, QStringLiteral("light"), QStringLiteral("nia@northwind.tallowen.test"));
    session->go(QStringLiteral("/home/overview"));
    session->settle();
    // This user is signed in but has not finished the setup, so asking for the home page ends on
    // the wizard.
    ASSERT_EQ(session->router().location(), "/setup");
    auto* setup = qobject_cast<SetupScreen*>(session->app()->routerView()->screen());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->organizationField()->text(), QStringLiteral("Northwind"));
    session->go(QStringLiteral("/projects"));  // any other location leads back to the wizard
    session->settle();
    ASSERT_EQ(session->router().location(), "/setup");
    // The screen is fetched again after the second redirect, since the earlier pointer may belong
    // to a wizard that has been replaced.
    setup = qobject_cast<SetupScreen*>(session->app()->routerView()->screen());
    ASSERT_NE(setup, nullptr);

    QTest::mouseClick(setup->continueButton(), Qt::LeftButton);
    QTest::mouseClick(setup->chips().at(1), Qt::LeftButton);
    QTest::mouseClick(setup->continueButton(), Qt::LeftButton);
    // Steps count from 0, so two presses of Continue lead to step 2, the one with the member
    // addresses. The chip chosen in between belongs to the project step.
    ASSERT_EQ(setup->step(), 2);
    type(setup->memberFields().front(), QStringLiteral("kai@northwind.tallowen.test"));
    QTest::mouseClick(setup->continueButton(), Qt::LeftButton);
    // The slash at the end matters: the plain list at /projects would not match, so the wait ends
    // on a single project's page.
    ASSERT_TRUE(waitUntil(*session, [&] { return session->router().location().startsWith("/projects/"); }));
    const auto auth = session->container().read(authControllerProvider);
    ASSERT_TRUE(auth.hasValue() && auth.value());
    // The controller's user must be up to date as well. As seen above, a user without a finished
    // setup is led back to the wizard from other locations.
    EXPECT_TRUE((*auth.value())->setupCompleted);
}

// The wizard's three steps as images, in both themes, in English and Albanian.
TEST_F(AuthStandinTest, TheSetupStepsRender) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("sq")}) {
            ASSERT_TRUE(standin->reset());
            auto session = startScreen({.location = QStringLiteral("/setup"),
                                        .user = QStringLiteral("nia@northwind.tallowen.test"),
                                        .theme = theme,
                                        .locale = locale,
                                        .size = QSize(1280, 800)});
            session->settle();
            auto* setup = qobject_cast<SetupScreen*>(session->app()->routerView()->screen());
            ASSERT_NE(setup, nullptr);
            // The suffix is shared by the three images of one turn, for example
            // setup-project-nia-light-sq.png.
            const QString suffix = QStringLiteral("-nia-%1-%2.png").arg(theme, locale);
            QTest::mouseClick(setup->continueButton(), Qt::LeftButton);
            // The templates are loaded from the service, so the cards may not be there right after
            // the step opens; clicking the second one needs the wait.
            ASSERT_TRUE(waitUntil(*session, [&] { return setup->templateCards().size() == 4; }));
            QTest::mouseClick(setup->templateCards().at(1), Qt::LeftButton);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("setup-project") + suffix)));
            // The cards on show come from loaded templates, so the provider is expected to have
            // its value already and is read without another wait.
            const auto templates = session->container().read(tallowenTemplatesProvider);
            ASSERT_TRUE(templates.hasValue());
            // The browser is opened directly over the wizard, with the loaded templates and the
            // wizard's current choice, so its image shows the template picked above.
            TlOverlayRoute* browser =
                tlOpenDeskDialog(setup, new SetupTemplateBrowser(templates.value(), setup->chosenTemplate()));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("setup-browser") + suffix)));
            // Closed and settled before the wizard goes on, so that the dialog is not in the
            // members image.
            browser->close();
            session->settle();
            QTest::mouseClick(setup->chips().at(0), Qt::LeftButton);
            QTest::mouseClick(setup->continueButton(), Qt::LeftButton);
            type(setup->memberFields().front(), QStringLiteral("kai@northwind.tallowen.test"));
            // Adds a second address field, which back() then finds. The image thus shows a proper
            // address beside one that is not an address.
            setup->addEmail();
            type(setup->memberFields().back(), QStringLiteral("not-an-address"));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("setup-members") + suffix)));
        }
    }
}

// The team switcher and the invite form over the shell, as the owner (who has a pending invitation), in
// both themes, in English and Albanian.
TEST_F(AuthStandinTest, TheTeamSheetsRender) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("sq")}) {
            // As with the setup steps, each combination starts from fresh data, so the teams and
            // the pending invitation are the same in all four.
            ASSERT_TRUE(standin->reset());
            auto session = startScreen(
                {.location = QStringLiteral("/home/overview"), .theme = theme, .locale = locale, .size = QSize(1280, 800)});
            session->settle();
            QWidget* shell = session->app()->routerView()->frame();
            ASSERT_NE(shell, nullptr);
            const QString suffix = QStringLiteral("-owner-%1-%2.png").arg(theme, locale);

            showTeamSwitcher(shell, session->container());
            session->settle();
            // The sheet is searched from the shell's window, not from the shell, because an
            // overlay need not be a child of the widget it was opened from.
            auto* sheet = shell->window()->findChild<TeamSwitcherSheet*>();
            ASSERT_NE(sheet, nullptr);
            // isVisibleTo() asks whether the block is hidden within the sheet, whatever the state
            // of the sheet's own parents.
            EXPECT_TRUE(sheet->invitationsBlock()->isVisibleTo(sheet));
            EXPECT_EQ(sheet->teamRows().size(), 2);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("team-switcher") + suffix)));
            // The switcher is closed through the overlay route that holds it, and the session
            // settles, before the invite dialog opens; otherwise both would be in the next image.
            TlOverlayRoute::of(sheet)->close();
            session->settle();

            showInviteTeamDialog(shell, session->container());
            session->settle();
            auto* form = shell->window()->findChild<InviteTeamForm*>();
            ASSERT_NE(form, nullptr);
            // The text mixes the cases the field has to handle: an address ended by a comma, one
            // with capitals ended by a space, a word that is no address, and a last word with no
            // separator after it.
            QTest::keyClicks(form->field(), QStringLiteral("kai@demo.tallowen.test, Lea@Demo.Tallowen.test oops lin"));
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("invite-team") + suffix)));
        }
    }
}

}  // namespace
}  // namespace tallowen
