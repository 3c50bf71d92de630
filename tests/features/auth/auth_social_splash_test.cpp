// Google and Apple sign-in from the forms (Apple's browser played by the test) and the team-name sheet; the
// splash screen's intro on the fake clock, its reduced-motion and replayed forms, and its error view.
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "features/auth/presentation/social_buttons.h"
#include "features/auth/presentation/splash_screen.h"
#include "tests/features/auth/auth_screen_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::BrowserPlayer;
using test::FakeReply;

// Runs SocialButtons in the fixture's window, with `errors` collecting each failure that the
// widget reports through its signal.
class SocialButtonsTest : public test::AuthScreenTest {
protected:
    // Apple answers every sign-in with a token for `email`; without one the browser opens and never answers.
    void appleAnswers(std::optional<QString> email) {
        // The lambda keeps its own copy of `email`, as it runs after this call has returned. The
        // token is made from the opened address, so it carries that attempt's nonce.
        browser.visit = [email](const QUrl& opened) -> std::optional<QUrl> {
            if (!email) return std::nullopt;
            return BrowserPlayer::appleAnswer(opened, {{"id_token", BrowserPlayer::appleToken(opened, *email)}});
        };
    }
    SocialButtons* buttons(bool signUp) {
        auto* widget = place(new SocialButtons(*container, signUp));
        // Using the widget as context ends the connection with the widget, so one deleted in a
        // loop adds nothing to `errors` later.
        QObject::connect(widget, &SocialButtons::failed, widget, [this](std::exception_ptr e) { errors.push_back(e); });
        return widget;
    }
    TeamNameSheet* sheetOf(SocialButtons* widget) {
        TlOverlayRoute* route = widget->sheetRoute();
        return route ? qobject_cast<TeamNameSheet*>(route->body()) : nullptr;
    }
    int tokenPosts() const { return transport->count("POST", "/secure/apple/mobile"); }
    // Writes the window to the review folder, when the test run names one.
    void saveForReview(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath(name)));
    }

    QList<std::exception_ptr> errors;
};

TEST_F(SocialButtonsTest, TheOutcomeDecidesWhetherTheTeamSheetShows) {
    struct Case {
        const char* name;
        bool signUp;
        QByteArray reply;  // of the token sign-in; empty: the service is not asked
        bool sheet;
    };
    const Case cases[] = {
        {"log-in, known identity", false, R"({"done": true, "user": {}, "sessionId": "s1", "sessionName": "sid"})",
         false},
        {"log-in, unknown identity", false,
         R"({"done": false, "message": "No account found with this Apple ID", "errorCode": "USER_NOT_FOUND"})", true},
        {"sign-up, any identity", true, {}, true},
    };
    // The cases run on one container, so each has to end with its widget deleted and nobody signed
    // in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appleAnswers(QStringLiteral("new@x.test"));
        transport->clearRequests();
        transport->on("GET", "/secure/verify", FakeReply::json(200, test::kAdaCheck));
        if (!c.reply.isEmpty()) transport->on("POST", "/secure/apple/mobile", FakeReply::json(200, c.reply));
        SocialButtons* widget = buttons(c.signUp);
        click(widget->appleButton());
        EXPECT_EQ(widget->running(), SocialProvider::apple);
        EXPECT_TRUE(widget->appleButton()->isLoading());
        EXPECT_FALSE(widget->googleButton()->isEnabled());
        // An attempt that signs in stops running, while one that needs a team keeps running with
        // its sheet open, so either sign ends the wait. The limit is 10 s before scaling, because
        // Apple's answer travels over a real loopback request.
        ASSERT_TRUE(test::spinUntil([&] { return !widget->running() || widget->sheetRoute(); }, 10000));
        EXPECT_EQ(widget->sheetRoute() != nullptr, c.sheet);
        EXPECT_EQ(tokenPosts(), c.reply.isEmpty() ? 0 : 1);
        // Ada's check is scripted in the sheet cases too, so an empty user here shows that the
        // open sheet has signed nobody in.
        EXPECT_EQ(user().has_value(), !c.sheet);
        // With the sheet open the button keeps its progress, and the row is back.
        if (c.sheet) {
            EXPECT_TRUE(widget->appleButton()->isLoading());
            EXPECT_TRUE(widget->googleButton()->isVisibleTo(window.get()));
            EXPECT_FALSE(widget->cancelButton()->isVisibleTo(window.get()));
            // Closing the sheet abandons the attempt: nothing is created, the buttons are usable again.
            widget->sheetRoute()->close();
            ASSERT_TRUE(test::spinUntil([&] { return !widget->running(); }));
            EXPECT_EQ(tokenPosts(), c.reply.isEmpty() ? 0 : 1);
        }
        EXPECT_TRUE(errors.isEmpty());
        delete widget;
        // The first case leaves Ada signed in; without this the next one would start with a user
        // and fail its check of user().
        test::waitFor(container->notifier(authControllerProvider).logout());
    }
}

