// The compact Home cards over fixture values, each with data and empty: my tasks (both views), my progress,
// mentions, assigned by me, recent activity and the team card; and the team sheet on its own.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/providers.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/compact_feed_cards.h"
#include "features/home/presentation/my_progress_widget.h"
#include "features/home/presentation/my_tasks_widget.h"
#include "features/home/presentation/summary_row.h"
#include "features/home/presentation/team_members_cards.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_sheet.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// One width for all the compact cells, so cards in the two rows line up in columns.
constexpr int kCompactWidth = 380;

// A child of the page that owns the container, so the reference handed to the cards stays good
// after the builder returns.
class CompactScope : public QObject {
public:
    CompactScope(std::unique_ptr<Container> container, QObject* parent)
        : QObject(parent), m_container(std::move(container)) {}
    Container& container() { return *m_container; }

private:
    std::unique_ptr<Container> m_container;
};

// Six tasks whose due dates are spread on purpose: one yesterday, two today, one tomorrow, one in
// three days and one without a date. Callers pick tasks by position, so a change of order here
// also changes the assigned-by-me card.
QList<HomeTask> compactTasks() {
    const QDateTime now = QDateTime::currentDateTime();
    QList<StatusOption> statuses = {
        StatusOption(StatusOptionFields{.id = QStringLiteral("s1"), .name = QStringLiteral("To do")}),
        StatusOption(StatusOptionFields{.id = QStringLiteral("s2"), .name = QStringLiteral("Done")})};
    // The day offset is optional: a number is added to the current time, while nullopt leaves the
    // end date unset. An offset of 0 therefore means due today, not undated.
    auto task = [&](int n, const char* name, std::optional<int> days, const char* status, const char* color) {
        HomeTaskFields f;
        f.id = QStringLiteral("c%1").arg(n);
        f.name = QString::fromUtf8(name);
        f.projectId = QStringLiteral("p1");
        f.projectName = n % 2 ? QStringLiteral("Kitchen Refit") : QStringLiteral("Mobile App v2");
        f.projectColor = n % 2 ? QStringLiteral("#f97316") : QStringLiteral("#0ea5e9");
        f.statusId = QStringLiteral("s1");
        f.status = QString::fromUtf8(status);
        f.statusColor = QString::fromUtf8(color);
        if (days) f.endDate = now.addDays(*days);
        f.subTasksCount = n == 2 ? 3 : 0;
        f.projectStatuses = statuses;
        return HomeTask(std::move(f));
    };
    return {task(1, "Order the worktops", -1, "To do", "#94a3b8"),
            task(2, "Confirm the tiler", 0, "In progress", "#3b82f6"),
            task(3, "Measure the window bay", 0, "To do", "#94a3b8"),
            task(4, "Book the electrician", 1, "To do", "#94a3b8"),
            task(5, "Draw the lighting plan with the pantry and the island", 3, "In progress", "#3b82f6"),
            task(6, "Collect paint samples", std::nullopt, "To do", "#94a3b8")};
}

// homeTasksProvider is overridden with a controller and not with a plain value, so the fixture
// list needs a subclass whose build returns it.
class GalleryHomeTasks : public HomeTasksController {
public:
    explicit GalleryHomeTasks(QList<HomeTask> tasks) : m_tasks(std::move(tasks)) {}
    // There is no co_await, so the list is ready without waiting on anything. The member is copied
    // and not moved out, so a second build returns the same tasks.
    QCoro::Task<QList<HomeTask>> build() override { co_return m_tasks; }

private:
    QList<HomeTask> m_tasks;
};

// Seven items, six due today and one tomorrow. Among those due today one is doing, one is done and
// four are still to do, so a progress of one in six can be read for the day.
QList<WorkItem> compactWeek() {
    const QDateTime now = QDateTime::currentDateTime();
    auto item = [&](int n, const char* name, WorkState state, int days) {
        WorkItem w;
        w.id = QStringLiteral("w%1").arg(n);
        w.name = QString::fromUtf8(name);
        w.category = state;
        w.projectId = QStringLiteral("p1");
        w.projectName = QStringLiteral("Kitchen Refit");
        w.projectColor = QStringLiteral("#f97316");
        w.statusName = state == WorkState::doing ? QStringLiteral("In progress") : QStringLiteral("To do");
        w.statusColor = state == WorkState::doing ? QStringLiteral("#3b82f6") : QStringLiteral("#94a3b8");
        w.due = now.addDays(days);
        return w;
    };
    return {item(1, "Confirm the tiler", WorkState::doing, 0), item(2, "Measure the window bay", WorkState::todo, 0),
            item(3, "Pick the tap finish", WorkState::done, 0), item(4, "Book the electrician", WorkState::todo, 0),
            item(5, "Call the plumber", WorkState::todo, 0), item(6, "Order the hinges", WorkState::todo, 0),
            item(7, "Sign off the drawings", WorkState::done, 1)};
}

