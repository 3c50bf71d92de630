/*
 * Loads the notification lists, the unread count and the settings for the signed-in user, and
 * applies the user's changes before the service confirms them. Loading hangs on
 * notificationsUserIdProvider: each of these builds watches it and, without a user, finishes with
 * an empty value and no request. A write on a list keeps the earlier state, changes the list and
 * the count, sends the request and, on failure, takes both changes back before rethrowing. The
 * list and the count are separate providers, so a write has to adjust both.
 */
#include "features/inbox/application/notifications_controller.h"

#include <QSet>
#include <algorithm>

#include "core/state/app_lifecycle.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/inbox/data/notifications_api.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

const Provider<std::optional<QString>> notificationsUserIdProvider(
    [](Ref ref) -> std::optional<QString> {
        const AsyncValue<std::optional<AuthUser>> auth = ref.watch(authControllerProvider);
        // Two kinds of absence meet here: a null pointer means the sign-in state holds no value,
        // an empty optional inside it means nobody is signed in. Both give no id.
        const std::optional<AuthUser>* user = auth.valueOrNull();
        if (!user || !user->has_value()) return std::nullopt;
        return (**user)->id;
    },
    ProviderOptions{false, "notificationsUserIdProvider"});

// A family holds one controller for each filter, so the unread and the read list load, change and
// reload independently.
const AsyncNotifierProviderFamily<NotificationsController, InboxFilter> notificationsProvider(
    ProviderOptions{false, "notificationsProvider"});
const AsyncNotifierProvider<UnreadCountController> unreadCountProvider(ProviderOptions{false, "unreadCountProvider"});
const NotifierProvider<InboxFilterController> inboxFilterProvider(ProviderOptions{false, "inboxFilterProvider"});
const AsyncNotifierProvider<NotificationSettingsController> notificationSettingsProvider(
    ProviderOptions{false, "notificationSettingsProvider"});
const AsyncNotifierProvider<PushPermissionController> pushPermissionProvider(
    ProviderOptions{false, "pushPermissionProvider"});

const Provider<NotificationSettings> effectiveNotificationSettingsProvider(
    [](Ref ref) {
        const AsyncValue<NotificationSettings> settings = ref.watch(notificationSettingsProvider);
        // The value is looked at rather than the loading state, so readers get usable settings
        // even before the first load has finished.
        if (const NotificationSettings* value = settings.valueOrNull()) return *value;
        return NotificationSettings::defaults();
    },
    ProviderOptions{false, "effectiveNotificationSettingsProvider"});

namespace {

using Notifications = QList<AppNotification>;

// The list of a state less one id. An unknown id leaves it as it was, and a state without a value
// gives an empty list.
Notifications without(const AsyncValue<Notifications>& state, const QString& id) {
    Notifications kept;
    if (const Notifications* items = state.valueOrNull()) {
        for (const AppNotification& each : *items) {
            if (each->id != id) kept.push_back(each);
        }
    }
    return kept;
}

bool holds(const Notifications& items, const QString& id) {
    return std::any_of(items.begin(), items.end(), [&](const AppNotification& n) { return n->id == id; });
}

// `current` with the notifications of `taken` that it lacks put back where they stood in `held`: after
// the nearest earlier notification of `held` that is still listed, or first.
Notifications putBack(Notifications current, const Notifications& held, const Notifications& taken) {
    QSet<QString> takenIds;
    for (const AppNotification& n : taken) takenIds.insert(n->id);
    // Walking `held` from the front lets an item just put back serve as the anchor of the next.
    // With held A, B, C, taken B and current N, A, C, the nearest earlier item is A at index 1, so
    // B goes in at 2: N, A, B, C. With held A, B, both taken, and current N, A goes first and B
    // follows it: A, B, N.
    for (qsizetype i = 0; i < held.size(); ++i) {
        const AppNotification& item = held.at(i);
        // An item that is already listed again, for instance after a reload, is not added twice.
        if (!takenIds.contains(item->id) || holds(current, item->id)) continue;
        qsizetype at = 0;
        for (qsizetype j = i - 1; j >= 0; --j) {
            const QString before = held.at(j)->id;
            const auto it = std::find_if(current.begin(), current.end(),
                                         [&](const AppNotification& n) { return n->id == before; });
            if (it != current.end()) {
                at = (it - current.begin()) + 1;
                break;
            }
        }
        current.insert(at, item);
    }
    return current;
}

}  // namespace

QCoro::Task<Notifications> NotificationsController::build() {
    const Ref ref = this->ref();
    const InboxFilter filter = filter_;
    // The user id is watched before the early return, so signing in later runs this build again.
    if (!ref.watch(notificationsUserIdProvider)) co_return Notifications();
    const auto api = ref.watch(notificationsApiProvider);
    co_return co_await api->list(filter == InboxFilter::read);
}

