// The quick-add sheet and the project picker: the end date a due choice gives (calendar days, also across a
// change of the clocks), the priority shown and sent, the buttons before a project and a title, what one
// press sends and reports, and the picker's paused search, archived projects and the managed-by filter.
#include "features/tasks/presentation/widgets/quick_add_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/presentation/widgets/project_picker_sheet.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

PriorityOption quickPriority(const char* id, const char* name, int value) {
    return PriorityOption({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .value = value});
}

// Only "med" has the value 1, and the tests rest on that: with the full list it is shown unasked,
// and a list of the entries at 0 and 2 has no such default.
const QList<PriorityOption> kQuickPriorities = {quickPriority("low", "Low", 0), quickPriority("med", "Medium", 1),
                                                quickPriority("high", "High", 2)};

// What the scripted quick-add action does with a request.
struct QuickScript {
    // A request is recorded before the delay and before a scripted refusal, so the size counts
    // attempts and not tasks created.
    QList<QuickAddRequest> requests;
    // Makes the action throw after the request has been recorded and the delay has passed.
    bool fail = false;
    // The action still returns the task id "t9" and only adds assignError, so this stands for a
    // task that exists but has no assignee.
    bool assignFails = false;
    // Counted on the fake clock: a send with a delay stays open until the test advances the clock
    // by this much. With 0 the wait is skipped altogether.
    qint64 delayMs = 0;
};

// Runs the real sheet inside a TlNoticeHost, with the clock, user, priorities, project detail and
// quick-add action replaced in the container. There is no SetUp, so each test calls start() before
// it opens a sheet. What the sheet does is then read in three places: script->requests for what
// was sent, the window for notices, and navigated for the places it wanted to go.
class QuickAddSheetTest : public ::testing::Test {
protected:
    // The overrides have to be complete before the Container is built, because the options are
    // moved into it. The priorities are a parameter so that a test can leave out the one with
    // value 1.
    void start(QList<PriorityOption> priorities = kQuickPriorities) {
        Container::Options options;
        options.overrides.push_back(clockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .name = QStringLiteral("Ada Lovelace"),
                      .teamMemberId = QStringLiteral("m1")})));
        options.overrides.push_back(taskPrioritiesProvider.overrideWithValue(priorities));
        // Answers any id with the same project, so the "Website" expected on the chip and in the
        // notice comes from here. The sheet itself is given only the id.
        options.overrides.push_back(projectDetailProvider.overrideWith(
            [](Ref, QString id) -> QCoro::Task<ProjectDetail> {
                ProjectDetailFields f;
                f.id = id;
                f.name = QStringLiteral("Website");
                f.colorCode = QStringLiteral("#164c9b");
                co_return ProjectDetail(f);
            }));
        // A local copy of the shared pointer lets the action capture the script by value and keep
        // it alive, without capturing the fixture. Both sides still see one script, so a test may
        // change its fields after start().
        std::shared_ptr<QuickScript> script = this->script;
        FakeClock* fake = &clock;
        options.overrides.push_back(quickAddProvider.overrideWithValue(
            QuickAdd([script, fake](QuickAddRequest request) -> QCoro::Task<QuickAddResult> {
                script->requests.append(request);
                if (script->delayMs > 0) co_await fake->delay(script->delayMs);
                if (script->fail) throw RequestException(QStringLiteral("Refused"));
                QuickAddResult result;
                result.taskId = QStringLiteral("t9");
                if (script->assignFails)
                    result.assignError = std::make_exception_ptr(RequestException(QStringLiteral("No")));
                co_return result;
            })));
        container = std::make_unique<Container>(std::move(options));
        content = new QWidget;
        window = std::make_unique<TlNoticeHost>(content);
        window->resize(900, 900);
        // The qualified name calls QWidget's own show(), whatever TlNoticeHost declares under that
        // name.
        window->QWidget::show();
    }
    void TearDown() override {
        // Pending work runs while the window and the container both still exist. The window then
        // goes first, because its sheet was opened on the container.
        settle();
        window.reset();
        container.reset();
    }
    void settle() {
        // Handling events can give the container work and flushing it can post new events, so one
        // round may not be enough. Ten rounds are a bound and not a promise, which is why slower
        // results are awaited with waitUntil around this call.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    QuickAddSheet* open(QuickAddOptions options = {}) {
        // Records the location instead of going there. It replaces any navigate callback the
        // caller has put into the options.
        options.navigate = [this](const QString& location) { navigated.append(location); };
        route = showQuickAddSheet(content, *container, std::move(options));
        settle();
        return window->findChild<QuickAddSheet*>();
    }
    // Opens the sheet with only a project id and returns once the project's name has arrived.
    // Without this wait, a check of the chip or of the notice text could run while the name is
    // still empty.
    QuickAddSheet* openInProject() {
        QuickAddOptions options;
        options.projectId = QStringLiteral("p1");
        QuickAddSheet* sheet = open(options);
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return sheet->shownProject() && !sheet->shownProject()->name.isEmpty();
        }));
        return sheet;
    }

    // The fixed day behind the due chips: Tomorrow has to give 15 May 2025, whatever day the tests
    // run on.
    FakeClock clock{QDateTime(QDate(2025, 5, 14), QTime(15, 30))};
    std::shared_ptr<QuickScript> script = std::make_shared<QuickScript>();
    std::unique_ptr<Container> container;
    std::unique_ptr<TlNoticeHost> window;
    QWidget* content = nullptr;
    // A QPointer turns null when the route is deleted, so after a successful send a test can
    // accept both a route that is gone and one that is still closing.
    QPointer<TlOverlayRoute> route;
    QStringList navigated;
};

}  // namespace

