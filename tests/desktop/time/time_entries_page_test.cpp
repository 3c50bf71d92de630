// The time entries page's rules (the page after a deletion, the non-billable tiles) and the entry dialog:
// the start it keeps, the seconds it sends, and the message of a failed save. The log time page's form
// rules, its recent logs' filters and order, its narrow layout and its week bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/time/desk_log_time_page.h"
#include "tests/support/keyboard.h"
#include "desktop/pages/time/desk_time_entries_page.h"
#include "desktop/pages/time/time_entry_dialog.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/tasks/presentation/panel/task_stepper.h"
#include "features/auth/application/auth_controller.h"
#include "features/time/application/task_time.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// One fixed entry in which only the duration and the start vary. Its ids matter to the dialog
// tests: "e1" is part of the scripted PUT path, and "t1" is the id expected in the body. No value
// for `createdAt` means an entry without a start.
TimeEntryRow entryOf(int seconds, std::optional<QString> createdAt) {
    return TimeEntryRow({.id = "e1", .taskId = "t1", .taskName = "Copy", .projectId = "p1", .projectName = "Website",
                         .userId = "u1", .userName = "Ada", .seconds = seconds, .createdAt = std::move(createdAt)});
}

TEST(TimeEntriesRulesTest, PagesStepBackAndTilesStayAtZero) {
    // With the flag set the page steps back by one, but never below the first: 3 becomes 2, and 1
    // stays 1. Without it the page number is kept.
    EXPECT_EQ(timeEntriesPageAfterDelete(3, true), 2);
    EXPECT_EQ(timeEntriesPageAfterDelete(1, true), 1);
    EXPECT_EQ(timeEntriesPageAfterDelete(3, false), 3);
    // The non-billable time is the total less the billable part: 3600 - 1200 = 2400. In the next
    // case 600 - 900 would give -300, which is held at 0 so that the tile shows no negative time.
    EXPECT_EQ(timeEntriesNonBillable(3600, 1200), 2400);
    EXPECT_EQ(timeEntriesNonBillable(600, 900), 0);  // the service's figures out of step
}

TEST(TimeEntriesRulesTest, TheDialogKeepsTheStoredStartAndSeconds) {
    // A missing start and one that cannot be parsed give the same result, no start at all. The
    // dialog then has to ask for one instead of sending a made-up time.
    EXPECT_EQ(timeEntryStart(entryOf(60, std::nullopt)), std::nullopt);
    EXPECT_EQ(timeEntryStart(entryOf(60, QString("not a time"))), std::nullopt);
    // Stored in UTC and shown in local time. Two QDateTime values are equal when they mean the
    // same instant, so this holds in whatever zone the test runs.
    EXPECT_EQ(timeEntryStart(entryOf(60, QString("2026-01-14T13:05:40Z"))),
              QDateTime(QDate(2026, 1, 14), QTime(13, 5, 40), Qt::UTC).toLocalTime());
    // The fields show whole hours and minutes, so 5445 seconds appear as 1:30 with 45 seconds that
    // are not visible. While the fields still say 1:30 the stored 5445 is sent; at 1:31 the result
    // is 91 * 60 = 5460. Negative minutes are subtracted, so 2 hours and -30 give 5400, and a
    // total below zero is passed on as it is for the save to refuse. Blanks around a number are
    // ignored and text counts as 0.
    const struct {
        int stored;
        const char* hours;
        const char* minutes;
        qint64 sent;
    } cases[] = {
        {5445, "1", "30", 5445},   // unchanged fields keep the stored 15 seconds
        {59, "0", "0", 59},        // under a minute stays what it was (and is then refused)
        {5445, "1", "31", 5460},   // a change counts whole minutes
        {5400, "", "90", 5400},    // an empty field counts 0
        {5400, "2", "-30", 5400},
        {5400, "0", "-5", -300},
        {5400, " 1 ", "x", 3600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeEntrySeconds(entryOf(c.stored, std::nullopt), c.hours, c.minutes), c.sent)
            << c.stored << " " << c.hours << ":" << c.minutes;
}

// Stands in for the real sign-in: it gives a fixed user at once, so pages that need the user and
// the team can build without any sign-in request being scripted.
class DialogAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = "m1"});
    }
};