void NotificationsController::restore(Edit& edit, const AsyncValue<Notifications>& held,
                                      const Notifications& taken) {
    // Nothing else wrote meanwhile: exactly the earlier state. Otherwise (another mark, a delete) only
    // this change is taken back; after a reload the new list is the service's and stays.
    if (edit.current()) {
        edit.setState(held);
        return;
    }
    const AsyncValue<Notifications>& now = edit.state();
    const Notifications* items = now.valueOrNull();
    const Notifications* before = held.valueOrNull();
    // Without a list in either state there is nothing to merge, and the present state stays.
    if (!items || !before) return;
    edit.setData(putBack(*items, *before, taken));
}

// The notification is taken by value so that it lives in the coroutine's frame; it is needed again
// after the request, when a reference might no longer be valid.
QCoro::Task<> NotificationsController::markRead(AppNotification notification) {
    if (notification->read || filter_ == InboxFilter::read) co_return;
    auto edit = this->edit();
    // A copy, taken before the next line replaces the state; restore needs the list as it stood
    // with the item in it.
    const AsyncValue<Notifications> held = edit.state();
    edit.setData(without(held, notification->id));
    container().notifier(unreadCountProvider).adjust(-1);
    const auto api = container().read(notificationsApiProvider);
    std::exception_ptr failure;
    try {
        co_await api->markRead(notification->id);
    } catch (const CancelledException&) {
        // A cancelled call leaves at once: the list and the count are not put back and no list is
        // reloaded.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        restore(edit, held, {notification});
        container().notifier(unreadCountProvider).adjust(1);
        std::rethrow_exception(failure);
    }
    // Reached only after success. The notification now belongs to the read list, which is a
    // separate controller and has to load it from the service.
    container().invalidate(*notificationsProvider(InboxFilter::read));
}

QCoro::Task<> NotificationsController::readAll() {
    auto edit = this->edit();
    const AsyncValue<Notifications> held = edit.state();
    // Kept apart from `held` because restore puts back exactly these items, and their number is
    // what the count is changed by.
    const Notifications taken = held.hasValue() ? held.value() : Notifications();
    const int count = int(taken.size());
    edit.setData(Notifications());
    container().notifier(unreadCountProvider).adjust(-count);
    const auto api = container().read(notificationsApiProvider);
    std::exception_ptr failure;
    try {
        co_await api->readAll();
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        restore(edit, held, taken);
        container().notifier(unreadCountProvider).adjust(count);
        std::rethrow_exception(failure);
    }
    container().invalidate(*notificationsProvider(InboxFilter::read));
}

QCoro::Task<> NotificationsController::remove(AppNotification notification) {
    auto edit = this->edit();
    // Items of the read list are not part of the unread count, so deleting one leaves the count
    // alone, on success and on failure.
    const bool unreadList = filter_ == InboxFilter::unread;
    const AsyncValue<Notifications> held = edit.state();
    edit.setData(without(held, notification->id));
    if (unreadList) container().notifier(unreadCountProvider).adjust(-1);
    const auto api = container().read(notificationsApiProvider);
    std::exception_ptr failure;
    try {
        co_await api->remove(notification->id);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        restore(edit, held, {notification});
        if (unreadList) container().notifier(unreadCountProvider).adjust(1);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<int> UnreadCountController::build() {
    const Ref ref = this->ref();
    if (!ref.watch(notificationsUserIdProvider)) co_return 0;
    // Registered only with a user present; while signed out, a return to the foreground causes no
    // reload.
    ref.listen(appResumedProvider, [ref](const int*, const int&) { ref.invalidateSelf(); });
    const auto api = ref.watch(notificationsApiProvider);
    co_return co_await api->unreadCount();
}

void UnreadCountController::adjust(int delta) {
    const AsyncValue<int>& current = state();
    // While there is no number yet, a change has nothing to apply to. Otherwise the result stops
    // at zero: 2 with a delta of -5 gives 0.
    if (!current.hasValue()) return;
    setData(std::max(0, current.value() + delta));
}

QCoro::Task<NotificationSettings> NotificationSettingsController::build() {
    const Ref ref = this->ref();
    // The result is unused on purpose: watching the active team is what makes the settings load
    // again after a switch.
    ref.watch(activeTeamIdProvider);
    if (!ref.watch(notificationsUserIdProvider)) co_return NotificationSettings::allOff();
    const auto api = ref.watch(notificationsApiProvider);
    co_return co_await api->settings();
}

QCoro::Task<> NotificationSettingsController::save(NotificationSettings settings) {
    auto edit = this->edit();
    const AsyncValue<NotificationSettings> held = edit.state();
    edit.setData(settings);
    const auto api = container().read(notificationsApiProvider);
    std::exception_ptr failure;
    try {
        // The service's answer replaces the value shown so far, so a setting it stored differently
        // becomes visible here.
        const NotificationSettings stored = co_await api->updateSettings(settings);
        edit.setData(stored);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Settings are one value, so the earlier one returns as a whole, without the item-by-item
        // merge that restore does for lists.
        edit.setState(held);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<PushPermission> PushPermissionController::build() {
    // Watches nothing and sends nothing, so neither a new team nor a new user runs it again.
    co_return PushPermission::notAsked;
}

}  // namespace tallowen