TEST(QuickAddRules, EndDatesCountCalendarDaysAlsoAcrossAChangeOfTheClocks) {
    // Set before the first QDateTime is built, since those below are in local time and the two
    // changes of the clocks exist only in a zone such as this one.
    ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        QuickAddDue due;
        QDateTime now;
        std::optional<QDate> expected;
    };
    const QDateTime evening(QDate(2025, 12, 31), QTime(23, 30));
    // The week from 20 October shows the difference best: 604,800 s after midnight is 26 October
    // 23:00, one hour short, while seven calendar days give the 27th.
    const Case cases[] = {
        {QuickAddDue::none, evening, std::nullopt},
        {QuickAddDue::today, evening, QDate(2025, 12, 31)},
        {QuickAddDue::tomorrow, evening, QDate(2026, 1, 1)},  // across the year's end
        // The clocks go back on 26 October: a day of 25 hours would have kept 86,400 s on the same day.
        {QuickAddDue::tomorrow, QDateTime(QDate(2025, 10, 26), QTime(0, 0)), QDate(2025, 10, 27)},
        {QuickAddDue::nextWeek, QDateTime(QDate(2025, 10, 20), QTime(0, 0)), QDate(2025, 10, 27)},
        // The clocks go forward on 30 March.
        {QuickAddDue::nextWeek, QDateTime(QDate(2025, 3, 27), QTime(0, 0)), QDate(2025, 4, 3)},
        {QuickAddDue::pick, evening, QDate(2025, 5, 14)},
    };
    // Every row passes 14 May 2025 as the picked date, but only the pick row may return it. The
    // enum's number and the time are printed so that a failing row can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(quickAddEndDate(c.due, QDate(2025, 5, 14), c.now), c.expected) << int(c.due) << c.now.toString().toStdString();
}

TEST(QuickAddRules, ThePriorityShownIsTheChosenElseTheValueOneElseNone) {
    EXPECT_EQ(quickAddShownPriority(kQuickPriorities, std::nullopt), QStringLiteral("med"));
    EXPECT_EQ(quickAddShownPriority(kQuickPriorities, QStringLiteral("high")), QStringLiteral("high"));
    // With only the values 0 and 2 left there is no fallback to the first or the nearest priority.
    EXPECT_EQ(quickAddShownPriority({kQuickPriorities.at(0), kQuickPriorities.at(2)}, std::nullopt), std::nullopt);
    // The values -1 and 7 lie outside the list's 0 to 2 and still get a colour: the low one below
    // the range, the critical one above it.
    EXPECT_EQ(taskPriorityColor(TlColors::dark(), -1), TlColors::dark().priorityLow);
    EXPECT_EQ(taskPriorityColor(TlColors::dark(), 7), TlColors::dark().priorityCritical);
}