// Serves the entry dialog and the log time page alike: a container with a scripted transport, a
// fixed clock, a signed-in user and preferences in a temporary folder. Each test adds the routes
// its page reads before it creates the page.
class TimeEntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // Keeps each body for the test to examine and reads `refuse` when the request arrives, so
        // a test can switch from success to failure halfway through. A refusal is an HTTP 200 with
        // "done": false; the failure is in the body, not in the status.
        transport->on("PUT", "/api/v1/task-time-log/entries/e1", [this](const HttpRequest& request) {
            bodies.append(request.body.value_or(QByteArray()));
            return refuse ? FakeReply::json(200, R"({"done": false, "message": "The entry is locked"})")
                          : FakeReply::json(200, R"({"done": true, "body": null})");
        });
        // The overrides are collected first, because the container takes the options over when it
        // is made. The clock is passed as a plain pointer and remains the fixture's own.
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<DialogAuth>(); }));
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(preferences));
        container = std::make_unique<Container>(std::move(options));
    }
    // Events and container updates can each cause more of the other, so both are run in turn for
    // ten rounds. It does not wait for time to pass; for a reply or an animation the tests call it
    // inside `waitUntil`.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            container->flush();
        }
    }

    // The time stands at 09:00 UTC on 15 January 2026, so "today" is the same on every run. The
    // dates in the scripted replies are chosen around this day.
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC)};
    // The order of these members matters. The folder comes before the preferences that are opened
    // in it, and the container is last, so it is destroyed first, while the clock, the preferences
    // and the transport still exist.
    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences = Preferences::openFile(dir.filePath("prefs.ini"));
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    QList<QByteArray> bodies;
    bool refuse = false;
    std::unique_ptr<Container> container;
};

TEST_F(TimeEntryDialogTest, ADescriptionEditSendsTheStoredStartAndSeconds) {
    // The dialog sits inside a notice host, as a notice needs one to appear in. It is then fetched
    // from the host's children.
    TlNoticeHost window(new TimeEntryDialog(*container, entryOf(5445, QString("2026-01-14T13:05:40Z"))));
    auto* dialog = window.findChild<TimeEntryDialog*>();
    // The qualified name makes sure that the widget's own `show` is called, whatever function of
    // that name the host declares.
    window.QWidget::show();
    dialog->note()->setText(QStringLiteral("  Pairing "));
    dialog->save();
    // The container is flushed on every try; without that the save would not move on while the
    // test waits.
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !bodies.isEmpty(); }));
    const QJsonObject body = QJsonDocument::fromJson(bodies.first()).object();
    // Only the note was edited, so the 45 seconds that the fields do not show must survive: 5445,
    // not 5400.
    EXPECT_EQ(body.value("seconds_spent").toInt(), 5445);
    // The first 19 characters are the date and time down to the second. Whatever follows them,
    // such as a zone, is left out of the comparison.
    EXPECT_EQ(body.value("formatted_start").toString().left(19), "2026-01-14T13:05:40");
    EXPECT_EQ(body.value("description").toString(), "Pairing");
    // The body carries the task's id, "t1", while the entry's own id, "e1", is in the request
    // path.
    EXPECT_EQ(body.value("id").toString(), "t1");
}

