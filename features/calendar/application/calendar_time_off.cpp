/*
 * Loads time-off lists through the API and drops the loaded lists a write may have changed. The
 * calendar's list follows the shown range and the signed-in user's team member id, while a second
 * list is kept per member around today. MyTimeOff reads the user and the API at the moment of the
 * call, awaits the request and only then invalidates, so a request that throws leaves the loaded
 * lists as they were.
 */
#include "features/calendar/application/calendar_time_off.h"

#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_state.h"

namespace tallowen {

namespace {

// No value in the auth state and a value holding no user both come out as nullopt, so callers have
// one case to test.
std::optional<AuthUser> calendarUser(const AsyncValue<std::optional<AuthUser>>& auth) {
    const std::optional<AuthUser>* user = auth.valueOrNull();
    return user ? *user : std::nullopt;
}

// Narrowed to the id so that the list below depends on it alone and not on the user's other
// fields, such as the time zone.
const Provider<std::optional<QString>> calendarTeamMemberIdProvider(
    [](Ref ref) -> std::optional<QString> {
        const std::optional<AuthUser> user = calendarUser(ref.watch(authControllerProvider));
        return user ? (*user)->teamMemberId : std::nullopt;
    },
    ProviderOptions{.name = "calendarTeamMemberIdProvider"});

}  // namespace

const FutureProvider<QList<TimeOffEntry>> calendarTimeOffProvider(
    [](Ref ref) -> QCoro::Task<QList<TimeOffEntry>> {
        const CalendarRange range = ref.watch(calendarRangeProvider);
        const std::optional<QString> memberId = ref.watch(calendarTeamMemberIdProvider);
        const auto api = ref.watch(timeOffApiProvider);
        // Placed after all the watches: a list that ends here empty still depends on the member id
        // and loads once there is one.
        if (!memberId) co_return QList<TimeOffEntry>();
        co_return co_await api->list(range.first, *memberId, range.last);
    },
    ProviderOptions{.name = "calendarTimeOffProvider"});

const FutureProviderFamily<QList<TimeOffEntry>, QString> memberTimeOffProvider(
    [](Ref ref, QString memberId) -> QCoro::Task<QList<TimeOffEntry>> {
        // With today at 10 March 2025 the request covers 7 February 2025 to 11 March 2026.
        const QDate today = localToday(*ref.watch(clockProvider));
        const auto api = ref.watch(timeOffApiProvider);
        co_return co_await api->list(today.addDays(-31), memberId, today.addDays(366));
    },
    ProviderOptions{.name = "memberTimeOffProvider"});

QCoro::Task<bool> MyTimeOff::save(TimeOffValues values, std::optional<QString> entryId) const {
    // Copied into the coroutine, so the code after the await does not reach through `this`.
    const Ref ref = ref_;
    const std::optional<AuthUser> user = calendarUser(ref.read(authControllerProvider));
    const std::optional<QString> timeZone = user ? (*user)->timezoneName : std::nullopt;
    const auto api = ref.read(timeOffApiProvider);
    // A change needs only the entry's id and goes out even without a user, then with no time zone;
    // a new entry needs the team member id as its owner.
    if (entryId) {
        co_await api->update(*entryId, values, timeZone);
    } else {
        if (!user || !(*user)->teamMemberId) co_return false;
        co_await api->create(*(*user)->teamMemberId, values, timeZone);
    }
    ref.invalidate(calendarTimeOffProvider);
    co_return true;
}

QCoro::Task<> MyTimeOff::remove(QString entryId) const {
    const Ref ref = ref_;
    const auto api = ref.read(timeOffApiProvider);
    co_await api->remove(entryId);
    ref.invalidate(calendarTimeOffProvider);
}

QCoro::Task<> MyTimeOff::saveFor(QString teamMemberId, TimeOffValues values, std::optional<QString> entryId) const {
    const Ref ref = ref_;
    const std::optional<AuthUser> user = calendarUser(ref.read(authControllerProvider));
    const std::optional<QString> timeZone = user ? (*user)->timezoneName : std::nullopt;
    const auto api = ref.read(timeOffApiProvider);
    if (entryId) {
        co_await api->update(*entryId, values, timeZone);
    } else {
        co_await api->create(teamMemberId, values, timeZone);
    }
    // Only this member's list is dropped from the family; the calendar's goes too, since the
    // member may be the signed-in user.
    ref.invalidate(*memberTimeOffProvider(teamMemberId));
    ref.invalidate(calendarTimeOffProvider);
}

QCoro::Task<> MyTimeOff::removeFor(QString teamMemberId, QString entryId) const {
    const Ref ref = ref_;
    const auto api = ref.read(timeOffApiProvider);
    // The entry id alone selects what is deleted; the member id serves only to pick the list to
    // reload.
    co_await api->remove(entryId);
    ref.invalidate(*memberTimeOffProvider(teamMemberId));
    ref.invalidate(calendarTimeOffProvider);
}

const Provider<std::shared_ptr<MyTimeOff>> myTimeOffProvider(
    [](Ref ref) { return std::make_shared<MyTimeOff>(ref); },
    ProviderOptions{.autoDispose = false, .name = "myTimeOffProvider"});

}  // namespace tallowen