TEST_F(QuickAddSheetTest, WithoutAProjectThePrimaryButtonAsksForOne) {
    start();
    QuickAddSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Choose a project"));
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->moreButton()->isEnabled());
    EXPECT_EQ(sheet->projectChip()->text(), QStringLiteral("Choose a project"));
    // With a title typed, the project is the only thing missing, so the empty request list below
    // is due to the project alone.
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Plan"));
    // The button opens the picker instead of sending anything.
    sheet->primaryButton()->click();
    settle();
    EXPECT_TRUE(window->findChild<ProjectPickerSheet*>());
    EXPECT_TRUE(script->requests.isEmpty());
}

// A blank title sends nothing: the buttons stay reachable, and a press (or Return in the title) says what
// is missing and puts the focus back in the title; the line goes once a title is typed, and Return creates.
TEST_F(QuickAddSheetTest, OpenedInAProjectShowsItsNameOnceLoadedAndABlankTitleIsMarked) {
    start();
    QuickAddSheet* sheet = openInProject();
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Create task"));
    EXPECT_EQ(sheet->projectChip()->text(), QStringLiteral("Website"));
    // Three spaces make the field non-empty but still count as blank. Typing them shows no error
    // yet; that waits for a press.
    QTest::keyClicks(sheet->titleField(), QStringLiteral("   "));
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->moreButton()->isEnabled());
    EXPECT_FALSE(sheet->titleError()->isVisibleTo(sheet));
    // The focus is moved away from the title first. Otherwise the focus check after the press
    // would also pass if the press had left the focus alone.
    sheet->moreButton()->setFocus(Qt::TabFocusReason);
    sheet->moreButton()->click();
    settle();
    EXPECT_TRUE(script->requests.isEmpty());
    EXPECT_TRUE(sheet->titleError()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->titleError()->text(), QStringLiteral("Task name is required."));
    EXPECT_EQ(QApplication::focusWidget(), sheet->titleField());
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(script->requests.isEmpty());
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Plan"));
    EXPECT_FALSE(sheet->titleError()->isVisibleTo(sheet));
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return !script->requests.isEmpty();
    }));
    // "Plan" was typed behind the three spaces, so the name is trimmed here and the test leaves
    // open whether the request carries them.
    EXPECT_EQ(script->requests.first().name.trimmed(), QStringLiteral("Plan"));
}

TEST_F(QuickAddSheetTest, SendsTheFieldsWithThePriorityShownAndReportsTheTask) {
    start();
    QuickAddSheet* sheet = openInProject();
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Write the brief"));
    // Today tapped twice is no date; Tomorrow then counts from the clock's day.
    sheet->dueChips().at(0)->click();
    sheet->dueChips().at(0)->click();
    EXPECT_EQ(sheet->due(), QuickAddDue::none);
    sheet->dueChips().at(1)->click();
    ASSERT_EQ(sheet->priorityButtons().size(), 3);
    EXPECT_TRUE(sheet->priorityButtons().at(1)->isSelected());  // value 1, not tapped
    sheet->primaryButton()->click();
    // The notice follows the send, so once it is there the request has been recorded and the size
    // check below cannot come too early.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return window->hasNotice();
    }));
    ASSERT_EQ(script->requests.size(), 1);
    const QuickAddRequest& sent = script->requests.first();
    EXPECT_EQ(sent.name, QStringLiteral("Write the brief"));
    EXPECT_EQ(sent.projectId, QStringLiteral("p1"));
    // Nothing in this test touches the assignment, so this is the sheet's default.
    EXPECT_TRUE(sent.assignToMe);
    // The clock stands at 14 May 2025, and Tomorrow adds one calendar day.
    EXPECT_EQ(sent.endDate, QDate(2025, 5, 15));
    EXPECT_EQ(sent.priorityId, QStringLiteral("med"));  // the one shown selected is the one sent
    EXPECT_EQ(window->noticeText(), QStringLiteral("Added to Website"));
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::success);
    EXPECT_TRUE(!route || route->isClosing());
    // The primary button stays where it is; opening the new task belongs to the More button.
    EXPECT_TRUE(navigated.isEmpty());
}