TEST_F(SocialButtonsTest, TheSheetRefusesABlankNameThenCompletesTheSignUp) {
    appleAnswers(QStringLiteral("new@x.test"));
    SocialButtons* widget = buttons(true);
    click(widget->appleButton());
    ASSERT_TRUE(test::spinUntil([&] { return sheetOf(widget) != nullptr; }, 10000));
    TeamNameSheet* sheet = sheetOf(widget);
    EXPECT_EQ(sheet->outcome().provider, SocialProvider::apple);

    type(sheet->nameField(), QStringLiteral("   "));
    pressReturn(sheet->nameField());
    EXPECT_EQ(sheet->nameField()->errorText(), QStringLiteral("Required"));
    EXPECT_EQ(tokenPosts(), 0);

    // A refused completion stays in the sheet with the name kept.
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": false, "message": "That team name is taken."})"));
    // type() clears the field first, so the blanks typed before are gone. The spaces round this
    // name stay in the field, and only the request carries it trimmed, as "Acme Studio".
    type(sheet->nameField(), QStringLiteral("  Acme Studio "));
    click(sheet->createButton());
    // The count rises when the request is sent, and isBusy() falls when its answer has been
    // handled. The message can be read once both hold.
    ASSERT_TRUE(test::spinUntil([&] { return tokenPosts() == 1 && !sheet->isBusy(); }));
    EXPECT_EQ(sheet->errorSlot()->message(), QStringLiteral("That team name is taken."));
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("  Acme Studio "));
    EXPECT_FALSE(user());
    TlMotion::settle(widget->window());  // the sheet's entrance
    test::runTurns();
    saveForReview(QStringLiteral("team-name-sheet-refused.png"));

    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": true, "user": {}, "sessionId": "s2", "sessionName": "sid"})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, test::kAdaCheck));
    pressReturn(sheet->nameField());
    ASSERT_TRUE(test::spinUntil([&] { return user().has_value(); }));
    const QJsonObject body = lastBody("POST", "/secure/apple/mobile");
    EXPECT_TRUE(body.value("isSignUp").toBool());
    EXPECT_EQ(body.value("team_name").toString(), QStringLiteral("Acme Studio"));
    // The sheet does not close itself: the buttons keep their progress until the redirect takes the form,
    // and the sheet goes with the buttons.
    ASSERT_TRUE(test::spinUntil([&] { return !sheet->isBusy(); }));
    test::runTurns(5);
    // A QPointer turns null when its object is destroyed, so it can still be read after the delete
    // below, where a plain pointer would dangle.
    QPointer<TlOverlayRoute> route = widget->sheetRoute();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(widget->running(), SocialProvider::apple);
    EXPECT_FALSE(widget->googleButton()->isEnabled());
    delete widget;
    // The predicate moves the fake clock by 50 ms at each look, and spinUntil turns the event loop
    // in between. That gives both timed steps and deferred deletions the chance to end the route.
    EXPECT_TRUE(test::spinUntil([&] {
        clock.advance(50);
        return route.isNull();
    }));
}

