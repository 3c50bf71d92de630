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
// The signed-in user's time-zone name, or "UTC" when the user has none (or nobody is signed in). Only that
// name is watched, so other changes of the user reload nothing.
extern const Provider<QString> homeTimeZoneProvider;

// The member's billable and non-billable seconds of a period; reloads on a team switch.
extern const FutureProviderFamily<FocusTime, HomePeriod> focusTimeProvider;
// The summary counters, to me or (when the my-tasks card says so) by me; reloads on a team switch.
extern const FutureProvider<HomeTaskStats> taskStatsProvider;
// Today's and this week's tasks by state, to me or by me as the my-tasks card says; reloads on a team switch.
extern const FutureProvider<MyProgress> myProgressProvider;
// The tasks due in the current week (Sunday to Saturday, local days), asked one day wider on each side;
// reloads on a team switch, disposed when nothing watches it.
extern const FutureProvider<QList<WorkItem>> weekTasksProvider;
// Today's completed share; kept once read, reloads on a team switch.
extern const FutureProvider<TodayProgress> todayProgressProvider;
// The first six people of the team for the Home team cards; reloads on a team switch and after invitations.
extern const FutureProvider<TeamPage> teamPeopleProvider;
// The twelve projects opened last; reloads on a team switch.
extern const FutureProvider<QList<RecentProject>> recentProjectsProvider;
// The six latest comments that mention the member, for the desktop mentions card; reloads on a team switch.
extern const FutureProvider<QList<HomeMention>> deskMentionsProvider;
// The compact mentions card's list (the service's default of 5).
extern const FutureProvider<QList<HomeMention>> homeMentionsProvider;
// The compact recent activity card's rows: the tasks worked on, and the tasks with time logged, 5 each.
extern const FutureProvider<QList<ActivityTask>> recentTasksProvider;
extern const FutureProvider<QList<ActivityTask>> timeLoggedTasksProvider;

}  // namespace tallowen