TEST_F(TimeEntryDialogTest, WithoutAStartNothingIsSentAndAFailureShowsItsMessage) {
    TlNoticeHost window(new TimeEntryDialog(*container, entryOf(3600, std::nullopt)));
    auto* dialog = window.findChild<TimeEntryDialog*>();
    window.QWidget::show();
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Called directly although the button is disabled: `save` has to refuse by itself, because it
    // may be reached without the button.
    dialog->save();
    settle();
    EXPECT_TRUE(bodies.isEmpty());

    dialog->setStart(QDateTime(QDate(2026, 1, 14), QTime(10, 0)));
    // One hour less 61 minutes is -60 seconds. The total is what counts, not the single fields, so
    // this is refused before anything is sent.
    dialog->minutes()->setText(QStringLiteral("-61"));
    dialog->hours()->setText(QStringLiteral("1"));
    dialog->save();
    EXPECT_EQ(dialog->error()->text(), "Enter some time");
    EXPECT_TRUE(bodies.isEmpty());

    refuse = true;
    dialog->minutes()->setText(QStringLiteral("0"));
    dialog->save();
    // The body is recorded when the request arrives, which is before the dialog has handled the
    // answer. The button becoming enabled again marks the end of the save, and only then is the
    // error text final.
    ASSERT_TRUE(test::waitUntil([&] { settle(); return !bodies.isEmpty() && dialog->saveButton()->isEnabled(); }));
    EXPECT_EQ(dialog->error()->text(), "The entry is locked");
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

TEST(LogTimeRulesTest, TheFormCountsClampedAmountsAndRanges) {
    using M = LogInputMode;
    // Hours are limited to 24 and minutes to 59, each on its own, so 99 and 99 give 24 * 60 + 59 =
    // 1499. Empty fields and text count as 0.
    EXPECT_EQ(logTimeMinutes(M::duration, "99", "99", {}, {}), 24 * 60 + 59);
    EXPECT_EQ(logTimeMinutes(M::duration, "0", "0", {}, {}), 0);
    EXPECT_EQ(logTimeMinutes(M::duration, "", "x", {}, {}), 0);
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(22, 0), QTime(23, 30)), 90);
    // An end before the start gives 0; the range is not taken to run past midnight. A range with
    // one end missing also counts as 0.
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(9, 0), QTime(8, 30)), 0);
    EXPECT_EQ(logTimeMinutes(M::timeRange, "", "", QTime(9, 0), std::nullopt), 0);
}

TEST(LogTimeRulesTest, ADurationEndsNowTodayAndAtTheEndOfAnEarlierDay) {
    const QDate today(2026, 1, 15);
    // The 20 seconds are there on purpose: a start counted back from now is expected on the full
    // minute, so two hours before 15:00:20 is 13:00:00.
    const QDateTime now(today, QTime(15, 0, 20));
    // "2h" today at 15:00 starts at 13:00, not in the future.
    EXPECT_EQ(logTimeStart(LogInputMode::duration, today, 120, {}, now), QDateTime(today, QTime(13, 0)));
    // On an earlier day the duration is laid against the end of that day: midnight less two hours
    // is 22:00. Counting back from the present time would make no sense there.
    EXPECT_EQ(logTimeStart(LogInputMode::duration, today.addDays(-1), 120, {}, now),
              QDateTime(today.addDays(-1), QTime(22, 0)));
    // In range mode the given start is used as it stands, and neither the duration nor the present
    // time changes it.
    EXPECT_EQ(logTimeStart(LogInputMode::timeRange, today, 90, QTime(9, 15), now), QDateTime(today, QTime(9, 15)));
    // Longer than the day so far: it would begin yesterday (the page refuses it).
    EXPECT_LT(logTimeStart(LogInputMode::duration, today, 16 * 60, {}, now).date(), today);
}

// Builds a log whose project id comes from the project name as written, so "app" and "App" are two
// projects to a filter although they sort as equal names.
RecentTimeLog recentLogOf(const char* id, const char* task, const char* project, std::optional<QString> status,
                          std::optional<QString> priority, bool billable, int seconds, const QDateTime& at) {
    return RecentTimeLog({.id = id, .taskId = QStringLiteral("t-") + id, .taskName = task,
                          .projectId = QStringLiteral("p-") + project, .projectName = project, .billable = billable,
                          .createdAt = at, .timeSpent = seconds, .statusName = std::move(status),
                          .priorityName = std::move(priority)});
}

QStringList recentIds(const QList<RecentTimeLog>& logs) {
    QStringList ids;
    for (const RecentTimeLog& log : logs) ids << log->id;
    return ids;
}