TEST_F(SocialButtonsTest, CancelEndsTheBrowserWaitAndOtherRefusalsReachTheForm) {
    appleAnswers(std::nullopt);
    SocialButtons* widget = buttons(false);
    click(widget->appleButton());
    ASSERT_TRUE(test::spinUntil([&] { return browser.opened.size() == 1; }));
    // While the browser waits: the Apple button above "Cancel", Google out of the way.
    EXPECT_TRUE(widget->cancelButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(widget->googleButton()->isVisibleTo(window.get()));
    click(widget->cancelButton());
    ASSERT_TRUE(test::spinUntil([&] { return !widget->running(); }));
    EXPECT_FALSE(widget->cancelButton()->isVisibleTo(window.get()));
    EXPECT_TRUE(widget->googleButton()->isVisibleTo(window.get()));
    EXPECT_TRUE(widget->googleButton()->isEnabled());
    EXPECT_FALSE(widget->appleButton()->isLoading());
    // Cancelling is neither a failure nor a reason to ask for a team: no sheet, no error, no token
    // sent.
    EXPECT_EQ(widget->sheetRoute(), nullptr);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(tokenPosts(), 0);

    // The second attempt uses the same widget, which shows that the cancelled one left it ready
    // for use.
    appleAnswers(QStringLiteral("ada@x.test"));
    // This refusal has no errorCode. The log-in case above with USER_NOT_FOUND opens the sheet,
    // while this one goes out through failed().
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": false, "message": "This account is suspended."})"));
    click(widget->appleButton());
    ASSERT_TRUE(test::spinUntil([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errorMessage(en(), errors.first()), QStringLiteral("This account is suspended."));
    EXPECT_FALSE(widget->running());
    EXPECT_EQ(widget->sheetRoute(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Splash

TEST(SplashCurveTest, TheSoftBounceStaysInRangeAndFallsBackAfterEachPeak) {
    EXPECT_DOUBLE_EQ(splashSoftBounce(0), 0);
    EXPECT_DOUBLE_EQ(splashSoftBounce(1), 1);
    // The points take the curve up and down: it falls from 0.777 at t = 0.364 to 0.678 at 0.545,
    // and from 0.905 at 0.727 to 0.896 at 0.818.
    const std::pair<double, double> points[] = {
        {1 / 2.75, 0.777}, {1.5 / 2.75, 0.678}, {2 / 2.75, 0.905}, {2.25 / 2.75, 0.896}, {2.5 / 2.75, 0.968},
    };
    for (const auto& [t, value] : points) EXPECT_NEAR(splashSoftBounce(t), value, 0.001) << t;
    for (int i = 0; i <= 1000; ++i) {
        const double v = splashSoftBounce(i / 1000.0);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
    }
}

class SplashTest : public test::AuthScreenTest {
protected:
    // Made on the first call and reused after it. The window gets its size first, so the screen is
    // laid out at the size its geometry is checked at.
    SplashScreen* splash() {
        if (!m_splash) {
            window->resize(1000, 600);
            m_splash = place(new SplashScreen(*container));
            QCoreApplication::processEvents();
        }
        return m_splash;
    }
    bool introDone() const { return container->read(splashIntroDoneProvider); }
    SplashScreen* m_splash = nullptr;
};

TEST_F(SplashTest, TheIntroRunsOnTheClockAndEndsAfter3550Ms) {
    using P = SplashScreen::Phase;
    SplashScreen* s = splash();
    clock.advance(0);  // the turn after the first show
    // 27.5 is half the logo's side of 55, so the logo's centre lies on the screen's middle.
    EXPECT_NEAR(s->logoRect().left(), s->width() / 2.0 - 27.5, 0.01);  // alone in the middle before the slide
    struct Step {
        qint64 advance;
        P phase;
        bool logo, name, finished;
    };
    // The times add up to 999, 1000, 1849, 1850, 2100, 3050, 3549 and 3550 ms. The pairs one
    // millisecond apart pin the changes at 1000, 1850 and 3550 exactly; the rows at 2100 and 3050
    // only show that the phase has been reached by then.
    const Step steps[] = {
        {999, P::waiting, false, false, false},   {1, P::logoIn, true, false, false},
        {849, P::logoIn, true, false, false},     {1, P::nameIn, true, true, false},
        {250, P::nameFading, true, true, false},  {950, P::fadingOut, true, true, false},
        {499, P::fadingOut, true, true, false},   {1, P::finished, true, true, true},
    };
    qint64 at = 0;
    for (const Step& step : steps) {
        clock.advance(step.advance);
        at += step.advance;
        SCOPED_TRACE(at);
        EXPECT_EQ(s->phase(), step.phase);
        EXPECT_EQ(s->logoShown(), step.logo);
        EXPECT_EQ(s->nameShown(), step.name);
        EXPECT_EQ(s->isFinished(), step.finished);
        EXPECT_EQ(introDone(), step.finished);
        EXPECT_EQ(s->progressBar()->isVisibleTo(window.get()), step.finished);
    }
    EXPECT_EQ(at, 3550);

    // The geometry once the slide has ended: the pair centred, the name 4 px below the middle.
    ASSERT_TRUE(test::spinUntil([&] { return s->slide() >= 1; }, 3000));
    const qreal w = s->width(), h = s->height();
    // Half the pair is 347/3, about 115.67, so the whole is about 231.33: 55 of logo, 37/3 of gap
    // and 164 of name. At a width of 900 the logo starts at 334.33 and the name at 401.67.
    EXPECT_NEAR(s->logoRect().left(), w / 2 - 347.0 / 3, 0.01);
    EXPECT_NEAR(s->logoRect().top(), h / 2 - 27.5, 0.01);
    EXPECT_NEAR(s->nameRect().left(), w / 2 - 347.0 / 3 + 55 + 37.0 / 3, 0.01);
    EXPECT_NEAR(s->nameRect().top(), h / 2 - 9.5, 0.01);
}

TEST_F(SplashTest, ReducedMotionSkipsTheIntro) {
    theme->setReduceMotion(true);
    SplashScreen* s = splash();
    clock.advance(0);
    EXPECT_TRUE(s->isFinished());
    EXPECT_FALSE(s->logoShown());
    EXPECT_TRUE(introDone());
    EXPECT_TRUE(s->progressBar()->isVisibleTo(window.get()));
}

TEST_F(SplashTest, ShownAgainLaterItPlaysNothing) {
    container->notifier(splashIntroDoneProvider).finish();
    SplashScreen* s = splash();
    clock.advance(5000);
    EXPECT_FALSE(s->logoShown());
    // isFinished() tells of this screen's own run, so it stays false although the shared intro
    // flag is set; the progress bar stays hidden with it.
    EXPECT_FALSE(s->isFinished());
    EXPECT_FALSE(s->progressBar()->isVisibleTo(window.get()));
}

TEST_F(SplashTest, AFailedFirstCheckShowsTheErrorAndItsRetryChecksAgain) {
    // The fixture's controller has already passed its first check in SetUp, so a failing first
    // check needs a container and a transport of its own.
    auto down = std::make_shared<test::FakeTransport>();
    down->setDown(true);
    Container failing(test::scriptedScope(down));
    EXPECT_TRUE(test::spinUntil([&] { return failing.read(authControllerProvider).hasError(); }));
    window->resize(1000, 600);
    SplashScreen* s = place(new SplashScreen(failing));
    EXPECT_TRUE(test::spinUntil([&] { return s->errorView() != nullptr; }));
    // The intro goes on behind the error view.
    clock.advance(3550);
    EXPECT_TRUE(failing.read(splashIntroDoneProvider));
    EXPECT_FALSE(s->progressBar()->isVisibleTo(window.get()));

    down->setDown(false);
    down->on("GET", "/secure/verify", FakeReply::json(200, test::kSignedOutCheck));
    const int checks = down->count("GET", "/secure/verify");
    click(s->errorView()->retryButton());
    EXPECT_TRUE(test::spinUntil([&] { return s->errorView() == nullptr; }));
    EXPECT_EQ(down->count("GET", "/secure/verify"), checks + 1);
    EXPECT_TRUE(s->progressBar()->isVisibleTo(window.get()));
    // The window would keep the screen until TearDown, but `failing` is destroyed at the end of
    // this test, and the screen must go before it.
    delete s;
}

}  // namespace
}  // namespace tallowen
