#pragma once
// The member's Home tasks by due day, as the compact my-tasks card shows them: the tasks due soon, and every
// task in four due-date groups. Days are local calendar days.
#include <QDateTime>
#include <QList>
#include <QMap>

#include "core/state/state.h"
#include "features/home/data/home_task.h"

namespace tallowen {

// Declared in this order; the card shows today, upcoming, overdue, no due date.
enum class HomeGroup { overdue, today, upcoming, noDueDate };

struct HomeGroups {
    // Always all four groups, each in the order of the Home task list.
    QList<HomeTask> overdue, today, upcoming, noDueDate;
    const QList<HomeTask>& of(HomeGroup group) const;
    bool isEmpty() const { return overdue.isEmpty() && today.isEmpty() && upcoming.isEmpty() && noDueDate.isEmpty(); }
    bool operator==(const HomeGroups&) const = default;
};

// Each task by its due moment's local day against the local day of `now`.
HomeGroups groupHomeTasks(const QList<HomeTask>& tasks, const QDateTime& now);
// The tasks due before local midnight eight days after today (overdue ones included), earliest first.
QList<HomeTask> dueSoon(const QList<HomeTask>& tasks, const QDateTime& now);

// Over the Home task list, computed when the list changes (not at midnight); kept alive.
extern const Provider<AsyncValue<HomeGroups>> homeGroupsProvider;
TALLOWEN_EXTERN_PROVIDER(homeGroupsProvider);
extern const Provider<AsyncValue<QList<HomeTask>>> dueSoonProvider;
TALLOWEN_EXTERN_PROVIDER(dueSoonProvider);

}  // namespace tallowen