TEST(LogTimeRulesTest, RecentLogsFilterAndSort) {
    const QDateTime at(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
    // The list is deliberately in neither date nor name order. By time the logs run c, a, d, b,
    // and a and d have the same duration and priority, so they show what happens to ties.
    const QList<RecentTimeLog> logs = {
        recentLogOf("a", "copy", "Website", "Doing", "High", true, 600, at.addSecs(60)),
        recentLogOf("b", "Banner", "app", std::nullopt, std::nullopt, false, 5445, at.addSecs(180)),
        recentLogOf("c", "apply", "Website", "Done", "Low", false, 30, at),
        recentLogOf("d", "Deploy", "App", "Doing", "High", true, 600, at.addSecs(120)),
    };
    // Values of one kind widen the result, while different kinds narrow it together. Equal entries
    // keep the order of the input in both directions: sorted by time descending, a still comes
    // before d, which a reversed ascending list would not give. Priorities sort by name, with a
    // missing one as empty text, hence b, then High, then Low.
    const struct {
        const char* name;
        RecentLogFilters filters;
        TlSort sort;
        QStringList ids;
    } cases[] = {
        {"newest first at start", {}, {"date", false}, {"b", "d", "a", "c"}},
        {"task names ignore case", {}, {"task", true}, {"c", "b", "a", "d"}},
        {"project names ignore case, ties keep the order", {}, {"project", true}, {"b", "d", "a", "c"}},
        {"no priority sorts as empty", {}, {"priority", true}, {"b", "a", "d", "c"}},
        {"time descending, ties keep the order", {}, {"time", false}, {"b", "a", "d", "c"}},
        {"one project", {.projects = {"p-Website"}}, {"date", false}, {"a", "c"}},
        {"no status never passes a status filter", {.statuses = {"Doing", "Done"}}, {"date", false}, {"d", "a", "c"}},
        {"two kinds narrow to both", {.priorities = {"High"}, .billable = {"yes"}}, {"time", true}, {"a", "d"}},
        {"not billable", {.billable = {"no"}}, {"date", true}, {"c", "b"}},
        {"nothing passes", {.projects = {"p-Website"}, .priorities = {"High"}, .billable = {"no"}}, {"date", false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recentIds(recentLogsShown(logs, c.filters, c.sort)), c.ids);
    }
    // The count is of chosen values, not of kinds: one project and two billable values make 3.
    EXPECT_EQ((RecentLogFilters{.projects = {"x"}, .billable = {"yes", "no"}}).count(), 3);
}

// The six summary tiles keep a long duration whole: one row on a wide page, rows of three on a narrow one.
TEST_F(TimeEntryDialogTest, TimeEntriesTilesWrapRatherThanCutTheirValues) {
    DeskTimeEntriesPage page(*container);
    page.resize(1200, 900);
    page.show();
    // The tiles appear only once the page has loaded, so the test waits for all six before it
    // writes to them.
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page.tileValues().size() == 6;
    }, 5000));
    // The long text is set by hand, so the layout is tested with it without needing a reply that
    // adds up to this duration.
    for (TlLabel* value : page.tileValues()) value->setText(QStringLiteral("123h 45m"));
    // The first width comes back at the end, to show that the tiles return to one row and do not
    // stay wrapped.
    const struct {
        int width;
        int rows;
    } cases[] = {{1200, 1}, {700, 2}, {1200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        page.resize(c.width, 900);
        settle();
        // Counts the rows by the different top positions of the tiles. The parent's geometry is
        // used because a label's own position is relative to its tile and would be the same in
        // every row.
        QSet<int> tops;
        for (TlLabel* value : page.tileValues()) {
            EXPECT_TRUE(value->isVisible());
            // A label narrower than its size hint would have to cut its text.
            EXPECT_GE(value->width(), value->sizeHint().width());
            tops.insert(value->parentWidget()->geometry().top());
        }
        EXPECT_EQ(tops.size(), c.rows);
    }
}

