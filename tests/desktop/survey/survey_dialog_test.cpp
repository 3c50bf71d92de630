// The survey dialog: step rules, the keys, sending, failure and skipping, over a scripted service.
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "features/survey/application/survey_rules.h"
#include "features/survey/presentation/desk_survey_dialog.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Opens the survey dialog over a scripted service and a fake clock and drives it by calls and key
// presses. SetUp starts showDeskSurvey(), keeps its task in `result` and finds the dialog as the
// body of the window's top overlay. The dialog goes through three steps and then sends: success
// shows the thanks and closes two seconds later, failure returns to the last step with the answers
// kept. The task yields true after a sent survey and false after a skipped one. To change an
// answer of the service, a test scripts the same route again before the next request.
class SurveyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Options options = test::scriptedScope(transport);
        // Backed by a file in the temporary folder, so a test can read what skipping has recorded.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        // The override holds a pointer to the fixture's own clock. The clock is declared before
        // the container and so outlives it.
        options.overrides.push_back(surveyClockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The keys tie each question to an answer of the dialog, and the ids are what the sent
        // answers must carry: "organization_type" is sent as "q1".
        transport->on("GET", "/api/v1/surveys/account-setup",
                      FakeReply::json(200, R"({"done": true, "body": {"id": "s1", "questions": [
                          {"id": "q1", "question_key": "organization_type"}, {"id": "q2", "question_key": "user_role"},
                          {"id": "q3", "question_key": "main_use_cases"}, {"id": "q4", "question_key": "previous_tools"},
                          {"id": "q5", "question_key": "how_heard_about"}]}})"));
        transport->on("POST", "/api/v1/surveys/responses", FakeReply::json(200, R"({"done": true, "body": null})"));
        window = std::make_unique<QWidget>();
        auto* theme = new TlTheme(window.get());
        theme->setReduceMotion(true);
        window->resize(1000, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        // A QCoro task runs at once up to its first wait, so the overlay is already up when the
        // next line looks for it.
        result = std::make_unique<QCoro::Task<bool>>(showDeskSurvey(window.get(), *container));
        dialog = qobject_cast<DeskSurveyDialog*>(TlOverlayHost::find(window.get())->top()->body());
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // dialog.
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // The dialog goes with the window, so the pointer is cleared first.
        dialog = nullptr;
        // Has to come before the wait below: a test may leave the dialog open, and its task ends
        // only once the window is gone.
        window.reset();
        // The survey's task ends (dismissed) once its window is gone.
        if (result) {
            EXPECT_TRUE(test::waitUntil([&] { return result->isReady(); }, 5000));
        }
        test::runTurns();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Sends the key where a real key press would go, to the focused widget, and to the dialog
        // itself when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    // Expects to start on the first step and ends on the last one with all answers given but
    // nothing sent; one more next() sends them.
    void fillAll() {
        dialog->chooseOrganization("agency");
        dialog->chooseRole("designer");
        dialog->next();
        dialog->toggleUseCase("time_tracking");
        dialog->toggleUseCase("task_management");
        // The blanks around the name are there to show that the sent answer is trimmed.
        dialog->toolsField()->setPlainText("  Trello ");
        dialog->next();
        dialog->chooseHowHeard("linkedin");
    }
    bool finished() { return test::waitUntil([&] { return result->isReady(); }, 5000); }
    // The body of the latest submission, or an empty array when none was sent or it had no body.
    // The empty list is tested first, since last() needs an element.
    QByteArray sentBody() {
        const QList<HttpRequest> sent = transport->requestsTo("POST", "/api/v1/surveys/responses");
        return sent.isEmpty() || !sent.last().body ? QByteArray() : *sent.last().body;
    }

    // Declared before `preferences`, whose initializer takes its path from here; the folder is
    // also removed after them.
    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath("prefs.ini"));
    test::FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    // Held by pointer because the survey can start only once the container and window exist, and
    // because one test replaces it with a second survey.
    std::unique_ptr<QCoro::Task<bool>> result;
    // Not owned: it is valid only as long as the window is.
    DeskSurveyDialog* dialog = nullptr;
};

