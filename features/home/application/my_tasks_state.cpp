/*
 * Holds the query of the my-tasks page, loads the page it describes and sends edits made on it. A
 * change to the query publishes a new value, which myTasksPageProvider watches and answers with a
 * new request. dueGroupsOf then sorts a loaded page into day groups. MyTasksEdits works the other
 * way round: it sends a change, waits for it and invalidates the page, so the rows show the new
 * value only after the reload.
 */
#include "features/home/application/my_tasks_state.h"

#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_providers.h"
#include "features/tasks/data/task_socket.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

// Starts from a fresh query instead of editing the current one, so a filter that is not copied
// below falls back to its default, and so does the page.
void MyTasksQueryController::setView(MyTasksView view) {
    const MyTasksQuery& current = state();
    MyTasksQuery next;
    next.view = view;
    next.search = current.search;
    next.sort = current.sort;
    setState(std::move(next));
}

// Setting the view it already has is enough, because setView rebuilds the query without comparing
// the views.
void MyTasksQueryController::clearFilters() {
    setView(state().view);
}

// Other filters mean another result, in which the old page number may not exist, so the page
// returns to 1 unless the change moved it. On page 3, a new search text gives page 1, while a
// change that sets page 4 keeps 4.
void MyTasksQueryController::update(const std::function<MyTasksQuery(MyTasksQuery)>& change) {
    const MyTasksQuery current = state();
    MyTasksQuery next = change(current);
    if (next.page == current.page) next.page = 1;
    setState(std::move(next));
}

// Does not go through update(), which would take setting the present page again for a filter
// change and go to page 1. The number is not checked against the page count.
void MyTasksQueryController::setPage(int page) {
    MyTasksQuery next = state();
    next.page = page;
    setState(std::move(next));
}

const NotifierProvider<MyTasksQueryController> myTasksQueryProvider(ProviderOptions{.name = "myTasksQueryProvider"});

const FutureProvider<HomeTaskPage> myTasksPageProvider(
    [](Ref ref) -> QCoro::Task<HomeTaskPage> {
        // A copy, so the order filled in below reaches the request only and the shared query still
        // says that none was chosen.
        MyTasksQuery query = ref.watch(myTasksQueryProvider);
        // Without an order of the person's choosing the page lists its tasks in groups by due day: it asks
        // for them by due date, so every page holds the next tasks in that order, each group in date order,
        // and page after page the groups add up to the counts.
        if (!query.sort) {
            query.sort = MyTasksSort::endDate;
            query.isDescending = false;
        }
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->myTasksPage(query, timeZone);
    },
    ProviderOptions{.name = "myTasksPageProvider"});

const FutureProviderFamily<MyTasksFilterOptions, MyTasksView> myTasksFilterOptionsProvider(
    [](Ref ref, MyTasksView view) -> QCoro::Task<MyTasksFilterOptions> {
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->myTasksFilterOptions(view);
    },
    ProviderOptions{.name = "myTasksFilterOptionsProvider"});

// Compares local calendar days, not times: at 09:00 a task due at 08:00 the same day is in today,
// one due at 23:59 the day before is overdue. Tasks keep their incoming order within a group, and
// empty groups are left out, so an empty list gives an empty result.
QList<std::pair<DueGroup, QList<HomeTask>>> dueGroupsOf(const QList<HomeTask>& tasks, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    QList<HomeTask> groups[4];
    for (const HomeTask& task : tasks) {
        DueGroup group = DueGroup::noDueDate;
        if (task->endDate) {
            const QDate day = task->endDate->toLocalTime().date();
            if (day < today)
                group = DueGroup::overdue;
            else if (day == today)
                group = DueGroup::today;
            else
                group = DueGroup::upcoming;
        }
        // The enum's value is the index, and the loop below turns the index back into the enum.
        // The values must therefore stay 0 to 3, and their order is the order of the groups in the
        // result.
        groups[int(group)].push_back(task);
    }
    QList<std::pair<DueGroup, QList<HomeTask>>> result;
    for (int i = 0; i < 4; ++i)
        if (!groups[i].isEmpty()) result.push_back({DueGroup(i), groups[i]});
    return result;
}

QCoro::Task<> MyTasksEdits::setStatus(HomeTask task, StatusOption status) {
    const Ref ref = ref_;
    const auto socket = ref.read(taskSocketProvider);
    const AuthUser user = ref.read(currentUserProvider);
    co_await socket->setStatus(task->id, status->id, task->parentTaskId, user->teamId.value_or(QString()));
    // Reached only when the socket call succeeded; an error goes to the caller and leaves the page
    // as it was.
    ref.invalidate(myTasksPageProvider);
}

QCoro::Task<> MyTasksEdits::setDueDate(HomeTask task, std::optional<QDateTime> due) {
    const Ref ref = ref_;
    const auto socket = ref.read(taskSocketProvider);
    std::optional<QDate> day;
    // Only the local day is sent. On a machine at UTC+2, Monday 23:30 UTC is Tuesday 01:30 and is
    // sent as Tuesday, the same day dueGroupsOf would use. Without a due date the day stays empty.
    if (due) day = due->toLocalTime().date();
    co_await socket->setEndDate(task->id, day, task->parentTaskId);
    ref.invalidate(myTasksPageProvider);
}

const Provider<std::shared_ptr<MyTasksEdits>> myTasksEditsProvider(
    [](Ref ref) { return std::make_shared<MyTasksEdits>(ref); },
    ProviderOptions{.autoDispose = false, .name = "myTasksEditsProvider"});

// Keyed by the whole query, so each different query has its own page. It is passed on as given: no
// date order is filled in, and the caller's query alone decides which tasks are asked for.
const FutureProviderFamily<HomeTaskPage, MyTasksQuery> deskAssignedByMePageProvider(
    [](Ref ref, MyTasksQuery query) -> QCoro::Task<HomeTaskPage> {
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->myTasksPage(query, timeZone);
    },
    ProviderOptions{.name = "deskAssignedByMePageProvider"});

const FutureProvider<QList<AssignedTask>> assignedByMeProvider(
    [](Ref ref) -> QCoro::Task<QList<AssignedTask>> {
        // Watched for the reload on a team switch only; the request itself takes just the time
        // zone.
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        co_return co_await api->assignedByMe(timeZone);
    },
    ProviderOptions{.name = "assignedByMeProvider"});

}  // namespace tallowen
