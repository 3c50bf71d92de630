// The workload table's rules (columns, entries, capacity, utilisation, drop dates) and the add-task steps
// over a scripted socket, including a retry after a failed step.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/planner/application/workload_add_task.h"
#include "features/planner/application/schedule_rules.h"
#include "features/planner/application/workload_rules.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_socket.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

QStringList wlDays(const QList<WorkloadColumn>& columns) {
    QStringList out;
    for (const WorkloadColumn& c : columns) {
        QStringList days;
        for (const QDate& d : c.dates) days << workloadYmd(d);
        out << days.join(u',');
    }
    return out;
}

PlannerTask wlTask(const char* id, const char* project, std::optional<QString> start, std::optional<QString> end,
                   double minutes, QStringList assignees) {
    PlannerTask t;
    t.id = QString::fromLatin1(id);
    t.name = t.id;
    t.projectId = QString::fromLatin1(project);
    t.start = std::move(start);
    t.end = std::move(end);
    t.totalMinutes = minutes;
    for (const QString& a : assignees) t.assigneeIds.insert(a);
    return t;
}

TEST(WorkloadColumns, WorkingDaysFromTheAnchorAndFourWeeksForAMonth) {
    const QLocale en(QLocale::English);
    const QSet<int> monFri = defaultWorkingDays();
    const QSet<int> sunThu{7, 1, 2, 3, 4};
    struct Case {
        const char* name;
        WorkloadRange range;
        QDate anchor;
        QSet<int> days;
        QStringList expected;
    };
    const QList<Case> cases{
        {"day on a Saturday: the next Monday", WorkloadRange::day, QDate(2025, 6, 7), monFri, {"2025-06-09"}},
        {"week from a Monday", WorkloadRange::week, QDate(2025, 6, 2), monFri,
         {"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05", "2025-06-06"}},
        {"Sunday to Thursday", WorkloadRange::week, QDate(2025, 6, 2), sunThu,
         {"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05", "2025-06-08"}},
        {"no working day", WorkloadRange::week, QDate(2025, 6, 2), {}, {}},
        {"month across a year end", WorkloadRange::month, QDate(2025, 12, 22), {1},
         {"2025-12-22", "2025-12-29", "2026-01-05", "2026-01-12"}},
        {"month without working days keeps four columns", WorkloadRange::month, QDate(2025, 6, 2), {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wlDays(workloadColumns(c.range, c.anchor, c.days, en)), c.expected);
    }
    const auto day = workloadColumns(WorkloadRange::day, QDate(2025, 6, 7), monFri, en);
    EXPECT_EQ(day.first().label, QStringLiteral("Mon 9"));
    const auto month = workloadColumns(WorkloadRange::month, QDate(2025, 6, 2), monFri, en);
    EXPECT_EQ(month.first().label, QStringLiteral("Jun 2 – Jun 6"));
    EXPECT_EQ(month.last().label, QStringLiteral("Jun 23 – Jun 27"));
    // Previous from that Saturday anchor goes to Friday; a month steps 28 days.
    EXPECT_EQ(workloadShift(WorkloadRange::day, QDate(2025, 6, 7), -1), QDate(2025, 6, 6));
    EXPECT_EQ(workloadShift(WorkloadRange::month, QDate(2025, 6, 2), 1), QDate(2025, 6, 30));
    EXPECT_EQ(workloadAnchorFor(WorkloadRange::week, QDate(2025, 6, 8)), QDate(2025, 6, 2));
    EXPECT_EQ(workloadAnchorFor(WorkloadRange::day, QDate(2025, 6, 8)), QDate(2025, 6, 8));
}

TEST(WorkloadEntries, HoursDayAndOneEntryPerAssignee) {
    const QList<PlannerTask> tasks{
        wlTask("a", "p1", QStringLiteral("2025-06-03"), QStringLiteral("2025-06-05"), 90, {"ann"}),
        wlTask("b", "p1", std::nullopt, QStringLiteral("2025-06-04"), 100, {"ann", "bob"}),
        wlTask("c", "p2", std::nullopt, std::nullopt, 60, {"ann"}),
        wlTask("d", "p2", QStringLiteral("2025-06-03"), std::nullopt, 0, {"bob"}),
        wlTask("e", "p2", QStringLiteral("2025-06-03"), std::nullopt, 30, {}),
    };
    // Monday 2 to Friday 6 June: the three days of "a" share its hour and a half.
    QList<QDate> week;
    for (int d = 2; d <= 6; ++d) week.append(QDate(2025, 6, d));
    const QSet<int> workdays = PlannerSettings{}.workingDays;
    const QList<WorkloadEntry> all = workloadEntries(tasks, std::nullopt, 2.0, week, workdays);
    QStringList seen;
    for (const WorkloadEntry& e : all) seen << QStringLiteral("%1 %2 %3 %4").arg(e.task.id, e.day, e.memberId).arg(e.hours);
    EXPECT_EQ(seen, (QStringList{"a 2025-06-03 ann 0.5", "a 2025-06-04 ann 0.5", "a 2025-06-05 ann 0.5",
                                 "b 2025-06-04 ann 1.7", "b 2025-06-04 bob 1.7", "d 2025-06-03 bob 2"}));
    EXPECT_EQ(workloadEntries(tasks, QSet<QString>{"p2"}, 2.0, week, workdays).size(), 1);
    // A span of a weekend alone is booked whole on its first day, as a task with one date.
    const QList<WorkloadEntry> weekend =
        workloadEntries({wlTask("w", "p1", QStringLiteral("2025-06-07"), QStringLiteral("2025-06-08"), 60, {"ann"})},
                        std::nullopt, 2.0, week, workdays);
    ASSERT_EQ(weekend.size(), 1);
    EXPECT_EQ(weekend[0].day, QStringLiteral("2025-06-07"));
    EXPECT_EQ(weekend[0].hours, 1.0);
}

// A person's day has the same hours on the schedule and on the workload: a task of 8 hours over Monday to
// Friday is 1.6 hours on each of those days in both, and the days outside it hold none.
TEST(WorkloadEntries, APersonsDayIsTheSameOnTheScheduleAndTheWorkload) {
    const QList<PlannerTask> tasks{
        wlTask("a", "p1", QStringLiteral("2025-06-02"), QStringLiteral("2025-06-06"), 480, {"ann"}),
        wlTask("b", "p1", QStringLiteral("2025-06-04"), QStringLiteral("2025-06-10"), 300, {"ann", "bob"}),
        wlTask("c", "p2", QStringLiteral("2025-05-20"), QStringLiteral("2025-06-03"), 660, {"bob"}),
    };
    const PlannerSettings settings;
    QList<QDate> days;
    for (int d = 0; d < 14; ++d) days.append(QDate(2025, 6, 2).addDays(d));
    const ScheduleIndex schedule(tasks, days, settings);
    const WorkloadTable workload(WorkloadGroup::members, days,
                                 workloadEntries(tasks, std::nullopt, 2.0, days, settings.workingDays), settings,
                                 std::nullopt);
    for (const QString& member : {QStringLiteral("ann"), QStringLiteral("bob")}) {
        for (int d = 0; d < days.size(); ++d) {
            EXPECT_NEAR(WorkloadTable::sum(workload.entriesFor(member, {days[d]})), schedule.bookedOn(member, d), 1e-9)
                << member.toStdString() << ' ' << workloadYmd(days[d]).toStdString();
        }
    }
    EXPECT_NEAR(schedule.bookedOn(QStringLiteral("ann"), 0), 1.6, 1e-9);
    EXPECT_NEAR(WorkloadTable::sum(workload.entriesFor(QStringLiteral("ann"), {days[0]})), 1.6, 1e-9);
}

TEST(WorkloadTable, CapacityUtilisationAndCellsByRow) {
    const QList<QDate> dates{QDate(2025, 6, 2), QDate(2025, 6, 3), QDate(2025, 6, 7)};
    const QList<PlannerTask> tasks{
        wlTask("a", "p1", QStringLiteral("2025-06-03"), std::nullopt, 360, {"ann", "bob"}),
        wlTask("b", "p2", QStringLiteral("2025-06-02"), std::nullopt, 240, {"ann"}),
        wlTask("c", "p1", QStringLiteral("2025-06-07"), std::nullopt, 120, {"cy"}),
    };
    PlannerCapacity capacity;
    capacity.days.insert(PlannerCapacity::keyOf("bob", "2025-06-03"), DayCapacity{0, true, false});
    capacity.keys.append(PlannerCapacity::keyOf("bob", "2025-06-03"));
    const WorkloadTable members(WorkloadGroup::members, dates, workloadEntries(tasks, std::nullopt, 2, dates, PlannerSettings{}.workingDays), PlannerSettings{},
                                capacity);
    EXPECT_EQ(members.capacityOf("ann", dates), 16.0);  // Saturday is no working day
    EXPECT_EQ(members.capacityOf("bob", dates), 8.0);   // the holiday counts 0
    EXPECT_DOUBLE_EQ(members.utilPercent("ann"), 62.5);
    EXPECT_DOUBLE_EQ(members.utilPercent("bob"), 75.0);
    EXPECT_DOUBLE_EQ(members.utilPercent("cy"), 12.5);
    EXPECT_EQ(members.utilPercent("nobody"), 0.0);
    // Hours without any capacity over the span are over-allocated, not available.
    const WorkloadTable weekend(WorkloadGroup::members, {dates[2]}, workloadEntries(tasks, std::nullopt, 2, dates, PlannerSettings{}.workingDays),
                                PlannerSettings{}, std::nullopt);
    EXPECT_EQ(weekend.utilPercent("cy"), 101.0);
    EXPECT_EQ(workloadLevel(weekend.utilPercent("cy")), WorkloadLevel::over);
    EXPECT_EQ(weekend.utilPercent("ann"), 0.0);
    // Entries come in entry order, whatever the order of the dates asked for.
    const auto annCell = members.entriesFor("ann", {dates[1], dates[0]});
    ASSERT_EQ(annCell.size(), 2);
    EXPECT_EQ(annCell[0].task.id, QStringLiteral("a"));

    const WorkloadTable projects(WorkloadGroup::projects, dates, workloadEntries(tasks, std::nullopt, 2, dates, PlannerSettings{}.workingDays), PlannerSettings{},
                                 std::nullopt);
    EXPECT_EQ(WorkloadTable::sum(projects.entriesFor("p1", dates)), 14.0);  // two assignees count twice

    struct Case {
        double booked;
        std::optional<double> capacity;
        std::optional<WorkloadLevel> level;
    };
    for (const Case& c : QList<Case>{{6, 8, WorkloadLevel::available}, {6.4, 8, WorkloadLevel::near},
                                     {8, 8, WorkloadLevel::near}, {8.5, 8, WorkloadLevel::over},
                                     {1, 0, WorkloadLevel::over}, {3, std::nullopt, std::nullopt}}) {
        const auto p = workloadLoadPercent(c.booked, c.capacity);
        EXPECT_EQ(p ? std::optional(workloadLevel(*p)) : std::nullopt, c.level) << c.booked;
    }
}

TEST(WorkloadDrop, MovesBothEndsByTheDayDifference) {
    const PlannerTask span = wlTask("a", "p", QStringLiteral("2025-06-03"), QStringLiteral("2025-06-05"), 0, {});
    EXPECT_EQ(workloadDropDates(span, "2025-06-03", QDate(2025, 6, 10)),
              std::pair(QStringLiteral("2025-06-10"), QStringLiteral("2025-06-12")));
    // Over the spring clock change the days still count as whole days.
    const PlannerTask berlin = wlTask("b", "p", QStringLiteral("2025-03-28"), QStringLiteral("2025-03-31"), 0, {});
    EXPECT_EQ(workloadDropDates(berlin, "2025-03-28", QDate(2025, 3, 26)),
              std::pair(QStringLiteral("2025-03-26"), QStringLiteral("2025-03-29")));
    const PlannerTask endOnly = wlTask("c", "p", std::nullopt, QStringLiteral("2025-06-05"), 0, {});
    EXPECT_EQ(workloadDropDates(endOnly, "2025-06-05", QDate(2025, 6, 9)),
              std::pair(QStringLiteral("2025-06-09"), QStringLiteral("2025-06-09")));
}

TEST(PlannerAddTaskHours, TypedHoursAreMinutesInTheInterfaceLanguagesMarks) {
    const QLocale english(QStringLiteral("en")), german(QStringLiteral("de"));
    const QList<std::pair<const char*, int>> cases{{"1,5", 90}, {" 2 ", 120}, {"0", 0}, {"-2", -120},
                                                   {"word", 0}, {"", 0}, {"0.01", 1}, {"0.005", 0}};
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(plannerMinutesOf(QString::fromUtf8(text), english), minutes) << text;
    // In German "." groups thousands and "," is the decimal mark.
    EXPECT_EQ(plannerMinutesOf(QStringLiteral("1,25"), german), 75);
    EXPECT_EQ(plannerMinutesOf(QStringLiteral("1.000"), german), 60000);
}

// Writes every request to a journal; the commands named in `failing` fail once.
class AddTaskPlannerApi final : public PlannerApi {
public:
    explicit AddTaskPlannerApi(std::shared_ptr<QStringList> journal) : PlannerApi(nullptr), journal_(std::move(journal)) {}
    QCoro::Task<> setTaskDates(QString taskId, QString start, QString end) const override {
        const QString line = QStringLiteral("dates %1 %2 %3").arg(taskId, start, end);
        journal_->push_back(line);
        if (failing->removeOne(line)) throw NetworkException();
        co_return;
    }
    std::shared_ptr<QStringList> failing = std::make_shared<QStringList>();

private:
    std::shared_ptr<QStringList> journal_;
};

class AddTaskSocket final : public TaskSocket {
public:
    AddTaskSocket(std::shared_ptr<QStringList> journal, std::shared_ptr<QStringList> failing)
        : TaskSocket(nullptr), journal_(std::move(journal)), failing_(std::move(failing)) {}
    QCoro::Task<QString> create(NewTask task) const override {
        journal_->push_back(QStringLiteral("quickTask %1 %2 %3").arg(task.name, task.projectId, task.endDate->toString(Qt::ISODate)));
        co_return QStringLiteral("new%1").arg(++created_);
    }
    QCoro::Task<> setEstimate(QString taskId, std::chrono::seconds duration, std::optional<QString>) const override {
        const QString line = QStringLiteral("estimate %1 %2").arg(taskId).arg(duration.count() / 60);
        journal_->push_back(line);
        if (failing_->removeOne(line)) throw NetworkException();
        co_return;
    }
    QCoro::Task<> setAssignee(bool assign, QString, QString, QString taskId, QString, QString memberId,
                              std::optional<QString>) const override {
        const QString line = QStringLiteral("%1 %2 %3").arg(assign ? "assign" : "unassign", taskId, memberId);
        journal_->push_back(line);
        if (failing_->removeOne(line)) throw NetworkException();
        co_return;
    }

private:
    std::shared_ptr<QStringList> journal_;
    std::shared_ptr<QStringList> failing_;
    mutable int created_ = 0;
};

class PlannerAddTaskTest : public ::testing::Test {
protected:
    void run(const PlannerAddTaskRequest& request) {
        test::waitFor(plannerAddTaskSubmit(api, socket, user, request, progress));
    }
    QStringList take() { return std::exchange(*journal, {}); }
    PlannerAddTaskRequest request() const {
        return {.projectId = "p1", .name = "  Plan  ", .date = QDate(2025, 6, 3), .minutes = 90, .assignees = {"ann", "bob"}};
    }

    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::shared_ptr<AddTaskPlannerApi> api = std::make_shared<AddTaskPlannerApi>(journal);
    std::shared_ptr<AddTaskSocket> socket = std::make_shared<AddTaskSocket>(journal, api->failing);
    AuthUser user = AuthUser({.id = "u1", .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("me")});
    std::shared_ptr<PlannerAddTaskProgress> progress = std::make_shared<PlannerAddTaskProgress>();
};

TEST_F(PlannerAddTaskTest, RunsTheStepsInOrder) {
    run(request());
    EXPECT_EQ(take(), (QStringList{"quickTask Plan p1 2025-06-03", "dates new1 2025-06-03 2025-06-03", "estimate new1 90",
                                   "assign new1 ann", "assign new1 bob"}));
    // Nobody checked and no minutes: the signed-in member, and no estimate request.
    *progress = {};
    PlannerAddTaskRequest alone = request();
    alone.assignees.clear();
    alone.minutes = 0;
    run(alone);
    EXPECT_EQ(take(), (QStringList{"quickTask Plan p1 2025-06-03", "dates new2 2025-06-03 2025-06-03", "assign new2 me"}));
}

TEST_F(PlannerAddTaskTest, ARetryResumesAtTheFailedStepWithoutASecondTask) {
    *api->failing = QStringList{"assign new1 bob"};
    EXPECT_THROW(run(request()), NetworkException);
    take();
    run(request());
    EXPECT_EQ(take(), QStringList{"assign new1 bob"});

    // A failed dating is sent again, then the rest; still one quickTask.
    *progress = {};
    *api->failing = QStringList{"dates new2 2025-06-03 2025-06-03"};
    EXPECT_THROW(run(request()), NetworkException);
    EXPECT_EQ(take(), (QStringList{"quickTask Plan p1 2025-06-03", "dates new2 2025-06-03 2025-06-03"}));
    run(request());
    EXPECT_EQ(take(), (QStringList{"dates new2 2025-06-03 2025-06-03", "estimate new2 90", "assign new2 ann",
                                   "assign new2 bob"}));

    // Another name after a failure plans another task.
    *progress = {};
    *api->failing = QStringList{"estimate new3 90"};
    EXPECT_THROW(run(request()), NetworkException);
    take();
    PlannerAddTaskRequest renamed = request();
    renamed.name = QStringLiteral("Other");
    run(renamed);
    EXPECT_EQ(take().first(), QStringLiteral("quickTask Other p1 2025-06-03"));
}

TEST_F(PlannerAddTaskTest, AnUnassignedTaskIsDatedAndAssignedAsASubTask) {
    PlannerAddTaskRequest pick = request();
    pick.existingTaskId = QStringLiteral("t9");
    pick.parentTaskId = QStringLiteral("t1");
    pick.assignees = {"ann"};
    run(pick);
    EXPECT_EQ(take(), (QStringList{"dates t9 2025-06-03 2025-06-03", "estimate t9 90", "assign t9 ann"}));
}

}  // namespace
}  // namespace tallowen
