// The survey's service calls (how replies are read, the answers sent) and the local rules of how often
// it may be offered, over a scripted transport, in-memory preferences and a fake clock.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/network/network_providers.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/survey/application/survey_rules.h"
#include "features/survey/data/survey_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Plays the survey's service calls and its prompt rules inside a container whose transport,
// preferences and clock are replaced by ones the fixture holds. A service test scripts a reply,
// makes the call through api() and waits for it, then checks the parsed result or the last body
// posted. A rules test records skips through rules(), moves the clock and asks again, with the
// preferences carrying the state between calls. The fixture and the container share the same
// objects, so a reply scripted or a clock moved in a test body takes effect on the next call.
// Replies must therefore be scripted before the call that needs them.
class SurveyModelTest : public ::testing::Test {
protected:
    SurveyModelTest() {
        Container::Options options = test::scriptedScope(transport);
        // The overrides have to be in the options before the container is built, because the
        // options are moved into it below.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        // The container gets the address of the fixture's own clock, passed as its base type, so a
        // later clock.advance() changes the time the rules see.
        options.overrides.push_back(surveyClockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    std::shared_ptr<SurveyApi> api() { return container->read(surveyApiProvider); }
    std::shared_ptr<SurveyPromptRules> rules() { return container->read(surveyPromptRulesProvider); }
    // Looks at the latest post only, so after two submits it gives the second body. An empty
    // result means either that nothing was posted or that the post had no body; both fail a
    // comparison with expected JSON instead of dereferencing an empty optional.
    QByteArray sentBody() {
        const QList<HttpRequest> sent = transport->requestsTo("POST", "/api/v1/surveys/responses");
        return sent.isEmpty() || !sent.last().body ? QByteArray() : *sent.last().body;
    }

    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir must stay above this line:
    // the path of the preferences file is built from it.
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath("prefs.ini"));
    // A fixed UTC start keeps the stored skip time predictable; the skip test compares against
    // this very instant.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    // Declared last, so it is destroyed first, while the clock that it holds by plain pointer
    // still exists.
    std::unique_ptr<Container> container;
};

TEST_F(SurveyModelTest, StatusFlagsCountOnlyTheJsonValueTrue) {
    // The text "true" and the number 1 must both read as false. Only the last flag is a real JSON
    // true.
    transport->on("GET", "/api/v1/surveys/account-setup/status",
                  FakeReply::json(200, R"({"done": true, "body": {"is_completed": "true", "is_new_user": 1,
                                           "joined_via_invitation": true}})"));
    const SurveyStatus status = test::waitFor(api()->status());
    EXPECT_FALSE(status.isCompleted);
    EXPECT_FALSE(status.isNewUser);
    EXPECT_TRUE(status.joinedViaInvitation);
    // With the other two flags false, the invitation alone is enough to rule the survey out.
    EXPECT_TRUE(status.rulesOut());
}

TEST_F(SurveyModelTest, DefinitionMapsQuestionKeysToIds) {
    // Questions under "data", one without a key (skipped), a repeated key (the later one wins), numeric ids.
    transport->on("GET", "/api/v1/surveys/account-setup",
                  FakeReply::json(200, R"({"done": true, "body": {"id": 7, "questions": {"data": [
                      {"id": "q1", "question_key": "organization_type"}, {"id": "q0"},
                      {"id": 2, "question_key": "user_role"}, {"id": "q3", "question_key": "user_role"}]}}})"));
    const SurveyDefinition definition = test::waitFor(api()->accountSetup());
    EXPECT_EQ(definition.id, "7");
    // Four questions leave two entries: q0 has no key, and user_role is first given the id 2 and
    // then overwritten by q3.
    EXPECT_EQ(definition.questionIds, (QMap<QString, QString>{{"organization_type", "q1"}, {"user_role", "q3"}}));

    // Scripting the same method and path again replaces the earlier reply. A null id and questions
    // of the wrong type give an empty definition, not an exception.
    transport->on("GET", "/api/v1/surveys/account-setup", FakeReply::json(200, R"({"done": true, "body": {"id": null,
                                                                                     "questions": "none"}})"));
    EXPECT_EQ(test::waitFor(api()->accountSetup()), SurveyDefinition());
}

