/*
 * Sorts the Home task list by due date for two views, four day groups and a list of tasks due
 * soon. Both providers watch homeTasksProvider and the clock, and pass the list through mapTasks,
 * which carries loading and error over to the result. The grouping and filtering are plain
 * functions that take the current time as an argument.
 */
#include "features/home/application/home_groups.h"

#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "features/home/application/home_tasks_controller.h"

namespace tallowen {

namespace {

template <class T>
AsyncValue<T> mapTasks(const AsyncValue<QList<HomeTask>>& list, const std::function<T(const QList<HomeTask>&)>& map) {
    // The value is tried before the error, so a list that holds both is still shown.
    if (const QList<HomeTask>* tasks = list.valueOrNull()) return AsyncValue<T>::data(map(*tasks));
    if (list.hasError()) return AsyncValue<T>::error(list.error());
    return AsyncValue<T>::loading();
}

}  // namespace

// The reference points into this object and must not outlive it.
const QList<HomeTask>& HomeGroups::of(HomeGroup group) const {
    switch (group) {
        case HomeGroup::overdue: return overdue;
        case HomeGroup::today: return today;
        case HomeGroup::upcoming: return upcoming;
        case HomeGroup::noDueDate: return noDueDate;
    }
    return noDueDate;
}

HomeGroups groupHomeTasks(const QList<HomeTask>& tasks, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    HomeGroups groups;
    for (const HomeTask& task : tasks) {
        if (!task->endDate) {
            groups.noDueDate.push_back(task);
            continue;
        }
        // Both days are local, so at UTC+2 a task due at 23:30 UTC belongs to the next day.
        const QDate day = task->endDate->toLocalTime().date();
        if (day < today) {
            groups.overdue.push_back(task);
        } else if (day == today) {
            groups.today.push_back(task);
        } else {
            groups.upcoming.push_back(task);
        }
    }
    return groups;
}

QList<HomeTask> dueSoon(const QList<HomeTask>& tasks, const QDateTime& now) {
    // With today the 1st the limit is the 9th at 00:00: the 8th at 23:59 is kept, the 9th at 00:00
    // is not.
    const QDateTime limit = now.toLocalTime().date().addDays(8).startOfDay(Qt::LocalTime);
    QList<HomeTask> kept;
    for (const HomeTask& task : tasks) {
        if (task->endDate && *task->endDate < limit) kept.push_back(task);
    }
    // Only tasks with a due date were kept, so the comparison may dereference it. Tasks due at the
    // same moment stay in list order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const HomeTask& a, const HomeTask& b) { return *a->endDate < *b->endDate; });
    return kept;
}

const Provider<AsyncValue<HomeGroups>> homeGroupsProvider(
    [](Ref ref) {
        Clock* clock = ref.watch(clockProvider);
        return mapTasks<HomeGroups>(ref.watch(homeTasksProvider),
                                    [clock](const QList<HomeTask>& tasks) { return groupHomeTasks(tasks, clock->now()); });
    },
    ProviderOptions{.autoDispose = false, .name = "homeGroupsProvider"});

const Provider<AsyncValue<QList<HomeTask>>> dueSoonProvider(
    [](Ref ref) {
        Clock* clock = ref.watch(clockProvider);
        return mapTasks<QList<HomeTask>>(ref.watch(homeTasksProvider),
                                         [clock](const QList<HomeTask>& tasks) { return dueSoon(tasks, clock->now()); });
    },
    ProviderOptions{.autoDispose = false, .name = "dueSoonProvider"});

}  // namespace tallowen
