// Time over real HTTP against the stand-in: logging, changing and deleting time, running timers over the
// realtime channel, the personal summaries, the time-entries report with its export, time off, and the
// team's projects.
#include <gtest/gtest.h>

#include <QMap>

#include "core/realtime/socket_providers.h"
#include "core/utils/errors.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/home/data/home_api.h"
#include "features/time/application/running_timers.h"
#include "features/time/application/task_time.h"
#include "features/time/data/time_api.h"
#include "features/time/data/time_entries_api.h"
#include "features/time/data/time_off.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

using namespace std::chrono;

class TimeStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
    }
    // Signs in within the existing container, so an API object read earlier can go on being used
    // after a change of user. The permission checks below rely on this: they switch to another
    // member and call the same object again.
    void signIn(const char* email) { test::signInAs(*container, QString::fromLatin1(email)); }
    // The team member ids of the seed: 1 Ada (owner), 2 Ben, 3 Carla, 4 Dritan, 5 Eve (guest).
    static QString memberId(int n) {
        // The number is 1-based and the array 0-based, so memberId(4) reads ids[3]. There is no
        // range check: n must be from 1 to 5.
        static const char* const ids[] = {
            "313a17aa-b3d1-400e-88d0-684abdb6b599", "088b6f11-a944-41ea-a361-b3331b076a91",
            "85f6f493-8ebf-41eb-a816-c1a4b00a3580", "b614e903-5646-43a5-9eff-c8cb72514bfb",
            "b3f14208-392d-44d6-9d4f-2f33e51e889d"};
        return QString::fromLatin1(ids[n - 1]);
    }

    // The stand-in's seed ids (ids.stable(kind, n)), the same in every run; its test clock stands at
    // 2026-01-15T09:00:00Z, a Thursday.
    static inline const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
    static inline const QString kTask = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");
    // Built in UTC, so that offsets from it are the same instants on a machine in any time zone.
    // kNow.addSecs(-3600), for example, is 08:00 UTC on the same Thursday.
    static inline const QDateTime kNow = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(TimeStandinTest, LoggingTimeShowsInTheTaskAndTheSummaries) {
    signIn("ada@demo.tallowen.test");
    const auto api = container->read(timeApiProvider);
    // Totals and log counts are read before the change and compared as differences, so the test
    // does not depend on how much time the seed already holds for Ada.
    const MyTimeSummary before = test::waitFor(api->mySummary());
    const TaskTimeLogs logsBefore = test::waitFor(api->forTask(kTask));

    // The length is 1,800.9 s and is expected back as 1800, so the fraction is dropped and not
    // rounded up to 1801. The spaces around the description are expected to be gone as well.
    test::waitFor(
        api->add(kTask, kProject, milliseconds(1800900), kNow.addSecs(-3600), QString("  Pairing ")));
    TaskTimeLogs logs = test::waitFor(api->forTask(kTask));
    ASSERT_EQ(logs.logs.size(), logsBefore.logs.size() + 1);
    // A copy and not a reference, because logs is assigned anew after the update while the id is
    // still needed for the later calls.
    const TimeLog added = logs.logs.first();  // newest first
    EXPECT_EQ(added->timeSpent, 1800);
    EXPECT_EQ(added->description, "Pairing");
    EXPECT_EQ(added->createdAt, kNow.addSecs(-3600));
    EXPECT_EQ(added->userName, "Ada Lindqvist");
    const MyTimeSummary after = test::waitFor(api->mySummary());
    // 08:00 on the Thursday lies both in today and in the week that began on Monday, so one log
    // must raise both totals by the same 1800 s.
    EXPECT_EQ(after->todayTotal, before->todayTotal + 1800);
    EXPECT_EQ(after->weekTotal, before->weekTotal + 1800);

    // The update replaces the length, the moment and the description together. Passing no
    // description clears the stored "Pairing"; it does not mean that the old text is kept.
    test::waitFor(api->update(added->id, kTask, kProject, seconds(600), kNow.addSecs(-600), std::nullopt));
    logs = test::waitFor(api->forTask(kTask));
    EXPECT_EQ(logs.logs.first()->timeSpent, 600);
    EXPECT_EQ(logs.logs.first()->description, std::nullopt);
    // Another member's time is not theirs to delete.
    signIn("dritan@demo.tallowen.test");
    EXPECT_THROW(test::waitFor(api->remove(added->id, kTask)), ForbiddenException);
    signIn("ada@demo.tallowen.test");
    // That this succeeds also shows that the refused attempt just before left the log in place.
    test::waitFor(api->remove(added->id, kTask));
    EXPECT_EQ(test::waitFor(api->forTask(kTask)).logs.size(), logsBefore.logs.size());
    // The same id a second time gives a different error from the refusal above: the caller can
    // tell a log that is gone from one that belongs to somebody else.
    EXPECT_THROW(test::waitFor(api->remove(added->id, kTask)), NotFoundException);

    const QList<WeekDayTime> week = test::waitFor(api->myWeek());
    // All seven days are expected although the test clock stands on Thursday, so days still to
    // come are part of the list too.
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().day, QDate(2026, 1, 12));  // Monday
    EXPECT_FALSE(test::waitFor(api->recentLogs()).isEmpty());
    // The search text is padded on purpose: the spaces must not keep it from matching. The count
    // and the first task come from the seed and change with it.
    const QList<LoggableTask> tasks = test::waitFor(api->myTasksInProject(kProject, "  sync "));
    ASSERT_EQ(tasks.size(), 4);
    EXPECT_EQ(tasks.first().name, "Build the sync service");
    EXPECT_EQ(tasks.first().taskNo, 3);
}