TEST_F(QuickAddSheetTest, WithoutAValueOnePriorityTheRowShowsNoneSelectedAndNoneIsSent) {
    // Leaves the values 0 and 2, so no priority qualifies as the default.
    start({kQuickPriorities.at(0), kQuickPriorities.at(2)});
    QuickAddSheet* sheet = openInProject();
    // Having no default does not hide the row; the user can still choose from it.
    EXPECT_FALSE(sheet->priorityRow()->isHidden());
    for (QuickAddPriorityButton* button : sheet->priorityButtons()) EXPECT_FALSE(button->isSelected());
    QTest::keyClicks(sheet->titleField(), QStringLiteral("A"));
    sheet->submit();
    settle();
    ASSERT_EQ(script->requests.size(), 1);
    EXPECT_EQ(script->requests.first().priorityId, std::nullopt);
}

TEST_F(QuickAddSheetTest, MoreOpensTheTaskAndAFailedAssignmentIsAnInfoNotice) {
    start();
    script->assignFails = true;
    QuickAddSheet* sheet = openInProject();
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Follow up"));
    sheet->priorityButtons().at(2)->click();
    sheet->moreButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return window->hasNotice();
    }));
    EXPECT_EQ(script->requests.first().priorityId, QStringLiteral("high"));
    // The failed assignment does not stop the navigation, since the task exists: "p1" is the
    // sheet's project and "t9" the id the script returned.
    EXPECT_EQ(navigated, QStringList{Routes::task(QStringLiteral("p1"), QStringLiteral("t9"))});
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::info);
    EXPECT_EQ(window->noticeText(), tlCatalogue(content).taskAddedNotAssigned());
}

TEST_F(QuickAddSheetTest, AFailureKeepsTheSheetAndClosingWhileSendingStillTells) {
    start();
    script->fail = true;
    QuickAddSheet* sheet = openInProject();
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Kept"));
    sheet->submit();
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return window->hasNotice();
    }));
    EXPECT_EQ(window->noticeKind(), TlNoticeKind::error);
    EXPECT_FALSE(sheet->isBusy());
    // The route is used without a null check here because a refused send must leave it open, ready
    // for the second try below.
    EXPECT_FALSE(route->isClosing());
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Kept"));

    // The old error notice has to go, or the last wait of this test would find it and end at once.
    window->dismiss();
    script->fail = false;
    // Holds the second send open on the fake clock, which gives the test time to close the sheet
    // in between.
    script->delayMs = 500;
    sheet->submit();
    settle();
    EXPECT_TRUE(sheet->isBusy());
    // Accepts either way of blocking a second press, a disabled button or one that shows it is
    // loading. Only a button that is enabled and not loading fails.
    EXPECT_FALSE(sheet->primaryButton()->isEnabled() && !sheet->primaryButton()->isLoading());
    // Closed while the request is still waiting. From here on the test reads only the script and
    // the window, because the sheet may be deleted along with its route.
    route->close();
    settle();
    clock.advance(500);
    settle();
    // The count of 2 includes the refused first try, so exactly one request came from the second
    // submit.
    EXPECT_EQ(script->requests.size(), 2);  // the task is still created
    // and what follows it comes all the same: the notice of where it went.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return window->hasNotice();
    }));
    EXPECT_NE(window->noticeKind(), TlNoticeKind::error);
}

// ---- the project picker ----