TEST_F(SurveyModelTest, SubmitSendsAnswersInOrderAndLeavesOutEmptyOrUnknownOnes) {
    // A null body is accepted here: done being true is all that submit needs from the reply.
    transport->on("POST", "/api/v1/surveys/responses", FakeReply::json(200, R"({"done": true, "body": null})"));
    // A QMap iterates by sorted key, which would put how_heard_about first. The expected order q1
    // to q5 thus shows that the answers follow an order of their own, not that of the map.
    const SurveyDefinition all{.id = "s1",
                               .questionIds = {{"organization_type", "q1"},
                                               {"user_role", "q2"},
                                               {"main_use_cases", "q3"},
                                               {"previous_tools", "q4"},
                                               {"how_heard_about", "q5"}}};
    test::waitFor(api()->submit(all, SurveyAnswers{.organizationType = "agency",
                                                   .userRole = "designer",
                                                   .mainUseCases = {"time_tracking", "task_management"},
                                                   .previousTools = "  Trello, Asana \n",
                                                   .howHeardAbout = "twitter"}));
    // The body is compared as exact text, so the order of the JSON keys counts too. The use cases
    // travel as an array under answer_json, the others as answer_text, and the tools lose their
    // outer spaces and newline.
    EXPECT_EQ(sentBody(),
              R"({"survey_id":"s1","answers":[{"question_id":"q1","answer_text":"agency"},)"
              R"({"question_id":"q2","answer_text":"designer"},)"
              R"({"question_id":"q3","answer_json":["time_tracking","task_management"]},)"
              R"({"question_id":"q4","answer_text":"Trello, Asana"},{"question_id":"q5","answer_text":"twitter"}]})");

    // No use case, blank tools, and a definition without "how_heard_about" or "user_role".
    const SurveyDefinition partial{.id = "s1", .questionIds = {{"organization_type", "q1"}, {"main_use_cases", "q3"}}};
    test::waitFor(api()->submit(partial, SurveyAnswers{.organizationType = "startup",
                                                       .userRole = "other",
                                                       .previousTools = "   ",
                                                       .howHeardAbout = "other"}));
    // main_use_cases has an id but no answer, and user_role has an answer but no id; an entry
    // needs both, so only q1 remains.
    EXPECT_EQ(sentBody(), R"({"survey_id":"s1","answers":[{"question_id":"q1","answer_text":"startup"}]})");

    // The HTTP status is 200, yet done is false, and that alone must turn the reply into an
    // exception.
    transport->on("POST", "/api/v1/surveys/responses",
                  FakeReply::json(200, R"({"done": false, "message": "Survey closed"})"));
    EXPECT_THROW(test::waitFor(api()->submit(all, SurveyAnswers{})), RequestException);
}

TEST_F(SurveyModelTest, LocationsBelowHomeAndProjectsAreAllowed) {
    // A match has to end at a path boundary: "/projects/p1" and "/projects?view=grid" pass, while
    // "/projectsx" and "/homework" merely start with the same letters. Query and fragment play no
    // part.
    const std::pair<const char*, bool> cases[] = {
        {"/home", true},          {"/home/inbox", true},     {"/projects", true},
        {"/projects/p1/board?tab=x#top", true}, {"/projects?view=grid", true},
        {"/projectsx", false},    {"/homework", false},      {"/settings/profile", false},
        {"/", false},             {"", false},
    };
    for (const auto& [location, allowed] : cases) {
        EXPECT_EQ(SurveyPromptRules::isAllowedAt(location), allowed) << location;
    }
}

TEST_F(SurveyModelTest, SkipsWaitAWeekAndEndAfterThree) {
    EXPECT_TRUE(rules()->mayShow());
    // An ordinary skip raises the count and stores the current instant, which the checks below
    // read back separately.
    test::waitFor(rules()->skip(false));
    EXPECT_EQ(rules()->showCount(), 1);
    EXPECT_EQ(preferences->getString("survey_skipped_at"), QStringLiteral("2026-03-10T12:00:00.000Z"));
    EXPECT_FALSE(rules()->mayShow());

    // This is 167 hours, one short of the week. The LL suffix makes the final multiplication 64
    // bits wide.
    clock.advance((6 * 24 + 23) * 3600 * 1000LL);
    EXPECT_FALSE(rules()->mayShow()) << "6 days and 23 hours";
    // The total is now exactly 168 hours, so the limit itself already counts as waited.
    clock.advance(3600 * 1000LL);
    EXPECT_TRUE(rules()->mayShow()) << "7 days";

    test::waitFor(rules()->skip(false));
    clock.advance(7 * 24 * 3600 * 1000LL);
    test::waitFor(rules()->skip(false));
    EXPECT_EQ(rules()->showCount(), 3);
    // Thirty days is far beyond the week, so only the count of three can explain the refusal. In
    // milliseconds it is 2,592,000,000, more than a signed 32-bit integer holds.
    clock.advance(30 * 24 * 3600 * 1000LL);
    EXPECT_FALSE(rules()->mayShow()) << "three skips end it for good";
}

TEST_F(SurveyModelTest, DontShowAgainDismissesForGoodAndLeavesTheCount) {
    test::waitFor(rules()->skip(true));
    EXPECT_TRUE(rules()->isDismissed());
    EXPECT_EQ(rules()->showCount(), 0);
    EXPECT_FALSE(preferences->containsKey("survey_skipped_at"));
    // No skip was counted and no instant stored, so the refusal comes from the dismissal alone.
    EXPECT_FALSE(rules()->mayShow());
}

TEST_F(SurveyModelTest, AnUnreadableSkipInstantCountsAsNeverSkipped) {
    // Written straight to the preferences, because skip() stores a readable instant. Text that
    // does not parse must not block the prompt.
    test::waitFor(preferences->setString("survey_skipped_at", "last tuesday"));
    EXPECT_TRUE(rules()->hasWaitedLongEnough());
    EXPECT_TRUE(rules()->mayShow());
}

// The switch is separate from the rules: mayShow() gives true in this same fixture while the
// switch reads false.
TEST_F(SurveyModelTest, TheMasterSwitchIsOffAsShipped) { EXPECT_FALSE(container->read(surveyPromptEnabledProvider)); }

}  // namespace
}  // namespace tallowen