// The Home's focus time and the log time page count the same logs: the week's and today's figures of both,
// and the week's bars, agree, also after a log of today.
TEST_F(TimeStandinTest, TheHomesFocusTimeAndTheLogTimePageAgree) {
    signIn("ada@demo.tallowen.test");
    const auto time = container->read(timeApiProvider);
    const auto home = container->read(homeApiProvider);
    // Reads the summary, both focus times and the week's bars anew on each call, so it can be run
    // before and after a log. It hands back the summary it compared, which lets the caller check
    // that the total moved as well as that the sources agree.
    const auto agree = [&] {
        const MyTimeSummary summary = test::waitFor(time->mySummary());
        // The zone is named explicitly so that the edges of the day and the week do not depend on
        // the machine running the test.
        const FocusTime week = test::waitFor(home->focusTime(HomePeriod::week, QStringLiteral("UTC")));
        const FocusTime today = test::waitFor(home->focusTime(HomePeriod::today, QStringLiteral("UTC")));
        // Billable and non-billable seconds are summed apart. Time counted under the wrong heading
        // would leave a combined total unchanged and go unnoticed.
        int barsBillable = 0;
        int barsNonBillable = 0;
        for (const WeekDayTime& day : test::waitFor(time->myWeek())) {
            barsBillable += day.billable;
            barsNonBillable += day.nonBillable;
        }
        EXPECT_EQ(week.billable, summary->weekBillable);
        EXPECT_EQ(week.nonBillable, summary->weekNonBillable);
        EXPECT_EQ(today.billable, summary->todayBillable);
        EXPECT_EQ(today.nonBillable, summary->todayNonBillable);
        EXPECT_EQ(barsBillable, summary->weekBillable);
        EXPECT_EQ(barsNonBillable, summary->weekNonBillable);
        return summary;
    };
    const MyTimeSummary before = agree();
    test::waitFor(time->add(kTask, kProject, minutes(20), kNow.addSecs(-3600), std::nullopt));
    // Agreement alone would also hold if every source missed the new log, so the total must have
    // grown by 20 minutes, which is 1200 s.
    EXPECT_EQ(agree()->todayTotal, before->todayTotal + 1200);
}