// The page stacks its blocks under 900 px, filters and sorts the recent logs on the page, and keeps its week
// bars (and their finished entrance) when a reload brings the same days.
TEST_F(TimeEntryDialogTest, LogTimePageLayoutFiltersSortingAndStillBars) {
    transport->on("GET", "/api/v1/task-time-log/my-weekly-breakdown", FakeReply::json(200, R"({"done": true, "body": [
        {"day": "2026-01-12", "billable": 3600, "non_billable": 600}, {"day": "2026-01-13", "billable": 0, "non_billable": 0}]})"));
    // The second log has neither status nor priority, and the first and third share a project.
    // That is what the option counts of the filters further down rest on.
    transport->on("GET", "/api/v1/task-time-log/recent-logs", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "r1", "task_id": "t1", "task_name": "Copy", "project_id": "p1", "project_name": "Website", "billable": true,
         "created_at": "2026-01-15T08:00:00Z", "time_spent": 600, "status_name": "Doing", "priority_name": "High"},
        {"id": "r2", "task_id": "t2", "task_name": "Banner", "project_id": "p2", "project_name": "App", "billable": false,
         "created_at": "2026-01-15T08:30:00Z", "time_spent": 5445},
        {"id": "r3", "task_id": "t1", "task_name": "Copy", "project_id": "p1", "project_name": "Website", "billable": false,
         "created_at": "2026-01-14T08:00:00Z", "time_spent": 45, "status_name": "Done"}]})"));
    DeskLogTimePage page(*container);
    page.resize(1200, 1000);
    page.show();
    ASSERT_TRUE(test::waitUntil([&] {
        container->flush();
        return page.recentTable() && page.weekBars();
    }, 5000));
    settle();
    // On a wide page the form is a column 400 px across with the summary to its right. Under the
    // limit the two are stacked with the same left edge and the form widens; going back to 1200 px
    // must restore the column.
    EXPECT_EQ(page.formCard()->width(), 400);
    EXPECT_LT(page.formCard()->geometry().right(), page.summaryBlock()->geometry().left());
    page.resize(820, 1000);
    settle();
    EXPECT_GT(page.formCard()->width(), 400);
    EXPECT_GT(page.summaryBlock()->geometry().top(), page.formCard()->geometry().bottom());
    EXPECT_EQ(page.summaryBlock()->geometry().left(), page.formCard()->geometry().left());
    page.resize(1200, 1000);
    settle();
    EXPECT_EQ(page.formCard()->width(), 400);

    TlDataTable<RecentTimeLog>* table = page.recentTable();
    // Reads the keys from the table itself, row by row, so the checks cover what is shown and not
    // what the page was given.
    const auto shownIds = [table] {
        QStringList ids;
        for (int row = 0; row < table->rowCount(); ++row) ids << table->keyOf(row);
        return ids;
    };
    EXPECT_EQ(shownIds(), QStringList({"r2", "r1", "r3"}));
    // By position the filters are project, status, priority and billable. The logs yield two
    // projects, the statuses Doing and Done, and the one priority High; a log without a value adds
    // no option.
    ASSERT_EQ(page.recentFilters().size(), 4);
    EXPECT_EQ(page.recentFilters()[0]->options().size(), 2);  // each project once
    EXPECT_EQ(page.recentFilters()[1]->options().size(), 2);
    EXPECT_EQ(page.recentFilters()[2]->options().size(), 1);
    // Asks whether the button would be visible within the page, so the answer does not depend on
    // the state of the window around it.
    EXPECT_FALSE(page.clearFiltersButton()->isVisibleTo(&page));
    // Sends the filter's own signal, as a choice in its menu would. The two logs that are not
    // billable remain, still newest first.
    emit page.recentFilters()[3]->changed({QStringLiteral("no")});
    EXPECT_EQ(shownIds(), QStringList({"r2", "r3"}));
    EXPECT_TRUE(page.clearFiltersButton()->isVisibleTo(&page));
    emit table->sortRequested(TlSort{QStringLiteral("time"), true});
    EXPECT_EQ(shownIds(), QStringList({"r3", "r2"}));
    // Clearing removes the filters but keeps the chosen sorting: all three are back, ordered by
    // time ascending as 45, 600 and 5445 seconds.
    page.clearFiltersButton()->click();
    EXPECT_EQ(shownIds(), QStringList({"r3", "r1", "r2"}));
    EXPECT_TRUE(page.recentFilters()[3]->selected().isEmpty());
    EXPECT_FALSE(page.clearFiltersButton()->isVisibleTo(&page));

    // The bars grow in once and stop; the same days again keep them as they are.
    QWidget* bars = page.weekBars();
    auto* entrance = bars->findChild<TlChartIn*>();
    ASSERT_NE(entrance, nullptr);
    // The entrance has to be finished before the reload; otherwise a running animation could not
    // be told from one that was started again.
    ASSERT_TRUE(test::waitUntil([&] { return entrance->t() >= 1.0; }, 5000));
    EXPECT_NE(entrance->controller()->state(), QAbstractAnimation::Running);
    // Makes the week load again from the same scripted reply. The same widget must still be in
    // place afterwards, since a new one would play its entrance a second time.
    container->invalidate(myWeekProvider);
    settle();
    EXPECT_EQ(page.weekBars(), bars);
    EXPECT_NE(entrance->controller()->state(), QAbstractAnimation::Running);
}