TEST_F(SurveyDialogTest, EachStepNeedsItsAnswersAndEnterMovesOn) {
    // The share counts the current step: 1 of 3 is 33%, 2 of 3 is 67%, and the last step shows
    // 100%.
    EXPECT_EQ(dialog->progressText(), "33%");
    // The first step needs both an organization and a role, so one of them leaves the button
    // disabled.
    dialog->chooseOrganization("startup");
    EXPECT_FALSE(dialog->nextButton()->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->step(), 0) << "Enter does nothing on an incomplete step";
    dialog->chooseRole("founder_ceo");
    EXPECT_TRUE(dialog->nextButton()->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->step(), 1);
    EXPECT_EQ(dialog->progressText(), "67%");
    EXPECT_FALSE(dialog->nextButton()->isEnabled());

    // Enter in the tools field starts a new line instead.
    dialog->toggleUseCase("other");
    dialog->toolsField()->setFocus();
    QTest::keyClick(dialog->toolsField(), Qt::Key_Return);
    EXPECT_EQ(dialog->step(), 1);
    // The line break shows that the key did reach the field and wasn't simply lost.
    EXPECT_EQ(dialog->toolsField()->toPlainText(), "\n");
}

// Unticking removes an entry and ticking again appends it, so the list goes from time_tracking,
// task_management to task_management alone, and then to task_management, time_tracking.
TEST_F(SurveyDialogTest, UseCasesKeepTheOrderTheyWereTicked) {
    dialog->toggleUseCase("time_tracking");
    dialog->toggleUseCase("task_management");
    dialog->toggleUseCase("time_tracking");
    dialog->toggleUseCase("time_tracking");
    EXPECT_EQ(dialog->answers().mainUseCases, QList<QString>({"task_management", "time_tracking"}));
}

// Going back to the first step also keeps the answers of the steps after it, here the use cases
// and how the user heard of the service.
TEST_F(SurveyDialogTest, PreviousKeepsEveryAnswer) {
    fillAll();
    EXPECT_EQ(dialog->step(), 2);
    EXPECT_EQ(dialog->progressText(), "100%");
    EXPECT_EQ(dialog->nextButton()->text(), "Complete Survey");
    dialog->previous();
    dialog->previous();
    EXPECT_EQ(dialog->step(), 0);
    EXPECT_EQ(dialog->progressText(), "33%");
    EXPECT_EQ(dialog->answers().organizationType, "agency");
    EXPECT_EQ(dialog->answers().howHeardAbout, "linkedin");
    EXPECT_EQ(dialog->answers().mainUseCases.size(), 2);
}

TEST_F(SurveyDialogTest, SendingShowsThanksAndClosesAfterTwoSeconds) {
    fillAll();
    dialog->next();
    // The phase changes within next() itself, before any reply can arrive.
    EXPECT_EQ(dialog->phase(), DeskSurveyDialog::Phase::sending);
    key(Qt::Key_Escape);
    EXPECT_EQ(dialog->phase(), DeskSurveyDialog::Phase::sending) << "Escape does nothing while sending";
    ASSERT_TRUE(test::waitUntil([&] { return dialog->phase() == DeskSurveyDialog::Phase::done; }, 5000));
    // Compared as a whole: answers stand in the order of the questions, single choices and text go
    // as "answer_text", and the use cases go as a list in "answer_json", in the order they were
    // ticked.
    EXPECT_EQ(sentBody(),
              R"({"survey_id":"s1","answers":[{"question_id":"q1","answer_text":"agency"},)"
              R"({"question_id":"q2","answer_text":"designer"},)"
              R"({"question_id":"q3","answer_json":["time_tracking","task_management"]},)"
              R"({"question_id":"q4","answer_text":"Trello"},{"question_id":"q5","answer_text":"linkedin"}]})");
    // One millisecond short of the two seconds. Events are processed before the check, so a close
    // that came too early would be noticed.
    clock.advance(1999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result->isReady());
    clock.advance(1);
    ASSERT_TRUE(finished());
    // The task can't be copied, so it is moved into the wait.
    EXPECT_TRUE(test::waitFor(std::move(*result)));
}