namespace {

// Builds the answer of the project list from names, with the rest derived from the index: project
// i has the id "p<i>", i tasks, and the manager m1 when i is even or m2 when odd. Projects from
// archivedFrom on are archived, and -1 archives none. For {"Alpha", "Beta", "Gamma"} and 2, Beta
// is p1 under m2 and Gamma is archived.
QByteArray pickerPage(const QStringList& names, int archivedFrom = -1) {
    QByteArray items;
    for (int i = 0; i < names.size(); ++i) {
        if (i) items += ',';
        // Each arg() fills the lowest marker left, and all places where it occurs, so the first
        // call sets both the id and the task count. A name must not contain a marker such as %3
        // itself, as the next call would fill it.
        items += QStringLiteral(R"({"id": "p%1", "name": "%2", "color_code": "#164c9b", "all_tasks_count": %1,
            "archived": %3, "client_name": "%4", "project_manager": {"id": "%5"}})")
                     .arg(i)
                     .arg(names.at(i))
                     .arg(archivedFrom >= 0 && i >= archivedFrom ? "true" : "false")
                     .arg(i == 0 ? "" : "Acme")
                     .arg(i % 2 ? "m2" : "m1")
                     .toUtf8();
    }
    return R"({"done": true, "body": {"total": 3, "data": [)" + items + "]}}";
}

// Unlike the sheet's fixture, this one scripts the HTTP answers and lets the picker load its
// projects through the providers. The pause before a search runs on the fake clock, so typing
// alone sends nothing until a test advances it.
class ProjectPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/projects"), [](const HttpRequest& request) {
            bool zed = false;
            // Only the exact text "Zed" gets the second page. A search sent with its trailing
            // space would get the first one, so the rows shown also prove the trimming.
            for (const auto& [key, value] : request.query)
                if (key == QStringLiteral("search") && value == QStringLiteral("Zed")) zed = true;
            if (zed) return FakeReply::json(200, pickerPage({"Zed", "Zed old"}, 1));
            return FakeReply::json(200, pickerPage({"Alpha", "Beta", "Gamma"}, 2));
        });
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(static_cast<Clock*>(&clock)));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        window->resize(800, 900);
        window->show();
    }
    void TearDown() override {
        settle();
        window.reset();
        container.reset();
    }
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    // Opens the picker with p1 as the current project, which is why Beta carries the tick in the
    // tests. It returns as soon as the results are no longer loading, whatever form they have
    // then.
    ProjectPickerSheet* open(std::optional<QString> managedBy = std::nullopt) {
        openProjectPicker(window.get(), *container, QStringLiteral("p1"), std::move(managedBy),
                          [this](const Project& project) { picked = project->id; });
        auto* sheet = window->findChild<ProjectPickerSheet*>();
        EXPECT_TRUE(waitUntil([&] {
            settle();
            return sheet->results()->form() != QStringLiteral("loading");
        }));
        return sheet;
    }
    // Joins the text and the tick of each row, so that one comparison covers order, filtering and
    // selection.
    QStringList shown(ProjectPickerSheet* sheet) {
        QStringList out;
        for (TlOptionRow* row : sheet->rows()) out << row->text() + (row->isSelected() ? QStringLiteral(" ✓") : QString());
        return out;
    }
    // Counts the list requests with and without a search text, the one made on opening included.
    int loads() { return transport->count("GET", QStringLiteral("/api/v1/projects")); }

    FakeClock clock;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    // Stays empty until the picker reports a choice, so a test can also check that nothing was
    // chosen.
    std::optional<QString> picked;
};

}  // namespace

TEST(ProjectPickerRules, SubtitleAndManagedBy) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    ProjectFields plain;
    plain.id = QStringLiteral("a");
    plain.allTasksCount = 1;
    // A project without a client shows the count alone, "1 task". With a client the name comes
    // first, and a count of 0 is written as "No tasks".
    plain.clientName = QString();
    plain.projectManagerId = QStringLiteral("m1");
    ProjectFields client = plain;
    client.id = QStringLiteral("b");
    client.allTasksCount = 0;
    client.clientName = QStringLiteral("Acme");
    client.projectManagerId = QStringLiteral("m2");
    EXPECT_EQ(projectPickerSubtitle(l10n, Project(plain)), QStringLiteral("1 task"));
    EXPECT_EQ(projectPickerSubtitle(l10n, Project(client)), QStringLiteral("Acme · No tasks"));
    const QList<Project> both = {Project(plain), Project(client)};
    // No manager given means no filter, while an unknown one such as "m9" gives an empty list.
    EXPECT_EQ(projectsManagedBy(both, std::nullopt).size(), 2);
    EXPECT_EQ(projectsManagedBy(both, QStringLiteral("m2")).first()->id, QStringLiteral("b"));
    EXPECT_TRUE(projectsManagedBy(both, QStringLiteral("m9")).isEmpty());
}

