#pragma once
// The Home values that wrap the Home service's counters: focus time, task statistics and recent projects,
// with the signed-in user's id and time zone that they and the preferences read.
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/home/data/home_api.h"

namespace tallowen {

// The signed-in user's id; none while signed out. Kept for the application's life.
extern const Provider<std::optional<QString>> homeUserIdProvider;
TALLOWEN_EXTERN_PROVIDER(homeUserIdProvider);
// The signed-in user's time-zone name, or "UTC" when the user has none (or nobody is signed in). Only that
// name is watched, so other changes of the user reload nothing.
extern const Provider<QString> homeTimeZoneProvider;
TALLOWEN_EXTERN_PROVIDER(homeTimeZoneProvider);

// The member's billable and non-billable seconds of a period; reloads on a team switch.
extern const FutureProviderFamily<FocusTime, HomePeriod> focusTimeProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(focusTimeProvider);
// The summary counters, to me or (when the my-tasks card says so) by me; reloads on a team switch.
extern const FutureProvider<HomeTaskStats> taskStatsProvider;
TALLOWEN_EXTERN_FUTURE(taskStatsProvider);
// Today's and this week's tasks by state, to me or by me as the my-tasks card says; reloads on a team switch.
extern const FutureProvider<MyProgress> myProgressProvider;
TALLOWEN_EXTERN_FUTURE(myProgressProvider);
// The tasks due in the current week (Sunday to Saturday, local days), asked one day wider on each side;
// reloads on a team switch, disposed when nothing watches it.
extern const FutureProvider<QList<WorkItem>> weekTasksProvider;
TALLOWEN_EXTERN_FUTURE(weekTasksProvider);
// Today's completed share; kept once read, reloads on a team switch.
extern const FutureProvider<TodayProgress> todayProgressProvider;
TALLOWEN_EXTERN_FUTURE(todayProgressProvider);
// The first six people of the team for the Home team cards; reloads on a team switch and after invitations.
extern const FutureProvider<TeamPage> teamPeopleProvider;
TALLOWEN_EXTERN_FUTURE(teamPeopleProvider);
// The twelve projects opened last; reloads on a team switch.
extern const FutureProvider<QList<RecentProject>> recentProjectsProvider;
TALLOWEN_EXTERN_FUTURE(recentProjectsProvider);
// The six latest comments that mention the member, for the desktop mentions card; reloads on a team switch.
extern const FutureProvider<QList<HomeMention>> deskMentionsProvider;
TALLOWEN_EXTERN_FUTURE(deskMentionsProvider);
// The compact mentions card's list (the service's default of 5).
extern const FutureProvider<QList<HomeMention>> homeMentionsProvider;
TALLOWEN_EXTERN_FUTURE(homeMentionsProvider);
// The compact recent activity card's rows: the tasks worked on, and the tasks with time logged, 5 each.
extern const FutureProvider<QList<ActivityTask>> recentTasksProvider;
TALLOWEN_EXTERN_FUTURE(recentTasksProvider);
extern const FutureProvider<QList<ActivityTask>> timeLoggedTasksProvider;
TALLOWEN_EXTERN_FUTURE(timeLoggedTasksProvider);

}  // namespace tallowen