HomeMention compactMention(int n, const char* author, const char* excerpt, int hoursAgo) {
    HomeMentionFields f;
    f.id = QStringLiteral("n%1").arg(n);
    f.authorName = QString::fromUtf8(author);
    f.excerpt = QString::fromUtf8(excerpt);
    f.taskId = QStringLiteral("t%1").arg(n);
    f.taskName = QStringLiteral("Confirm the tiler");
    f.projectId = QStringLiteral("p1");
    f.projectName = QStringLiteral("Kitchen Refit");
    // Hours are turned into seconds and subtracted: 2 gives 7200 seconds back, and 30 gives
    // 108000, which is more than a day and so falls on an earlier date.
    f.createdAt = QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600);
    return HomeMention(std::move(f));
}

// The logged time is in seconds: 5400 is an hour and a half, 1800 half an hour. The project name
// and colour alternate with n, odd numbers taking one pair and even numbers the other.
ActivityTask compactActivity(int n, const char* name, const char* status, qint64 seconds, int hoursAgo) {
    ActivityTaskFields f;
    f.taskId = QStringLiteral("t%1").arg(n);
    f.taskName = QString::fromUtf8(name);
    f.projectId = QStringLiteral("p1");
    f.projectName = n % 2 ? QStringLiteral("Kitchen Refit") : QStringLiteral("Mobile App v2");
    f.projectColor = n % 2 ? QStringLiteral("#f97316") : QStringLiteral("#0ea5e9");
    f.statusName = QString::fromUtf8(status);
    f.loggedSeconds = seconds;
    f.at = QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600);
    return ActivityTask(std::move(f));
}

// Makes a page of count people beside a total that is set separately, so a page can stand for part
// of a larger team: 6 people with a total of 60. A count of 0 gives no people but keeps the total.
TeamPage compactTeam(int count, qint64 total) {
    static const char* const names[] = {"Hana Kovač", "Bruno Abbott", "Chiara Berisha", "Dawit Castro",
                                        "Elif Dahl", "Farid Eze"};
    TeamPage page;
    for (int i = 0; i < count; ++i) {
        TeamPerson p;
        p.id = QStringLiteral("m%1").arg(i);
        // The six names repeat when more people are asked for: person 6 is named like person 0,
        // but has its own id and e-mail.
        p.name = QString::fromUtf8(names[i % 6]);
        p.email = QStringLiteral("person%1@example.test").arg(i);
        p.role = i == 0 ? QStringLiteral("Owner") : QStringLiteral("Member");
        if (i == 2) p.jobTitle = QStringLiteral("Designer");
        // The pending person sits at index 5, so one appears just when at least six people are
        // asked for. In the same way the job title needs at least three.
        p.isPending = i == 5;
        page.people << p;
    }
    page.total = total;
    return page;
}

// Collects the overrides for the compact cards and then moves them into a single container. The
// empty flag swaps each fixture for its empty form, so both pages run through the same providers.
Container& compactScope(QWidget* page, bool empty) {
    Container::Options options;
    const QList<HomeTask> tasks = empty ? QList<HomeTask>{} : compactTasks();
    // The override is a factory that makes a new controller per call. It holds its own copy of the
    // tasks, since the local list is gone by the time it may run.
    options.overrides.push_back(homeTasksProvider.overrideWith([tasks] { return std::make_unique<GalleryHomeTasks>(tasks); }));
    // The period is pinned to today, so the progress card does not depend on a stored choice.
    options.overrides.push_back(homePeriodProvider.overrideWith([](Ref) { return HomePeriod::today; }));
    const QList<WorkItem> week = empty ? QList<WorkItem>{} : compactWeek();
    options.overrides.push_back(weekTasksProvider.overrideWithValue(week));
    HomeTaskStats stats;
    // The one overdue task agrees with the single entry in compactTasks that was due yesterday.
    // The number is not computed, so the two must be changed together.
    stats.overdue = empty ? 0 : 1;
    options.overrides.push_back(taskStatsProvider.overrideWithValue(stats));
    QList<HomeMention> mentions;
    if (!empty)
        mentions = {compactMention(1, "Bruno Abbott", "@Hana the tiler can start on Monday if you confirm today", 2),
                    compactMention(2, "Chiara Berisha", "@Hana does the plan include the pantry?", 30)};
    options.overrides.push_back(homeMentionsProvider.overrideWithValue(mentions));
    QList<AssignedTask> assigned;
    if (!empty) {
        const QList<HomeTask> all = compactTasks();
        // Index 3 is Book the electrician, given to two people; index 5 is Collect paint samples,
        // given to nobody and without a date. Both indexes rely on compactTasks returning at least
        // six tasks.
        assigned = {AssignedTask{{AssignedPerson{QStringLiteral("Ann Lee"), std::nullopt},
                                  AssignedPerson{QStringLiteral("Bo"), std::nullopt}},
                                 all[3]},
                    AssignedTask{{}, all[5]}};
    }
    options.overrides.push_back(assignedByMeProvider.overrideWithValue(assigned));
    QList<ActivityTask> recent;
    if (!empty)
        recent = {compactActivity(1, "Confirm the tiler", "In progress", 5400, 1),
                  compactActivity(2, "Order the worktops", "To do", 1800, 26)};
    options.overrides.push_back(recentTasksProvider.overrideWithValue(recent));
    // Recent and time-logged tasks get the same list, so the activity card has the same rows to
    // draw from in either source.
    options.overrides.push_back(timeLoggedTasksProvider.overrideWithValue(recent));
    // The empty team still has one person, the owner, with a total of 1. The full one lists 6 of
    // 60, so the card has more people than rows to show.
    options.overrides.push_back(teamPeopleProvider.overrideWithValue(empty ? compactTeam(1, 1) : compactTeam(6, 60)));
    auto* scope = new CompactScope(std::make_unique<Container>(std::move(options)), page);
    return scope->container();
}