TEST_F(SurveyDialogTest, AFailedSubmissionKeepsTheAnswersAndCanBeSentAgain) {
    // The HTTP status is 200; it is "done": false that makes this a failure.
    transport->on("POST", "/api/v1/surveys/responses", FakeReply::json(200, R"({"done": false, "message": "no"})"));
    fillAll();
    dialog->next();
    // The wait can't end too early, because next() has already left the asking phase.
    ASSERT_TRUE(test::waitUntil([&] { return dialog->phase() == DeskSurveyDialog::Phase::asking; }, 5000));
    EXPECT_EQ(dialog->step(), 2);
    EXPECT_EQ(dialog->answers().userRole, "designer");
    // Scripting the route again replaces the failing reply.
    transport->on("POST", "/api/v1/surveys/responses", FakeReply::json(200, R"({"done": true, "body": null})"));
    dialog->next();
    EXPECT_TRUE(test::waitUntil([&] { return dialog->phase() == DeskSurveyDialog::Phase::done; }, 5000));
}

TEST_F(SurveyDialogTest, AFailedDefinitionIsAskedForAgainOnTheNextTry) {
    // The first request of the questions failed (while the dialog opened); sending asks again.
    window.reset();
    transport->on("GET", "/api/v1/surveys/account-setup", FakeReply::json(500, R"({"done": false})"));
    window = std::make_unique<QWidget>();
    new TlTheme(window.get());
    window->resize(1000, 900);
    window->show();
    // Takes the place of the task of the first survey, whose window is gone.
    result = std::make_unique<QCoro::Task<bool>>(showDeskSurvey(window.get(), *container));
    // The pointer from SetUp went stale with the first window, so the dialog is looked up again.
    dialog = qobject_cast<DeskSurveyDialog*>(TlOverlayHost::find(window.get())->top()->body());
    fillAll();
    dialog->next();
    // Without the questions there are no ids to send answers for, so the attempt ends back in the
    // asking phase.
    ASSERT_TRUE(test::waitUntil([&] { return dialog->phase() == DeskSurveyDialog::Phase::asking; }, 5000));
    transport->on("GET", "/api/v1/surveys/account-setup",
                  FakeReply::json(200, R"({"done": true, "body": {"id": "s2", "questions": []}})"));
    dialog->next();
    EXPECT_TRUE(test::waitUntil([&] { return dialog->phase() == DeskSurveyDialog::Phase::done; }, 5000));
    // The id "s2" shows that the newly fetched definition is used. It has no questions, so the
    // dialog's answers match none and the list is empty.
    EXPECT_EQ(sentBody(), R"({"survey_id":"s2","answers":[]})");
}

// A plain skip adds one to the show count and yields false, but doesn't dismiss the survey for
// good. The permanent flag may be missing altogether, which counts as false here.
TEST_F(SurveyDialogTest, EscapeSkipsAndRecordsIt) {
    key(Qt::Key_Escape);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(test::waitFor(std::move(*result)));
    EXPECT_EQ(preferences->getInt("survey_show_count"), 1);
    EXPECT_FALSE(preferences->getBool("survey_permanently_dismissed").value_or(false));
}

TEST_F(SurveyDialogTest, SkipWithTheTickDismissesForGood) {
    dialog->setDontShowAgain(true);
    dialog->skipButton()->click();
    ASSERT_TRUE(finished());
    EXPECT_FALSE(test::waitFor(std::move(*result)));
    EXPECT_EQ(preferences->getBool("survey_permanently_dismissed"), true);
    // Dismissing for good writes only its own flag and leaves the show count untouched.
    EXPECT_FALSE(preferences->containsKey("survey_show_count"));
}

}  // namespace
}  // namespace tallowen