// The recent logs name tasks of several projects: Next and Previous in the side panel open each neighbour in
// its own project.
TEST_F(TimeEntryDialogTest, TheSidePanelStepsIntoTheNeighboursOwnProject) {
    transport->on("GET", "/api/v1/task-time-log/recent-logs", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "r1", "task_id": "t1", "task_name": "Copy", "project_id": "p1", "project_name": "Website",
         "created_at": "2026-01-15T08:30:00Z", "time_spent": 600},
        {"id": "r2", "task_id": "t2", "task_name": "Banner", "project_id": "p2", "project_name": "App",
         "created_at": "2026-01-15T08:00:00Z", "time_spent": 300}]})"));
    // Records project and task of each detail request, project first. It is declared before the
    // page, so it still exists while the page can send requests that write to it.
    QList<std::pair<QString, QString>> asked;
    transport->on("GET", "/api/v1/tasks/info", [&asked](const HttpRequest& request) {
        QString task, project;
        for (const auto& [name, value] : request.query) {
            if (name == QStringLiteral("task_id")) task = value;
            if (name == QStringLiteral("project_id")) project = value;
        }
        asked.append({project, task});
        // The reply repeats the ids that were asked for, so a panel that asked with the wrong
        // project would also be given the wrong project.
        return FakeReply::json(200, QStringLiteral(R"({"done": true, "body": {"task": {"id": "%1", "name": "Task %1",
            "project_id": "%2"}}})").arg(task, project).toUtf8());
    });
    DeskLogTimePage page(*container);
    page.resize(1400, 900);
    page.show();
    ASSERT_TRUE(test::waitUntil([&] {
        container->flush();
        return page.recentTable() && page.recentTable()->rowCount() == 2;
    }, 5000));
    // Looks for the visible panel anew on each call. A step replaces the panel, so a pointer kept
    // from before the step must not be used.
    const auto panel = [&]() -> DeskTaskPanel* {
        for (DeskTaskPanel* p : page.findChildren<DeskTaskPanel*>())
            if (p->isVisible()) return p;
        return nullptr;
    };
    const auto headerUp = [&] {
        return test::waitUntil([&] {
            settle();
            // Handling events in `settle` can leave widgets marked for later deletion in place.
            // Sending these events here removes the old panel, so the search cannot find it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the panel a step replaced
            return panel() && panel()->header() && panel()->header()->stepper();
        }, 5000);
    };
    // Row 0 is "r1", the newer of the two logs, so a step of 1 leads to "r2" and a step of -1 back
    // again.
    emit page.recentTable()->openRequested(0);
    ASSERT_TRUE(headerUp());
    EXPECT_EQ(panel()->task(), (TaskKey{"p1", "t1"}));
    panel()->header()->stepper()->step(1);
    ASSERT_TRUE(headerUp());
    EXPECT_EQ(panel()->task(), (TaskKey{"p2", "t2"}));
    // The request itself has to name the neighbour's project "p2". Had the step kept the project
    // of the first task, the pair would be "p1" with "t2".
    EXPECT_EQ(asked.last(), (std::pair<QString, QString>{"p2", "t2"}));
    panel()->header()->stepper()->step(-1);
    ASSERT_TRUE(headerUp());
    EXPECT_EQ(panel()->task(), (TaskKey{"p1", "t1"}));
}

