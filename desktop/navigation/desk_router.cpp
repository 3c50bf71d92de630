/*
 * Holds the current match and changes it in navigate(), which follows the redirects, matches the
 * result and emits changed. go() reaches it through the leave guard; a refresh after a sign-in or
 * intro change does not ask the guard. Bursts of such changes are gathered into one queued
 * refresh.
 */
#include "desktop/navigation/desk_router.h"

#include <QMetaObject>

#include "core/utils/log.h"
#include "desktop/navigation/desk_redirect.h"
#include "desktop/navigation/desk_route.h"
#include "features/auth/application/auth_controller.h"
#include "features/links/application/pending_link.h"

namespace tallowen {

// match_.route points into table_, so the router's table must stay as it is after construction.
DeskRouter::DeskRouter(Container& container, DeskRouteTable table)
    : container_(container), table_(std::move(table)) {}

DeskRouter::~DeskRouter() = default;

void DeskRouter::start() {
    if (match_.location.isEmpty()) navigate(QStringLiteral("/"), false);
}

void DeskRouter::go(const QString& location) {
    if (location == match_.location) {
        // Followed again while shown (a link to what its page showed before the person moved on in it): the
        // page takes the location once more; nothing is built or recorded.
        emit followedAgain();
        return;
    }
    leave([this, location] { navigate(location, false); });
}

void DeskRouter::setLeaveGuard(const QObject* owner, LeaveGuard guard) {
    guardOwner_ = owner;
    guard_ = std::move(guard);
}

void DeskRouter::clearLeaveGuard(const QObject* owner) {
    // A page that goes late cannot remove the guard of the page that replaced it.
    if (guardOwner_ != owner) return;
    guardOwner_ = nullptr;
    guard_ = {};
}

void DeskRouter::leave(std::function<void()> action) {
    if (!hasLeaveGuard()) {
        // A guard whose owner was destroyed counts as none; its leftover function is dropped here.
        guard_ = {};
        action();
        return;
    }
    // A copy is called because `proceed` may run inside the guard and clear guard_ while it is
    // still executing.
    const LeaveGuard guard = guard_;
    QPointer<DeskRouter> self(this);
    const QPointer<const QObject> owner = guardOwner_;
    auto proceed = [self, owner, action] {
        if (!self) return;
        // The person chose to leave: the page gives up its hold before the way out runs.
        if (owner) self->clearLeaveGuard(owner);
        action();
    };
    // A guard that lets go at once stays installed; only the held way through `proceed` clears it.
    if (guard(proceed)) {
        action();
    }
}

void DeskRouter::scheduleRefresh() {
    ++refreshCount_;
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the run, so a change caused by the refresh itself queues another one.
            refreshQueued_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void DeskRouter::refresh() {
    if (!match_.location.isEmpty()) navigate(match_.location, false);
    emit refreshed();
}

std::optional<DeskRouteMatch> DeskRouter::afterIntro() const {
    if (match_.location.isEmpty() || container_.read(splashIntroDoneProvider)) return std::nullopt;
    // With `hold` false no pending link is stored and nothing is logged, so asking leaves no
    // trace.
    const QString location = redirected(match_.location, false, false);
    if (location == match_.location) return std::nullopt;
    return deskMatchRoute(table_, location);
}

QString DeskRouter::redirected(QString location, bool introPending, bool hold) const {
    const auto auth = container_.read(authControllerProvider);
    for (int hops = 0;; ++hops) {
        const DeskRedirect redirect = deskRouteRedirect(auth, introPending, location);
        if (hold && redirect.heldLink) container_.notifier(pendingLinkProvider).set(*redirect.heldLink);
        if (!redirect.location || *redirect.location == location) break;
        // With a limit of 5, hops 0 to 4 follow a redirect each and a sixth is refused.
        if (hops == kRedirectLimit) {
            // A loop of redirects: stay where the last one pointed, which shows whatever matches there.
            if (hold) logLine(log_area::ui, QStringLiteral("too many redirects for %1").arg(location));
            break;
        }
        location = *redirect.location;
    }
    return location;
}

void DeskRouter::navigate(QString location, bool force) {
    if (location.isEmpty()) location = QStringLiteral("/");
    location = redirected(location, !container_.read(splashIntroDoneProvider), true);
    // A refresh that ends at the same location stops here, and the screen stays as it is.
    if (!force && location == match_.location) return;
    match_ = deskMatchRoute(table_, location);
    emit changed();
}

const Provider<std::shared_ptr<DeskRouter>> deskRouterProvider(
    [](Ref ref) {
        auto router = std::make_shared<DeskRouter>(ref.container(), ref.read(deskRouteTableProvider));
        DeskRouter* raw = router.get();
        // The listeners take the plain pointer, as a captured shared_ptr would make them owners of
        // the router too.
        ref.listen(authControllerProvider, [raw](const auto*, const auto&) { raw->scheduleRefresh(); });
        ref.listen(splashIntroDoneProvider, [raw](const bool*, const bool&) { raw->scheduleRefresh(); });
        return router;
    },
    ProviderOptions{false, "deskRouterProvider"});

}  // namespace tallowen

#include "moc_desk_router.cpp"