TEST_F(ProjectPickerTest, SearchesAfterAPauseAndNeverOffersArchivedProjects) {
    ProjectPickerSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(shown(sheet), (QStringList{"Alpha", "Beta ✓"}));  // Gamma is archived
    EXPECT_EQ(loads(), 1);
    // Typing and erasing within the pause sends nothing.
    QTest::keyClicks(sheet->searchField()->lineEdit(), QStringLiteral("Z"));
    // The pause is 300 ms. The "Z" is erased after 200 ms, and when the next 300 ms have passed
    // the text is empty again, the same as the query already loaded.
    clock.advance(200);
    QTest::keyClick(sheet->searchField()->lineEdit(), Qt::Key_Backspace);
    clock.advance(300);
    settle();
    EXPECT_EQ(loads(), 1);
    QTest::keyClicks(sheet->searchField()->lineEdit(), QStringLiteral("Zed "));
    // One millisecond short of the pause the query is still the old, empty one, although the field
    // already holds the new text.
    clock.advance(299);
    settle();
    EXPECT_EQ(sheet->query(), QString());
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return shown(sheet) == QStringList{"Zed"};
    }));
    EXPECT_EQ(sheet->query(), QStringLiteral("Zed"));
    sheet->rows().first()->click();
    settle();
    // "Zed" is the first name of its page and so has the id p0. Alpha has that id on the other
    // page, so it is the row check above that tells the two apart.
    EXPECT_EQ(picked, QStringLiteral("p0"));
}

TEST_F(ProjectPickerTest, ManagedByWithNoMatchShowsTheEmptyState) {
    ProjectPickerSheet* sheet = open(QStringLiteral("m2"));
    // Alpha belongs to m1, and Gamma is archived as well as managed by m1, so only Beta is left.
    EXPECT_EQ(shown(sheet), (QStringList{"Beta ✓"}));
    container->invalidate(*projectPickerSearchProvider(QString()));
    settle();
    ProjectPickerSheet* other = nullptr;
    TlOverlayHost::of(window.get())->top()->close();
    settle();
    openProjectPicker(window.get(), *container, std::nullopt, QStringLiteral("m9"), {});
    ASSERT_TRUE(waitUntil([&] {
        settle();
        const auto all = window->findChildren<ProjectPickerSheet*>();
        // The closed picker may still be a child of the window while it goes away, and findChild
        // could return that one. The old pointer is only compared here, never followed.
        for (ProjectPickerSheet* s : all)
            if (s != sheet) other = s;
        // A filter that matches nothing ends in the "data" form with no rows, so the empty state
        // is a normal result and not an error.
        return other && other->results()->form() == QStringLiteral("data");
    }));
    EXPECT_TRUE(other->rows().isEmpty());
    EXPECT_TRUE(other->findChild<TlEmptyState*>());
}

// The picker by keys alone: Down from the search into the results and on, Up back to the search, Return in the
// search takes the first result.
TEST_F(ProjectPickerTest, KeysGoFromTheSearchThroughTheResultsAndReturnTakesTheFirst) {
    ProjectPickerSheet* sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rows().size(), 2);
    window->show();
    QLineEdit* search = sheet->searchField()->lineEdit();
    search->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sheet->rows().at(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sheet->rows().at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the last row keeps it
    EXPECT_EQ(QApplication::focusWidget(), sheet->rows().at(1));
    // Two steps up: from the second row to the first, and from there to the search field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), search);
    // Moving the focus over the rows must not choose any of them.
    EXPECT_FALSE(picked);
    QTest::keyClick(search, Qt::Key_Return);
    settle();
    // Return takes the first row, Alpha, even though the current project is Beta.
    EXPECT_EQ(picked, QStringLiteral("p0"));
}
