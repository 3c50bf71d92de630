// The team schedule's rules as tables: visible days, hours Friday to Monday, load levels, row heights,
// edge and estimate drags, the settings input; and a chip moved over the change of the clock with its
// undo, over a scripted socket.
#include <gtest/gtest.h>

#include <ctime>

#include "core/utils/errors.h"
#include "features/planner/application/planner_task_move.h"
#include "features/planner/application/schedule_rules.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_socket.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

// The rules below work on tasks like this one: dates as ISO text with both ends included, and the
// effort in minutes for the whole task, not per day. The tests spread it over the working days,
// turn it into levels, heights and new dates, and send a move through the journal at the end. The
// id doubles as the name, and one member carries the whole task.
PlannerTask schedTask(const QString& id, const QString& start, const QString& end, double minutes,
                      const QString& member = QStringLiteral("ann")) {
    PlannerTask t;
    t.id = id;
    t.name = id;
    t.projectId = QStringLiteral("p1");
    t.start = start;
    t.end = end;
    t.totalMinutes = minutes;
    t.assigneeIds = TextSet{member};
    return t;
}

TEST(ScheduleRules, VisibleDaysFollowTheWeekendSwitchAndTheWorkingDays) {
    const QDate monday(2025, 3, 3);
    struct Case {
        const char* name;
        ScheduleZoom zoom;
        bool weekends;
        QSet<int> working;
        int columns;
    };
    // The zooms span one, three and ten weeks, so Monday to Friday gives 5, 15 and 50 columns.
    // Saturday and Sunday appear when the switch is on or when that day is worked, while Monday to
    // Friday stay even when off. Sunday to Thursday therefore shows six days a week: 3 * 6 = 18.
    const QList<Case> cases{
        {"days, Monday to Friday", ScheduleZoom::days, false, {1, 2, 3, 4, 5}, 5},
        {"weeks, Monday to Friday", ScheduleZoom::weeks, false, {1, 2, 3, 4, 5}, 15},
        {"months, Monday to Friday", ScheduleZoom::months, false, {1, 2, 3, 4, 5}, 50},
        {"days, weekends shown", ScheduleZoom::days, true, {1, 2, 3, 4, 5}, 7},
        {"days, Saturday works", ScheduleZoom::days, false, {1, 2, 3, 4, 5, 6}, 6},
        {"days, Monday off still shows", ScheduleZoom::days, false, {2, 3, 4, 5}, 5},
        {"weeks, Sunday to Thursday", ScheduleZoom::weeks, false, {7, 1, 2, 3, 4}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QDate> days = scheduleVisibleDays(monday, c.zoom, c.weekends, c.working);
        EXPECT_EQ(days.size(), c.columns);
        EXPECT_EQ(days.first(), monday);
    }
    // A working Saturday brings in that day alone: the last column is 8 March, and Sunday stays
    // hidden.
    const QList<QDate> saturday = scheduleVisibleDays(monday, ScheduleZoom::days, false, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(saturday.last(), QDate(2025, 3, 8));
}

TEST(ScheduleRules, WindowNavigationAndQuery) {
    EXPECT_EQ(scheduleWeekStart(QDate(2025, 3, 5)), QDate(2025, 3, 3));
    // 9 March is a Sunday and still belongs to the week that began six days earlier.
    EXPECT_EQ(scheduleWeekStart(QDate(2025, 3, 9)), QDate(2025, 3, 3));
    // "Today" on a weekend day the days view leaves out starts at the coming Monday; a shown day keeps its week.
    const QSet<int> weekdays{1, 2, 3, 4, 5};
    struct TodayCase {
        QDate today;
        ScheduleZoom zoom;
        bool showWeekends;
        QSet<int> working;
        QDate start;
    };
    const TodayCase todays[] = {
        {QDate(2025, 3, 5), ScheduleZoom::days, false, weekdays, QDate(2025, 3, 3)},       // Wednesday
        {QDate(2025, 3, 8), ScheduleZoom::days, false, weekdays, QDate(2025, 3, 10)},      // Saturday, hidden
        {QDate(2025, 3, 9), ScheduleZoom::days, false, weekdays, QDate(2025, 3, 10)},      // Sunday, hidden
        {QDate(2025, 3, 8), ScheduleZoom::days, true, weekdays, QDate(2025, 3, 3)},        // weekends shown
        {QDate(2025, 3, 8), ScheduleZoom::days, false, {1, 2, 3, 4, 5, 6}, QDate(2025, 3, 3)},  // a working Saturday
        {QDate(2025, 3, 8), ScheduleZoom::weeks, false, weekdays, QDate(2025, 3, 3)},      // three weeks show on
    };
    for (const TodayCase& c : todays)
        EXPECT_EQ(scheduleTodayStart(c.today, c.zoom, c.showWeekends, c.working), c.start) << c.today.toString().toStdString();
    // A step is the whole span of the zoom, so no week is skipped or shown twice: 70 days on from
    // 3 March is 12 May, and 21 days back is 10 February.
    EXPECT_EQ(scheduleShift(QDate(2025, 3, 3), ScheduleZoom::months, 1), QDate(2025, 5, 12));
    EXPECT_EQ(scheduleShift(QDate(2025, 3, 3), ScheduleZoom::weeks, -1), QDate(2025, 2, 10));
    // The ids are sorted before joining, so the same selection gives the same text whatever order
    // it was made in.
    EXPECT_EQ(scheduleJoined({QStringLiteral("b"), QStringLiteral("a")}), QStringLiteral("a,b"));
    // An empty text must give no ids. A plain split would give one empty id, which would then
    // count as a selection.
    EXPECT_TRUE(scheduleSplit(QString()).isEmpty());

    ScheduleSelections s;
    s.projects = {QStringLiteral("p2"), QStringLiteral("p1")};
    s.members = {QStringLiteral("m1")};
    // Without a looked-up set the query takes the chosen projects. Its days run to the Sunday,
    // here over the end of the month, as the query knows nothing of hidden weekends.
    const PlannerQuery own = scheduleQuery(QDate(2025, 3, 31), ScheduleZoom::days, s, std::nullopt);
    EXPECT_EQ(own.firstDay, QStringLiteral("2025-03-31"));
    EXPECT_EQ(own.lastDay, QStringLiteral("2025-04-06"));
    EXPECT_EQ(own.projectIds, (TextSet{QStringLiteral("p1"), QStringLiteral("p2")}));
    // A looked-up set takes the place of the chosen projects in the query: p1 and p2 are still
    // selected here, yet only p9 is asked for.
    const PlannerQuery looked = scheduleQuery(QDate(2025, 3, 31), ScheduleZoom::days, s, QSet<QString>{QStringLiteral("p9")});
    EXPECT_EQ(looked.projectIds, TextSet{QStringLiteral("p9")});
}

TEST(ScheduleRules, MembersPassEveryFilterThatApplies) {
    const auto member = [](const char* id, QList<const char*> projects) {
        PlannerMember m;
        m.id = QString::fromUtf8(id);
        // Only the project id matters to the filters, so the other fields stay empty.
        for (const char* p : projects) m.projects.append({QString::fromUtf8(p), QString(), std::nullopt});
        return m;
    };
    const QList<PlannerMember> all{member("a", {"p1"}), member("b", {"p2"}), member("c", {"p1", "p3"})};
    const QHash<QString, QString> roles{{QStringLiteral("a"), QStringLiteral("Designer")},
                                        {QStringLiteral("c"), QStringLiteral("Developer")}};
    const auto ids = [](const QList<PlannerMember>& ms) {
        QStringList out;
        for (const auto& m : ms) out << m.id;
        return out.join(u',');
    };
    ScheduleSelections s;
    EXPECT_EQ(ids(scheduleMembersShown(all, s, roles, std::nullopt)), QStringLiteral("a,b,c"));
    s.roles = {QStringLiteral("Developer"), QStringLiteral("Designer")};
    // Roles are alternatives to one another. As soon as one is chosen, a member without an entry
    // in the role map drops out.
    EXPECT_EQ(ids(scheduleMembersShown(all, s, roles, std::nullopt)), QStringLiteral("a,c"));  // b has no title
    s.roles.clear();
    // A status chosen: the looked-up projects (p1, p2) and the chosen project (p3) must both match.
    s.statuses = {QStringLiteral("s1")};
    s.projects = {QStringLiteral("p3")};
    // The two matches may come from different projects of one member: c passes with p1 from the
    // lookup and p3 from the selection. Here a lacks p3, and b has only p2.
    EXPECT_EQ(ids(scheduleMembersShown(all, s, roles, QSet<QString>{QStringLiteral("p1"), QStringLiteral("p2")})),
              QStringLiteral("c"));
    // An empty set is not the same as no set: the lookup ran and found no project, so nobody can
    // match. std::nullopt would switch this filter off.
    EXPECT_TRUE(scheduleMembersShown(all, s, roles, QSet<QString>{}).isEmpty());
}

TEST(ScheduleRules, HoursFridayToMondayFallOnWorkingDaysOnly) {
    // 600 minutes are 10 h. Two of the four days are worked, so each gets 5 h; spread over all
    // four it would be 2.5 h.
    const PlannerTask t = schedTask(QStringLiteral("t"), QStringLiteral("2025-03-07"), QStringLiteral("2025-03-10"), 600);
    const QSet<int> week{1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(plannerHoursOn(t, QDate(2025, 3, 7), week), 5);
    EXPECT_DOUBLE_EQ(plannerHoursOn(t, QDate(2025, 3, 8), week), 0);
    EXPECT_DOUBLE_EQ(plannerHoursOn(t, QDate(2025, 3, 10), week), 5);
    // The index is asked by column, counted from 0 at the first visible day. Weekends are shown,
    // so column 5 is Saturday 8 March and column 7 the next Monday. It answers with positions in
    // the task list, where 0 is the only task.
    const ScheduleIndex index({t}, scheduleVisibleDays(QDate(2025, 3, 3), ScheduleZoom::weeks, true, week), PlannerSettings{});
    EXPECT_EQ(index.tasksOn(QStringLiteral("ann"), 4), QList<int>{0});  // Friday
    EXPECT_TRUE(index.tasksOn(QStringLiteral("ann"), 5).isEmpty());     // Saturday
    EXPECT_EQ(index.tasksOn(QStringLiteral("ann"), 7), QList<int>{0});  // Monday
    EXPECT_DOUBLE_EQ(index.bookedOn(QStringLiteral("ann"), 7), 5);
}

TEST(ScheduleRules, LoadLevelsOverTheVisibleDays) {
    // Five working days of 8 h: 40 h of capacity; one task across them carries the booked hours.
    const QList<QDate> days = scheduleVisibleDays(QDate(2025, 3, 3), ScheduleZoom::days, false, defaultWorkingDays());
    struct Case {
        double bookedHours;
        const char* level;
    };
    // Near runs from 80 to 100 percent of the 40 h, both included. 31.9 h is 79.75 percent and
    // stays available, so the percent is not rounded before it is compared.
    for (const Case& c : QList<Case>{{32, "near"}, {40, "near"}, {40.5, "over"}, {31.9, "available"}, {0, "available"}}) {
        SCOPED_TRACE(c.bookedHours);
        const PlannerTask t = schedTask(QStringLiteral("t"), QStringLiteral("2025-03-03"), QStringLiteral("2025-03-07"),
                                        c.bookedHours * 60);
        EXPECT_EQ(scheduleLevel(QStringLiteral("ann"), days, {t}, {}, PlannerSettings{}), QString::fromUtf8(c.level));
    }
    // Two hours against no capacity at all: over (101 %), also for the day's colour.
    PlannerCapacity none;
    for (const QDate& d : days) {
        // Each day gets an explicit entry of 0 h. With no entry, as in the loop above, the day
        // would count with the 8 h of the default settings.
        none.keys.append(PlannerCapacity::keyOf(QStringLiteral("ann"), d.toString(Qt::ISODate)));
        none.days.insert(none.keys.last(), DayCapacity{0, false, false});
    }
    const PlannerTask two = schedTask(QStringLiteral("t"), QStringLiteral("2025-03-03"), QStringLiteral("2025-03-03"), 120);
    EXPECT_EQ(scheduleLevel(QStringLiteral("ann"), days, {two}, none, PlannerSettings{}), QStringLiteral("over"));
    // No capacity alone is not an overload; it takes booked hours as well.
    EXPECT_EQ(scheduleLevel(QStringLiteral("ann"), days, {}, none, PlannerSettings{}), QStringLiteral("available"));
    EXPECT_EQ(scheduleLoadPercent(2, 0), 101);
    EXPECT_EQ(scheduleCellTone(2, 0), ScheduleTone::over);
    // A day with neither hours nor capacity gets no colour, although the member's level in the
    // same situation is available.
    EXPECT_EQ(scheduleCellTone(0, 0), ScheduleTone::none);
    // The day's colour uses the same limits as the level: 6.4 of 8 h is exactly 80 percent, 6 of 8
    // h is 75.
    EXPECT_EQ(scheduleCellTone(6.4, 8), ScheduleTone::near);
    EXPECT_EQ(scheduleCellTone(6, 8), ScheduleTone::available);
}

TEST(ScheduleRules, RowHeightsGrowWithTheFirstTwoChipsOfADay) {
    const QList<QDate> days = scheduleVisibleDays(QDate(2025, 3, 3), ScheduleZoom::days, false, defaultWorkingDays());
    const QString day = QStringLiteral("2025-03-04");
    // The task starts and ends on the same working day, so all its hours fall into one cell and
    // decide the height of the row.
    const auto on = [&day](const char* id, double hours) { return schedTask(QString::fromUtf8(id), day, day, hours * 60); };
    struct Case {
        const char* name;
        QList<PlannerTask> tasks;
        ScheduleZoom zoom;
        int height;
    };
    // In the days zoom a row is 28 plus, for each of the first two chips, its height and 3, plus
    // 22 if there are more, and at least 112. Chips of 4 h are 100 high: 28 + 2 * 103 = 234. Three
    // chips of 1 h, each 28 high, give 28 + 2 * 31 + 22 = 112, exactly the least. Weeks and months
    // have fixed heights whatever the tasks.
    const QList<Case> cases{
        {"one of 3 h (107) keeps the least", {on("a", 3)}, ScheduleZoom::days, 112},
        {"two of 4 h", {on("a", 4), on("b", 4)}, ScheduleZoom::days, 234},
        {"three of 1 h", {on("a", 1), on("b", 1), on("c", 1)}, ScheduleZoom::days, 112},
        {"four of 6 h: two chips and the overflow", {on("a", 6), on("b", 6), on("c", 6), on("d", 6)}, ScheduleZoom::days,
         28 + 2 * (148 + 3) + 22},
        {"weeks", {on("a", 4), on("b", 4)}, ScheduleZoom::weeks, 52},
        {"months", {on("a", 4), on("b", 4)}, ScheduleZoom::months, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scheduleRowHeightFor(QStringLiteral("ann"), c.zoom, days, c.tasks, PlannerSettings{}), c.height);
    }
    // The chip heights here fit 24 for each hour plus 4, held between 28 and 292: half an hour
    // would be 16 and is raised, 20 h would be 484 and is cut.
    EXPECT_EQ(scheduleChipHeight(0.5), 28);
    EXPECT_EQ(scheduleChipHeight(20), 292);
}

TEST(ScheduleRules, EdgeDragsRoundToWholeDays) {
    // A column is 150 pixels wide and the edge moves on from the half: 75 is the first pixel of
    // one day, 225 of two. The same holds to the left, where -75 is already a full day back.
    for (const auto& [px, days] : QList<std::pair<double, int>>{{74, 0}, {75, 1}, {224, 1}, {225, 2}, {-75, -1}, {-74, 0}}) {
        SCOPED_TRACE(px);
        EXPECT_EQ(scheduleEdgeDays(px), days);
    }
    const PlannerTask three = schedTask(QStringLiteral("t"), QStringLiteral("2025-03-03"), QStringLiteral("2025-03-05"), 60);
    // The start may be dragged onto the end, which leaves a task of one day. One day further would
    // put it past the end, and the answer is then no change at all, not a swapped or shortened
    // task.
    EXPECT_EQ(scheduleResized(three, 2, 0), std::pair(QStringLiteral("2025-03-05"), QStringLiteral("2025-03-05")));
    EXPECT_EQ(scheduleResized(three, 3, 0), std::nullopt);
    // A Friday end one column to the right is a Saturday end, hidden weekend or not.
    const PlannerTask friday = schedTask(QStringLiteral("t"), QStringLiteral("2025-03-05"), QStringLiteral("2025-03-07"), 60);
    EXPECT_EQ(scheduleResized(friday, 0, 1), std::pair(QStringLiteral("2025-03-05"), QStringLiteral("2025-03-08")));
}

TEST(ScheduleRules, EstimateStepsNeverMoveAgainstTheDrag) {
    struct Case {
        double estimate;
        double px;
        double live;
    };
    // A step is 12 pixels and stands for 30 minutes, with results kept between 30 and 1440. 30
    // pixels are 2.5 steps, rounded to 3: 60 + 90 = 150. When that limit would push the estimate
    // against the drag, the old value stays: 1500 + 30 would be cut to 1440, which is shorter, so
    // it remains 1500.
    const QList<Case> cases{
        {60, 30, 150},     // 2.5 steps go to 3
        {60, -12, 30},     // one step up
        {60, -60, 30},     // many steps up stay at 30 minutes
        {60, 5, 60},       // less than half a step
        {1500, -12, 1440}, // shortening a long task goes to a day at once
        {1500, 12, 1500},  // lengthening it must not shorten it: nothing changes
        {1440, 36, 1440},
        {10, -12, 10},     // shortening a very short task must not lengthen it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 min, %2 px").arg(c.estimate).arg(c.px).toStdString());
        EXPECT_DOUBLE_EQ(scheduleLiveEstimate(c.estimate, scheduleEstimateSteps(c.px)), c.live);
    }
}

TEST(ScheduleRules, HoursPerDayInput) {
    struct Case {
        const char* text;
        std::optional<double> hours;
    };
    // Accepted is any number above 0 up to and including 24, with spaces around it or a decimal
    // comma even in an English locale. The words "nan" and "inf" need their own refusal because
    // number parsers commonly accept them.
    for (const Case& c : QList<Case>{{"7,5", 7.5}, {"24", 24}, {"8", 8}, {" 6.5 ", 6.5}, {"24.5", std::nullopt},
                                      {"0", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"8h", std::nullopt},
                                      {"nan", std::nullopt}, {"inf", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scheduleHoursInput(QString::fromUtf8(c.text), QLocale(QStringLiteral("en"))), c.hours);
    }
    PlannerSettings s;
    s.workingDays = {6, 1, 5};
    // The names come in the order of the week, not in that of the set, which has none.
    EXPECT_EQ(s.workingDayNames(), (QList<QString>{"monday", "friday", "saturday"}));
}

// Date writes and assignment commands, in the order they were sent.
class SchedJournalApi final : public PlannerApi {
public:
    // The base gets no client because the one call used here is overridden. The journal is shared
    // with the socket below, so a single list shows the order across both channels.
    explicit SchedJournalApi(std::shared_ptr<QStringList> journal) : PlannerApi(nullptr), journal_(std::move(journal)) {}
    QCoro::Task<> setTaskDates(QString taskId, QString start, QString end) const override {
        journal_->push_back(QStringLiteral("dates %1 %2 %3").arg(taskId, start, end));
        co_return;
    }

private:
    std::shared_ptr<QStringList> journal_;
};

class SchedJournalSocket final : public TaskSocket {
public:
    explicit SchedJournalSocket(std::shared_ptr<QStringList> journal) : TaskSocket(nullptr), journal_(std::move(journal)) {}
    // Of all the arguments only the direction and the member are recorded; the move test compares
    // nothing else.
    QCoro::Task<> setAssignee(bool assign, QString, QString, QString, QString, QString memberId,
                              std::optional<QString>) const override {
        journal_->push_back(QStringLiteral("%1 %2").arg(assign ? "assign" : "unassign", memberId));
        co_return;
    }

private:
    std::shared_ptr<QStringList> journal_;
};

// Sets the process time zone for one test and puts the old one back.
class SchedBerlinTime {
public:
    // The old value has to be read before it is overwritten, as the destructor has nothing else to
    // restore from.
    SchedBerlinTime() : m_old(qgetenv("TZ")) {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    // Restoring in the destructor also covers a test that is left early by a failed assertion or
    // an exception.
    ~SchedBerlinTime() {
        if (m_old.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

TEST(ScheduleMove, MondayToWednesdayOverTheClockChangeShiftsTwoDaysAndUndoRestores) {
    // The object needs a name: an unnamed temporary would be destroyed at the end of this line and
    // take the Berlin zone with it.
    const SchedBerlinTime berlin;
    auto journal = std::make_shared<QStringList>();
    const PlannerTaskMove move(std::make_shared<SchedJournalApi>(journal), std::make_shared<SchedJournalSocket>(journal),
                               AuthUser({.id = "u1", .teamId = QStringLiteral("team1")}));
    // The clocks go forward in the night to Sunday 30 March 2025.
    const PlannerTask task = schedTask(QStringLiteral("t1"), QStringLiteral("2025-03-24"), QStringLiteral("2025-03-31"), 60);
    // The shift is the distance from the day the chip was grabbed to the day it was dropped on,
    // not from the task's start. Grabbed on 31 March and dropped on 2 April, both ends move by two
    // days: 24 to 26 March, and 31 March to 2 April.
    const ScheduleMovePlan plan =
        scheduleMovePlan(task, QDate(2025, 3, 31), QStringLiteral("ann"), QDate(2025, 4, 2), QStringLiteral("ann"));
    EXPECT_EQ(plan.dayShift, 2);
    // Dropped in the row of the same member, the plan holds no change of member, so no assignment
    // command is sent.
    EXPECT_FALSE(plan.member);
    const PlannerUndo undo = test::waitFor(move.apply(task, plan.dates, plan.member));
    // The exchange reads the journal and empties it in one go, so each expectation sees only what
    // was sent since the last one.
    EXPECT_EQ(std::exchange(*journal, {}), QStringList{"dates t1 2025-03-26 2025-04-02"});
    // The undo writes the task's original dates instead of shifting back, and again sends nothing
    // about members.
    test::waitFor(undo());
    EXPECT_EQ(std::exchange(*journal, {}), QStringList{"dates t1 2025-03-24 2025-03-31"});

    // Friday to the next Monday (weekend hidden) is three days; another member on the same day sends no dates.
    EXPECT_EQ(scheduleMovePlan(task, QDate(2025, 3, 28), QStringLiteral("ann"), QDate(2025, 3, 31), QStringLiteral("ann")).dayShift, 3);
    const ScheduleMovePlan other =
        scheduleMovePlan(task, QDate(2025, 3, 28), QStringLiteral("ann"), QDate(2025, 3, 28), QStringLiteral("bob"));
    EXPECT_FALSE(other.dates);
    EXPECT_EQ(other.member, std::pair(QStringLiteral("ann"), QStringLiteral("bob")));
    test::waitFor(move.apply(task, other.dates, other.member));
    // The new member is assigned before the old one is removed, so the task is at no point left
    // without anyone.
    EXPECT_EQ(std::exchange(*journal, {}), (QStringList{"assign bob", "unassign ann"}));
}

}  // namespace
}  // namespace tallowen