TEST_F(TimeEntryDialogTest, TheLoggedNoticeFollowsTheSaveAlsoWhenThePageClosedMeanwhile) {
    transport->on("GET", "/api/v1/home/team-projects",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "p1", "name": "Website"}]})"));
    transport->on("GET", "/api/v1/task-time-log/my-tasks-in-project",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "Copy", "task_no": 4}]})"));
    transport->on("POST", "/api/v1/task-time-log", FakeReply::json(200, R"({"done": true, "body": null})"));
    // The answer to the save is held back until `release`, so the page can be deleted while the
    // save is surely still under way.
    transport->hold("POST", "/api/v1/task-time-log");
    QWidget root;
    new TlTheme(&root);
    // The host belongs to the root window and the page is placed in the host's child. Deleting the
    // page therefore leaves the host alive to show the notice.
    auto* host = new TlNoticeHost(new QWidget, &root);
    auto* page = new DeskLogTimePage(*container, host->child());
    root.resize(1200, 900);
    root.show();
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page->projectBox()->options().size() > 0;
    }, 5000));
    // Tasks belong to a project, so the project is chosen first and the test then waits for its
    // tasks before it chooses one.
    page->projectBox()->choose(0);
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page->taskBox()->options().size() > 0;
    }, 5000));
    page->taskBox()->choose(0);
    settle();
    ASSERT_TRUE(page->submitButton()->isEnabled());
    page->submitButton()->click();
    settle();
    // Checked before the page is deleted: the request has to be on its way, or the test would show
    // nothing about a save that outlives its page.
    ASSERT_EQ(transport->count("POST", "/api/v1/task-time-log"), 1);
    delete page;  // the person leaves the page while the save runs
    transport->release("POST", "/api/v1/task-time-log");
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return host->hasNotice();
    }, 5000));
    // No duration was entered, so the form's starting value of 30 minutes is what was logged. The
    // expected text comes from the host's own catalogue, so it follows the language in use.
    EXPECT_EQ(host->noticeText(), tlCatalogue(host).timerStoppedLogged(QStringLiteral("30m")));
}

// The task menu names tasks by their key, as every other screen does, once the project's key is known;
// a project whose detail does not load keeps the name and number.
TEST_F(TimeEntryDialogTest, LogTimeNamesTasksByTheirKey) {
    transport->on("GET", "/api/v1/home/team-projects", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "p1", "name": "Website"}, {"id": "p2", "name": "Hidden"}]})"));
    transport->on("GET", "/api/v1/task-time-log/my-tasks-in-project",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "Copy", "task_no": 4}]})"));
    transport->on("GET", "/api/v1/projects/p1",
                  FakeReply::json(200, R"({"done": true, "body": {"id": "p1", "name": "Website", "key": "WEB"}})"));
    transport->on("GET", "/api/v1/projects/p2", FakeReply::json(404, R"({"done": false, "message": "Not found"})"));
    QWidget root;
    new TlTheme(&root);
    auto* page = new DeskLogTimePage(*container, &root);
    root.resize(1200, 900);
    root.show();
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page->projectBox()->options().size() > 1;
    }, 5000));
    // The first project has the key "WEB", so task number 4 reads "WEB-4" followed by two spaces
    // and the name. The detail of the second answers 404, so its task is shown by name and number.
    const struct {
        int project;
        const char* text;
    } cases[] = {{0, "WEB-4  Copy"}, {1, "Copy #4"}};
    for (const auto& c : cases) {
        page->projectBox()->choose(c.project);
        // Waits for the text, not only for the options. The tasks and the project's key come from
        // separate requests, so the menu may be filled before the key is known.
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            return page->taskBox()->options().size() > 0 && page->taskBox()->options().at(0).label == QString::fromLatin1(c.text);
        }, 5000)) << c.text << " / " << page->taskBox()->options().at(0).label.toStdString();
    }
}

