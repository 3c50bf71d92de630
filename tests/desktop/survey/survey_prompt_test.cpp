// The survey prompt: when it asks the service, when it opens the dialog, and that it does so once.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "desktop/widgets/desk_survey_prompt.h"
#include "features/survey/application/survey_rules.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Moves the prompt between routes and through its wait on a fake clock, counting status requests
// and openings instead of showing a dialog. start() has to run first, because prompt() builds the
// widget on its container. On arrival at a fitting route the prompt asks for the survey's status,
// starts a timer if the reply allows it, and calls the opener when the timer fires. settle() gives
// the request its event loop turns, so tests call it before they look at the timer.
class SurveyPromptTest : public ::testing::Test {
protected:
    // The default status, neither completed nor a new user, lets the survey open.
    void start(bool enabled, const char* status = R"({"is_completed": false, "is_new_user": false})") {
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        options.overrides.push_back(surveyClockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        options.overrides.push_back(surveyPromptEnabledProvider.overrideWithValue(enabled));
        container = std::make_unique<Container>(std::move(options));
        // The status is pasted in as the "body" value, so it must be valid JSON itself.
        transport->on("GET", "/api/v1/surveys/account-setup/status",
                      FakeReply::json(200, QByteArray(R"({"done": true, "body": )") + status + "}"));
    }
    // A second call in the same test destroys the earlier prompt, while the count in `opened` goes
    // on.
    DeskSurveyPrompt* prompt(const QString& location) {
        shown = std::make_unique<DeskSurveyPrompt>(*container, location, new QWidget);
        shown->setOpener([this](DeskSurveyPrompt*) { ++opened; });
        return shown.get();
    }
    int statusRequests() const { return transport->count("GET", "/api/v1/surveys/account-setup/status"); }
    // Runs event loop turns only; the fake clock stands still, so no wait of the prompt gets
    // shorter.
    void settle() {
        test::runTurns(8);
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath("prefs.ini"));
    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    // Declared after the container, so the prompt is destroyed before it.
    std::unique_ptr<DeskSurveyPrompt> shown;
    int opened = 0;
};

TEST_F(SurveyPromptTest, WithTheSwitchOffNothingIsAsked) {
    start(false);
    DeskSurveyPrompt* p = prompt("/home");
    settle();
    clock.advance(60'000);
    EXPECT_EQ(statusRequests(), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(p->hasPendingTimer());
}

TEST_F(SurveyPromptTest, OpensOnceFiveSecondsAfterArrivingHome) {
    start(true);
    DeskSurveyPrompt* p = prompt("/home");
    settle();
    ASSERT_TRUE(p->hasPendingTimer());
    // 4999 ms is one short of the wait, and the single millisecond after it opens the survey.
    clock.advance(4999);
    EXPECT_EQ(opened, 0);
    clock.advance(1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(p->isHandled());
    // Leaving and coming back is a new arrival, but a handled prompt doesn't start over.
    p->setRouteLocation("/settings");
    p->setRouteLocation("/home");
    settle();
    clock.advance(10'000);
    EXPECT_EQ(opened, 1) << "at most once per shell";
}

TEST_F(SurveyPromptTest, LeavingBeforeTheTimerFiresWaitsForTheNextArrival) {
    start(true);
    // A project's board is a fitting route as well as home.
    DeskSurveyPrompt* p = prompt("/projects/p1/board");
    settle();
    // Leaving ends the running wait without marking the prompt as handled, so a later arrival can
    // still open the survey.
    p->setRouteLocation("/settings/profile");
    clock.advance(5000);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(p->isHandled());
    p->setRouteLocation("/home");
    settle();
    // The five seconds spent in settings don't count: 4000 ms isn't enough, and 1000 more are
    // needed.
    clock.advance(4000);
    EXPECT_EQ(opened, 0) << "a new wait of five seconds";
    clock.advance(1000);
    EXPECT_EQ(opened, 1);
}

TEST_F(SurveyPromptTest, AStatusThatRulesItOutStopsAsking) {
    start(true, R"({"is_completed": false, "is_new_user": true})");
    DeskSurveyPrompt* p = prompt("/home");
    settle();
    EXPECT_TRUE(p->isHandled());
    EXPECT_FALSE(p->hasPendingTimer());
    p->setRouteLocation("/projects");
    settle();
    // The route change made no second request, because the reply for a new user had settled the
    // matter.
    EXPECT_EQ(statusRequests(), 1);
    clock.advance(10'000);
    EXPECT_EQ(opened, 0);
}

TEST_F(SurveyPromptTest, LocalRulesAndFailuresKeepItQuiet) {
    start(true);
    // The write is awaited, so the prompt created next already finds the flag. It is checked
    // before the service, hence no request.
    test::waitFor(preferences->setBool("survey_permanently_dismissed", true));
    prompt("/home");
    settle();
    EXPECT_EQ(statusRequests(), 0);

    test::waitFor(preferences->setBool("survey_permanently_dismissed", false));
    transport->on("GET", "/api/v1/surveys/account-setup/status", FakeReply::json(500, R"({"done": false})"));
    DeskSurveyPrompt* p = prompt("/home");
    settle();
    EXPECT_FALSE(p->hasPendingTimer());
    // A failed request decides nothing, unlike a status that rules the survey out.
    EXPECT_FALSE(p->isHandled());
    // The next location asks again.
    transport->on("GET", "/api/v1/surveys/account-setup/status",
                  FakeReply::json(200, R"({"done": true, "body": {"is_completed": false}})"));
    p->setRouteLocation("/projects");
    settle();
    // This reply has no "is_new_user", and its absence doesn't hold the survey back.
    EXPECT_TRUE(p->hasPendingTimer());
}

}  // namespace
}  // namespace tallowen