// The width is fixed on the cell, caption included, and the card fills what the cell gives it.
QWidget* compactCell(const QString& title, QWidget* card) {
    QWidget* cell = titledCell(title, card);
    cell->setFixedWidth(kCompactWidth);
    return cell;
}

// Seven cards share one container, three in the first row and four in the second. The flag chooses
// the fixtures and the caption suffix and leaves the layout alone, so the filled and empty pages
// can be compared place by place.
void buildCompactRow(QWidget* page, QVBoxLayout* column, bool empty) {
    Container& scope = compactScope(page, empty);
    const QString suffix = empty ? QStringLiteral(", empty") : QString();
    auto* first = new QHBoxLayout;
    first->setSpacing(24);
    first->addWidget(compactCell(QStringLiteral("MyTasksWidget") + suffix, new MyTasksWidget(scope, {})), 0, Qt::AlignTop);
    auto* assigned = new MyTasksWidget(scope, {});
    // The view is set after construction, on this second widget alone; the first keeps the view it
    // starts with.
    assigned->setView(HomeTaskView::assigned);
    first->addWidget(compactCell(QStringLiteral("MyTasksWidget, assigned") + suffix, assigned), 0, Qt::AlignTop);
    first->addWidget(compactCell(QStringLiteral("MyProgressWidget") + suffix, new MyProgressWidget(scope, {})), 0,
                     Qt::AlignTop);
    first->addStretch(1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(24);
    second->addWidget(compactCell(QStringLiteral("MentionsWidget") + suffix, new MentionsWidget(scope, {})), 0,
                      Qt::AlignTop);
    second->addWidget(compactCell(QStringLiteral("AssignedByMeWidget") + suffix, new AssignedByMeWidget(scope, {})), 0,
                      Qt::AlignTop);
    second->addWidget(compactCell(QStringLiteral("RecentActivityCard") + suffix, new RecentActivityCard(scope, {})), 0,
                      Qt::AlignTop);
    second->addWidget(compactCell(QStringLiteral("TeamMembersWidget") + suffix, new TeamMembersWidget(scope, [] {})), 0,
                      Qt::AlignTop);
    second->addStretch(1);
    column->addLayout(second);
}

void buildHomeCompact(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(20);
    buildCompactRow(page, column, false);
    column->addStretch(1);
}

// The empty cards have a page of their own, and with it a container of their own, because one
// container cannot hold both sets of overrides.
void buildHomeCompactEmpty(QWidget* page) {
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(20);
    buildCompactRow(page, column, true);
    column->addStretch(1);
}

// Shows the sheet as plain content inside a cell, without opening it over the page. The container
// feeds the sheet's providers and the callback supplies people one page at a time.
void buildHomeTeamSheet(QWidget* page) {
    Container& scope = compactScope(page, false);
    QVBoxLayout* column = pageColumn(page);
    // The callback completes at once with limit people and a total of 60. The third argument is
    // unnamed and unused, so a text passed there does not narrow the list.
    auto* sheet = new TeamMembersSheet(scope, [](int limit, int index, QString) -> QCoro::Task<TeamPage> {
        TeamPage team = compactTeam(limit, 60);
        // compactTeam numbers its people from m0 on each call, so pages would repeat ids without
        // this step. The page index starts at 1: with a limit of 20, page 1 gives m0 to m19 and
        // page 2 gives m20 to m39.
        for (int i = 0; i < team.people.size(); ++i) team.people[i].id = QStringLiteral("m%1").arg((index - 1) * limit + i);
        co_return team;
    });
    auto* content = new TlSheet(QStringLiteral("Team members"), {.trailing = new TlTextButton(QStringLiteral("Invite")),
                                                                 .child = sheet, .expand = true});
    QWidget* cell = titledCell(QStringLiteral("TeamMembersSheet"), content);
    // A fixed height as well as a width gives the expanding sheet a bounded space to fill, so a
    // long list of people cannot make the page taller.
    cell->setFixedSize(440, 640);
    column->addWidget(cell, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
}

}  // namespace

// The filled cards, the empty cards and the sheet are separate pages, so each can be built without
// the others.
QList<Page> homeCompactPages() {
    return {{QStringLiteral("homeCompact"), buildHomeCompact},
            {QStringLiteral("homeCompactEmpty"), buildHomeCompactEmpty},
            {QStringLiteral("homeTeamSheet"), buildHomeTeamSheet}};
}

}  // namespace tallowen::gallery
