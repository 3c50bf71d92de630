// The Home's desktop assigned-by-me card over fixture values at the main and side column widths, and empty;
// and the four Home task cells on their own.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/providers.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/desk_assigned_by_me_widget.h"
#include "features/home/presentation/home_task_cells.h"
#include "tests/gallery/gallery_pages.h"

namespace tallowen::gallery {

namespace {

// The same card is laid out at both widths, so its wide and narrow forms can be compared side by
// side.
constexpr int kAssignedMainWidth = 760;
constexpr int kAssignedSideWidth = 340;

// Ties the life of a container to a page: as a QObject child of the page it is deleted with it,
// and the container goes too. The cards take the container by reference, so it has to outlive the
// builder function that made it.
class AssignedScope : public QObject {
public:
    AssignedScope(std::unique_ptr<Container> container, QObject* parent)
        : QObject(parent), m_container(std::move(container)) {}
    Container& container() { return *m_container; }

private:
    std::unique_ptr<Container> m_container;
};

// The number n drives most fields, so neighbouring tasks differ. For n = 1 the key is MOB-101, the
// status is In progress and there are three subtasks; for n = 2 the key is MOB-102, the status is
// To do and there are none. Task 4 alone gets a parent task.
HomeTask assignedTask(int n, const char* name, int dueDays, bool overdue, QList<TaskMember> people) {
    HomeTaskFields f;
    f.id = QStringLiteral("t%1").arg(n);
    f.name = QString::fromUtf8(name);
    f.projectId = QStringLiteral("p%1").arg(n % 3);
    f.projectName = n % 2 ? QStringLiteral("Mobile App v2") : QStringLiteral("Data Warehouse Migration");
    f.projectColor = n % 2 ? QStringLiteral("#0ea5e9") : QStringLiteral("#f59e0b");
    f.taskKey = QStringLiteral("MOB-%1").arg(100 + n);
    f.status = n % 2 ? QStringLiteral("In progress") : QStringLiteral("To do");
    f.statusColor = n % 2 ? QStringLiteral("#3b82f6") : QStringLiteral("#94a3b8");
    // Due dates count from the moment the page is built, so a task two days late stays two days
    // late whenever the gallery runs. The overdue flag is not worked out from the date, so the
    // caller must pass two values that agree.
    f.endDate = QDateTime::currentDateTimeUtc().addDays(dueDays);
    f.isOverdue = overdue;
    f.subTasksCount = n == 1 ? 3 : 0;
    f.assignees = std::move(people);
    if (n == 4) f.parentTaskName = QStringLiteral("Update the release notes");
    return HomeTask(std::move(f));
}

TaskMember assignedPerson(const char* id, const char* name) {
    return TaskMember({.teamMemberId = QString::fromUtf8(id), .name = QString::fromUtf8(name)});
}

// Builds a container whose providers answer from fixtures. With empty set, the page value keeps
// its defaults and carries no tasks.
Container& assignedScope(QWidget* page, bool empty) {
    HomeTaskPage data;
    if (!empty) {
        const TaskMember dritan = assignedPerson("m4", "Dritan Hoxha");
        const TaskMember carla = assignedPerson("m3", "Carla Mendes");
        data.tasks = {assignedTask(1, "Update the release notes", -2, true, {dritan}),
                      assignedTask(2, "Document the sync queue", -1, true, {dritan, carla}),
                      assignedTask(3, "Check the error budget", 0, false, {carla}),
                      assignedTask(4, "Clean up the import script", 5, false, {}),
                      assignedTask(5, "Test the billing export", 12, false,
                                   {dritan, carla, assignedPerson("m2", "Ben Okafor"), assignedPerson("m1", "Ada L")})};
        // The total is larger than the five tasks listed, as it is when a page holds part of a
        // longer list.
        data.counts = HomeTaskCounts(HomeTaskCountsFields{.total = 23});
    }
    Container::Options options;
    // The data is captured by value because the provider may run after this function has returned.
    // The query is ignored, so each filter or page asked for gets the same tasks.
    options.overrides.push_back(deskAssignedByMePageProvider.overrideWith(
        [data](Ref, MyTasksQuery) -> QCoro::Task<HomeTaskPage> { co_return data; }));
    // The filter options are overridden too, with an empty set, so that request is also answered
    // from here.
    options.overrides.push_back(myTasksFilterOptionsProvider.overrideWith(
        [](Ref, MyTasksView) -> QCoro::Task<MyTasksFilterOptions> { co_return MyTasksFilterOptions{}; }));
    auto* scope = new AssignedScope(std::make_unique<Container>(std::move(options)), page);
    return scope->container();
}

// The main and side cards share one container and so the same provider state. The empty card needs
// a second container, because the overrides are fixed when a container is made.
void buildHomeAssigned(QWidget* page) {
    Container& full = assignedScope(page, false);
    Container& none = assignedScope(page, true);
    QVBoxLayout* column = pageColumn(page);
    column->setSpacing(20);
    auto* first = new QHBoxLayout;
    first->setSpacing(24);
    column->addLayout(first);
    QWidget* main = titledCell(QStringLiteral("DeskAssignedByMeWidget, main column"),
                               new DeskAssignedByMeWidget(full, HomeColumn::main, {}));
    main->setFixedWidth(kAssignedMainWidth);
    first->addWidget(main, 0, Qt::AlignTop);
    QWidget* side = titledCell(QStringLiteral("DeskAssignedByMeWidget, side column"),
                               new DeskAssignedByMeWidget(full, HomeColumn::side, {}));
    side->setFixedWidth(kAssignedSideWidth);
    first->addWidget(side, 0, Qt::AlignTop);
    QWidget* empty = titledCell(QStringLiteral("DeskAssignedByMeWidget, nothing assigned"),
                                new DeskAssignedByMeWidget(none, HomeColumn::side, {}));
    empty->setFixedWidth(kAssignedSideWidth);
    first->addWidget(empty, 0, Qt::AlignTop);
    first->addStretch(1);
    column->addStretch(1);
}

}  // namespace

QList<Page> homeAssignedPages() {
    return {{QStringLiteral("homeAssigned"), buildHomeAssigned}};
}

}  // namespace tallowen::gallery
