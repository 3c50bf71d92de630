/*
 * Turns the sign-in state, the active team and the my-tasks query into requests to the Home
 * service, and holds the answers for the widgets that watch them. Small derived values (user id,
 * time zone, assigned-by-me flag) stand between the large state objects and the requests, so that
 * a request depends only on the part it uses. A request provider registers what it watches before
 * its first wait, then returns the service's answer; an error is not caught here and becomes the
 * provider's own. The week's tasks are the one answer filtered after it arrives.
 */
#include "features/home/application/home_providers.h"

#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/priorities_query.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

namespace {

// There are two layers of absence: valueOrNull() gives a null pointer when the sign-in state holds
// no value, and the value itself is empty when nobody is signed in. Both come out as nullopt, so
// callers test once.
std::optional<AuthUser> signedInUser(const AsyncValue<std::optional<AuthUser>>& auth) {
    const std::optional<AuthUser>* user = auth.valueOrNull();
    return user ? *user : std::nullopt;
}

// Only the flag of the my-tasks card's query, so that a change of its tab reloads nothing.
const Provider<bool> assignedByMeFlagProvider(
    [](Ref ref) { return ref.watch(prioritiesQueryProvider).assignedByMe; },
    ProviderOptions{.name = "assignedByMeFlagProvider"});

}  // namespace

// The preferences controller watches this and starts over when it changes, so it must yield the id
// alone: a renamed user then causes no rebuild and no loss of its save state.
const Provider<std::optional<QString>> homeUserIdProvider(
    [](Ref ref) -> std::optional<QString> {
        const std::optional<AuthUser> user = signedInUser(ref.watch(authControllerProvider));
        if (!user) return std::nullopt;
        return (*user)->id;
    },
    ProviderOptions{.autoDispose = false, .name = "homeUserIdProvider"});

const Provider<QString> homeTimeZoneProvider(
    [](Ref ref) -> QString {
        const std::optional<AuthUser> user = signedInUser(ref.watch(authControllerProvider));
        // The user is tested first because the second half looks inside it. Only a missing name
        // falls back to UTC; a name that is present is passed on unchanged.
        if (!user || !(*user)->timezoneName) return QStringLiteral("UTC");
        return *(*user)->timezoneName;
    },
    ProviderOptions{.name = "homeTimeZoneProvider"});

// Each period has its own entry, so switching from one period to another does not replace the
// first one's figures.
const FutureProviderFamily<FocusTime, HomePeriod> focusTimeProvider(
    [](Ref ref, HomePeriod period) -> QCoro::Task<FocusTime> {
        // The value is not used; the watch is there only so that a team switch runs the request
        // again. The other providers below that watch the team without using the result do it for
        // the same reason.
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        co_return co_await api->focusTime(period, timeZone);
    },
    ProviderOptions{.name = "focusTimeProvider"});

const FutureProvider<HomeTaskStats> taskStatsProvider(
    [](Ref ref) -> QCoro::Task<HomeTaskStats> {
        ref.watch(activeTeamIdProvider);
        // Watches the derived flag instead of the whole query; watching prioritiesQueryProvider
        // here would ask for the counters again at every tab change.
        const bool assignedByMe = ref.watch(assignedByMeFlagProvider);
        const auto api = ref.watch(homeApiProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        co_return co_await api->taskStats(assignedByMe, timeZone);
    },
    ProviderOptions{.name = "taskStatsProvider"});

// Takes the same inputs as taskStatsProvider, so a change of the flag, the team or the time zone
// reloads both and the two cards stay in agreement.
const FutureProvider<MyProgress> myProgressProvider(
    [](Ref ref) -> QCoro::Task<MyProgress> {
        ref.watch(activeTeamIdProvider);
        const bool assignedByMe = ref.watch(assignedByMeFlagProvider);
        const auto api = ref.watch(homeApiProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        co_return co_await api->myProgress(assignedByMe, timeZone);
    },
    ProviderOptions{.name = "myProgressProvider"});

const FutureProvider<QList<WorkItem>> weekTasksProvider(
    [](Ref ref) -> QCoro::Task<QList<WorkItem>> {
        ref.watch(activeTeamIdProvider);
        Clock* clock = ref.watch(clockProvider);
        const auto api = ref.watch(homeApiProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        // One reading of the clock serves both the request and the filter. If the request leaves
        // on Saturday at 23:59 and the answer comes on Sunday, the filter still uses the week that
        // was asked for; a second reading would drop those tasks as last week's.
        const QDateTime now = clock->now();
        const auto [from, to] = weekRequestRange(now);
        const QList<WorkItem> items = co_await api->tasksDue(from, timeZone, to);
        // The range asked for is wider than the week, so the extra days must be removed here
        // before the list is shown.
        co_return withinWeek(items, now);
    },
    ProviderOptions{.name = "weekTasksProvider"});

// Not disposed when unwatched, so the last share is still there when a screen returns. A status
// change reaches it through refreshHomeProgress.
const FutureProvider<TodayProgress> todayProgressProvider(
    [](Ref ref) -> QCoro::Task<TodayProgress> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->todayProgress();
    },
    ProviderOptions{.autoDispose = false, .name = "todayProgressProvider"});

const FutureProvider<TeamPage> teamPeopleProvider(
    [](Ref ref) -> QCoro::Task<TeamPage> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->teamMembers();
    },
    ProviderOptions{.name = "teamPeopleProvider"});

const FutureProvider<QList<RecentProject>> recentProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<RecentProject>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->recentProjects();
    },
    ProviderOptions{.name = "recentProjectsProvider"});

const FutureProvider<QList<HomeMention>> deskMentionsProvider(
    [](Ref ref) -> QCoro::Task<QList<HomeMention>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        // Passes its own limit, unlike homeMentionsProvider, which leaves the number to the
        // default. They are separate providers, so each list is requested and reloaded by itself.
        co_return co_await api->mentions(6);
    },
    ProviderOptions{.name = "deskMentionsProvider"});

const FutureProvider<QList<HomeMention>> homeMentionsProvider(
    [](Ref ref) -> QCoro::Task<QList<HomeMention>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->mentions();
    },
    ProviderOptions{.name = "homeMentionsProvider"});

const FutureProvider<QList<ActivityTask>> recentTasksProvider(
    [](Ref ref) -> QCoro::Task<QList<ActivityTask>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->recentTasks();
    },
    ProviderOptions{.name = "recentTasksProvider"});

// Separate from recentTasksProvider, so one list can fail or load slowly without holding back the
// other.
const FutureProvider<QList<ActivityTask>> timeLoggedTasksProvider(
    [](Ref ref) -> QCoro::Task<QList<ActivityTask>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->timeLoggedTasks();
    },
    ProviderOptions{.name = "timeLoggedTasksProvider"});

}  // namespace tallowen