// Log Time by the keys alone, as a new user meets it: typing filters, and Tab takes the marked project as
// Return does and goes on; Return chooses, Tab goes on to the task, and Space on the button logs the time.
TEST_F(TimeEntryDialogTest, LogTimeByKeysAlone) {
    transport->on("GET", "/api/v1/home/team-projects", FakeReply::json(200, R"({"done": true, "body": [
        {"id": "p1", "name": "Website"}, {"id": "p2", "name": "Talent pool"}]})"));
    transport->on("GET", "/api/v1/task-time-log/my-tasks-in-project",
                  FakeReply::json(200, R"({"done": true, "body": [{"id": "t1", "name": "Copy", "task_no": 4},
                                                                   {"id": "t2", "name": "Fixes", "task_no": 5}]})"));
    transport->on("POST", "/api/v1/task-time-log", FakeReply::json(200, R"({"done": true, "body": null})"));
    QWidget root;
    new TlTheme(&root);
    auto* host = new TlNoticeHost(new QWidget, &root);
    auto* page = new DeskLogTimePage(*container, host->child());
    root.resize(1200, 900);
    root.show();
    // Typed keys go to the widget with the focus, and a widget only gets that in the active
    // window.
    root.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page->projectBox()->options().size() == 2;
    }, 5000));
    page->projectBox()->lineEdit()->setFocus(Qt::TabFocusReason);
    settle();
    test::type("Tal");
    EXPECT_TRUE(page->projectBox()->isListOpen());
    test::press(Qt::Key_Tab);
    // Tab has to do two things at once: take the marked entry and move on. The focus is therefore
    // checked to have left the box, and the choice is checked after it.
    EXPECT_FALSE(page->projectBox()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(page->projectBox()->current(), "p2");  // "Tal" marked Talent pool
    EXPECT_EQ(page->projectBox()->lineEdit()->text(), "Talent pool");
    // Goes back to the field to choose again, this time with Return. Lower-case "web" must find
    // "Website", and the new choice replaces "p2".
    page->projectBox()->lineEdit()->setFocus(Qt::BacktabFocusReason);
    settle();
    test::type("web");
    test::press(Qt::Key_Return);
    EXPECT_EQ(page->projectBox()->current(), "p1");
    test::press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->taskBox()->lineEdit());
    // The tasks are loaded for the chosen project. Typing before they arrive would leave nothing
    // to filter or to mark.
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return page->taskBox()->options().size() == 2;
    }, 5000));
    test::type("fix");
    test::press(Qt::Key_Return);
    EXPECT_EQ(page->taskBox()->current(), "t2");
    settle();
    // Reaches the button with Tab alone, so the test fails if the button cannot be reached from
    // the task field by keyboard.
    ASSERT_TRUE(test::tabTo(page->submitButton()));
    test::press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] {
        settle();
        return transport->count("POST", "/api/v1/task-time-log") == 1;
    }, 5000));
    const QJsonObject body = QJsonDocument::fromJson(transport->requestsTo("POST", "/api/v1/task-time-log").first().body.value_or(QByteArray())).object();
    EXPECT_EQ(body.value("id").toString(), "t2");
    EXPECT_EQ(body.value("project_id").toString(), "p1");
    // The duration was never touched, so the form's starting 30 minutes are sent, as 1800 seconds.
    EXPECT_EQ(body.value("seconds_spent").toInt(), 30 * 60);
}

}  // namespace
}  // namespace tallowen