TEST_F(TimeStandinTest, TimersRunOneAtATimeOverTheRealtimeChannel) {
    Container::Options options = test::standinScope(*standin);
    options.overrides.push_back(
        socketUserIdProvider.overrideWithValue(std::optional<QString>(QStringLiteral("ada"))));
    // Overrides are part of the options a container is built with, so this test replaces the one
    // from SetUp. Signing in has to follow, since it applies to the new container.
    container = std::make_unique<Container>(std::move(options));
    signIn("ada@demo.tallowen.test");
    // The callback does nothing. The subscription is held to the end of the test so that the
    // socket provider keeps a listener while the timers use the channel.
    Subscription keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
    const SocketPtr socket = test::waitFor(container->future(socketProvider));
    ASSERT_TRUE(socket);
    // Having the socket object does not yet mean that it is connected, so the test waits for the
    // connection before it sends a timer command.
    ASSERT_TRUE(test::waitUntil([&] { return socket->isConnected(); }));
    Subscription keepTimers = container->listen(runningTimersProvider, [](const auto*, const auto&) {});
    const auto api = container->read(timeApiProvider);
    const QList<LoggableTask> tasks = test::waitFor(api->myTasksInProject(kProject, QString()));
    ASSERT_GE(tasks.size(), 2);
    const QString first = tasks[0].id;
    const QString second = tasks[1].id;
    const qsizetype logsBefore = test::waitFor(api->forTask(first)).logs.size();
    // This reference is used again after the list is invalidated further down, so the notifier has
    // to outlive that reload.
    RunningTimersController& timers = container->notifier(runningTimersProvider);
    // The start time given here is only a filler: the check on the second timer below expects the
    // moment of the service's clock instead.
    const auto timerOn = [&](const QString& taskId) {
        return RunningTimer({.taskId = taskId, .startTime = kNow, .taskName = QStringLiteral("Task")});
    };
    // Waits on the provider's future instead of reading its present state, so after an
    // invalidation it sees the reloaded list.
    const auto runningIds = [&] {
        QStringList ids;
        for (const RunningTimer& timer : test::waitFor(container->future(runningTimersProvider))) ids << timer->taskId;
        return ids;
    };

    test::waitFor(timers.start(timerOn(first)));
    EXPECT_EQ(runningIds(), QStringList{first});
    // Moves the service's clock by 90,000 ms without waiting. It must come between the two starts,
    // because that gap is the time the first timer logs.
    ASSERT_TRUE(standin->advanceClock(90'000));
    // The second timer stops the first, which logs its 90 seconds on its task.
    test::waitFor(timers.start(timerOn(second)));
    EXPECT_EQ(runningIds(), QStringList{second});
    // The timer was handed over with 09:00:00 and is listed with 09:01:30, the service's time
    // after the advance.
    EXPECT_EQ(timers.timerFor(second).value()->startTime, kNow.addSecs(90));
    // Discards the local list, so the next read has to load it. This shows that the switch
    // happened in the service and not only in the controller.
    container->invalidate(runningTimersProvider);
    EXPECT_EQ(runningIds(), QStringList{second});  // as the service has it
    const TaskTimeLogs logs = test::waitFor(api->forTask(first));
    ASSERT_EQ(logs.logs.size(), logsBefore + 1);
    EXPECT_EQ(logs.logs.first()->timeSpent, 90);

    // A task the service does not know: the running timer is stopped first, then "timer-error". The list
    // is read again from the service, where nothing runs any more.
    EXPECT_THROW(test::waitFor(timers.start(timerOn(QStringLiteral("no-such-task")))), AppException);
    EXPECT_TRUE(runningIds().isEmpty());
    // Asks the API directly, past the controller, so the empty list is confirmed by the service
    // too.
    EXPECT_TRUE(test::waitFor(api->runningTimers()).isEmpty());

    // A start after the failed one must work as usual: the error may not leave the controller
    // stuck.
    test::waitFor(timers.start(timerOn(second)));
    EXPECT_EQ(runningIds(), QStringList{second});
    test::waitFor(timers.stop(second));
    EXPECT_TRUE(runningIds().isEmpty());
    EXPECT_TRUE(test::waitFor(api->runningTimers()).isEmpty());
}

TEST_F(TimeStandinTest, TheReportGroupsFiltersPagesAndExports) {
    signIn("ada@demo.tallowen.test");
    const auto api = container->read(timeEntriesApiProvider);
    const TimeEntriesContext context = test::waitFor(api->context());
    EXPECT_TRUE(context.hasExpandedScope);  // the owner
    // Having the wider view and using it are separate: the owner may see the whole team but begins
    // with only her own entries.
    EXPECT_EQ(context.scope, TimeEntriesScope::mine);

    // The base for the queries below, which copy it and change single fields. A page size of 5 is
    // smaller than the number of entries, so a page's rows and the total can be told apart.
    const TimeEntriesQuery team = TimeEntriesQuery().copyWith([](auto& f) {
        f.scope = TimeEntriesScope::all;
        f.dates = TimeEntriesDates::custom;
        f.from = "2026-01-06";
        f.to = "2026-01-15";
        f.size = 5;
    });
    const TimeEntriesPage page = test::waitFor(api->entries(team));
    EXPECT_EQ(page.rows.size(), 5);
    EXPECT_GT(page.total, 5);
    const TimeEntriesPage mine =
        test::waitFor(api->entries(team.copyWith([](auto& f) { f.scope = TimeEntriesScope::mine; })));
    EXPECT_LT(mine.total, page.total);
    for (const TimeEntryRow& row : mine.rows) EXPECT_EQ(row->userName, "Ada Lindqvist");

    // The size of 20 leaves room for all four groups on one page. That is needed because the entry
    // counts are summed over the returned groups and must come to the total of the plain list.
    const TimeEntriesGroups byMember = test::waitFor(api->grouped(team.copyWith([](auto& f) {
        f.groupBy = TimeEntriesGroup::member;
        f.size = 20;
    })));
    EXPECT_EQ(byMember.total, 4);
    int entries = 0;
    for (const TimeEntryGroup& g : byMember.groups) entries += g->entryCount;
    EXPECT_EQ(entries, page.total);

    test::waitFor(api->savePreferences(TimeEntriesGroup::project, TimeEntriesScope::all));
    EXPECT_EQ(test::waitFor(api->context()),
              (TimeEntriesContext{TimeEntriesGroup::project, true, TimeEntriesScope::all}));

    const CsvExport csv = test::waitFor(api->exportCsv(team, true));
    EXPECT_EQ(csv.fileName, "time-entries-2026-01-15.csv");
    EXPECT_TRUE(csv.bytes.startsWith("Date,Member,Project,Task"));
    // The query still has a page size of 5, yet the export is expected to hold every entry: one
    // line for the header and one for each of page.total entries.
    EXPECT_EQ(csv.bytes.count('\n'), page.total + 1);
    EXPECT_EQ(test::waitFor(api->clients()).size(), 4);  // the team's clients, Juniper Dental among them
    EXPECT_EQ(test::waitFor(api->people()).size(), 5);
    EXPECT_EQ(test::waitFor(api->statusNames()), (QList<QString>{"To do", "In progress", "Review", "Done"}));

    // A member without the wider view: the team's export is refused, as a refusal and not as a file.
    signIn("dritan@demo.tallowen.test");
    EXPECT_FALSE(test::waitFor(api->context()).hasExpandedScope);
    EXPECT_THROW(test::waitFor(api->exportCsv(team, true)), RequestException);
    // Storing the team's scope as a preference is refused like exporting with it, so the wider
    // view cannot be gained by way of the saved settings.
    EXPECT_THROW(test::waitFor(api->savePreferences(TimeEntriesGroup::none, TimeEntriesScope::all)),
                 RequestException);
}

// A team's entries as the service may hold them: one without a moment, one of 5,445 s, one under a minute.
TEST_F(TimeStandinTest, EntriesOfThreeMembersAsStored) {
    signIn("cal@calendar.tallowen.test");
    const auto api = container->read(timeEntriesApiProvider);
    const TimeEntriesPage page = test::waitFor(api->entries(TimeEntriesQuery().copyWith([](auto& f) {
        f.scope = TimeEntriesScope::all;
        f.size = 20;
    })));
    ASSERT_EQ(page.rows.size(), 3);
    // Keyed by name so that the checks do not depend on the order of the rows. QMap keeps its keys
    // sorted, which is why the expected names are in alphabetical order.
    QMap<QString, TimeEntryRow> byName;
    for (const TimeEntryRow& row : page.rows) byName.insert(row->userName.value_or(QString()), row);
    // Must be fatal: operator[] on a missing name would insert a default row, and the checks below
    // would then look at that.
    ASSERT_EQ(byName.keys(), QStringList({"Cal Moreau", "Mira Solberg", "Tomas Ruiz"}));
    // 5445 s is 1 h 30 min 45 s. It and the 42 s below come back to the second, not rounded to
    // minutes.
    EXPECT_EQ(byName["Cal Moreau"]->seconds, 5445);
    EXPECT_EQ(byName["Mira Solberg"]->seconds, 42);
    EXPECT_FALSE(byName["Tomas Ruiz"]->createdAt.has_value());
    EXPECT_TRUE(byName["Cal Moreau"]->createdAt.has_value());
    EXPECT_EQ(test::waitFor(api->people()).size(), 3);
}

TEST_F(TimeStandinTest, TimeOffIsRecordedChangedAndDeleted) {
    signIn("dritan@demo.tallowen.test");
    const auto api = container->read(timeOffApiProvider);
    const QList<TimeOffEntry> seeded =
        test::waitFor(api->list(QDate(2026, 1, 1), memberId(4), QDate(2026, 2, 28)));
    ASSERT_EQ(seeded.size(), 1);
    EXPECT_EQ(seeded.first()->type, TimeOffType::personal);
    EXPECT_FALSE(seeded.first()->isFullDay);
    EXPECT_EQ(seeded.first()->hoursOff, 3.0);
    EXPECT_TRUE(seeded.first().covers(QDateTime(QDate(2026, 1, 18), QTime(0, 0), Qt::UTC)));

    // A full day is combined with 4.0 hours on purpose. The hours are expected to be dropped when
    // the entry is stored, and the reason to lose its outer spaces.
    const TimeOffValues values{QDate(2026, 3, 3), QDate(2026, 3, 5),    true, 4.0,
                               " Ski trip ",      TimeOffType::vacation};
    test::waitFor(api->create(memberId(4), values, QString("Europe/Tirane")));
    QList<TimeOffEntry> march = test::waitFor(api->list(QDate(2026, 3, 1), memberId(4), QDate(2026, 3, 31)));
    ASSERT_EQ(march.size(), 1);
    EXPECT_EQ(march.first()->reason, "Ski trip");
    EXPECT_EQ(march.first()->hoursOff, std::nullopt);
    EXPECT_EQ(march.first()->memberName, "Dritan Hoxha");

    // The reverse case: one single day that is not a full one, where the 2 hours do count and must
    // be kept.
    TimeOffValues shorter = values;
    shorter.end = QDate(2026, 3, 3);
    shorter.isFullDay = false;
    shorter.hoursOff = 2;
    test::waitFor(api->update(march.first()->id, shorter, std::nullopt));
    march = test::waitFor(api->list(QDate(2026, 3, 1), memberId(4), QDate(2026, 3, 31)));
    EXPECT_EQ(march.first()->hoursOff, 2.0);
    // A member records only their own time off.
    EXPECT_THROW(test::waitFor(api->create(memberId(1), values, std::nullopt)), ForbiddenException);
    test::waitFor(api->remove(march.first()->id));
    EXPECT_TRUE(test::waitFor(api->list(QDate(2026, 3, 1), memberId(4), QDate(2026, 3, 31))).isEmpty());
}

TEST_F(TimeStandinTest, TheTeamsProjects) {
    signIn("ada@demo.tallowen.test");
    const QList<TeamProjectLookup> projects = test::waitFor(container->future(calendarProjectsProvider));
    ASSERT_FALSE(projects.isEmpty());
    // The first project must be the one the other tests log on, so a changed order in the seed
    // shows up here.
    EXPECT_EQ(projects.first()->id, kProject);
    EXPECT_EQ(projects.first()->name, "Tallowen Launch");
    EXPECT_EQ(projects.first()->color, "#6366f1");
}

}  // namespace
}  // namespace tallowen
