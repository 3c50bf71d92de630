#pragma once
// The one router of the window. It turns a location into the match the router view shows, runs the redirect
// (desk_redirect.h) before every navigation, and runs it again for the current location whenever the
// sign-in state or the end of the splash intro changes (the refresh counter).
//
//   DeskRouter& router = *container.read(deskRouterProvider);
//   router.go(QStringLiteral("/home/inbox"));       // replaces the current location
//   router.match().param("projectId");              // what the current screen was built from
//
// Navigation always replaces the current location; back and forward go through DeskHistory.
//
// A page with unsaved changes holds every way out through the one leave guard: it answers at once (let
// go) or holds and asks, and runs `proceed` when the person agrees to leave.
//
//   router.setLeaveGuard(this, [this](std::function<void()> proceed) { return askBeforeLeaving(proceed); });
//   router.leave([&] { switchTeam(); });   // any way out that is not a plain go()
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "desktop/navigation/desk_route.h"

namespace tallowen {

class DeskRouter : public QObject {
    Q_OBJECT
public:
    // At most this many redirects follow one another for one navigation.
    static constexpr int kRedirectLimit = 5;

    DeskRouter(Container& container, DeskRouteTable table);
    ~DeskRouter() override;

    // Answers true to let go at once; false holds the way out, and the guard calls `proceed` later when the
    // person agrees to leave.
    using LeaveGuard = std::function<bool(std::function<void()> proceed)>;

    // Replaces the current location with `location` (a path with optional query), after the redirects. A
    // new location asks the leave guard first; the location already shown is handed to its page again
    // (followedAgain).
    void go(const QString& location);
    // Installs the guard of `owner` (a page); it ends with the owner or with clearLeaveGuard(owner).
    void setLeaveGuard(const QObject* owner, LeaveGuard guard);
    void clearLeaveGuard(const QObject* owner);
    bool hasLeaveGuard() const { return guardOwner_ && guard_; }
    // Runs `action` once the guard lets go: at once without a guard or when it lets go, later when the person
    // agrees, never when they decline. The guard is dropped before a held action runs.
    void leave(std::function<void()> action);
    // The first navigation, to "/", unless a location is already shown.
    void start();

    // The location shown (after the redirects); empty before the first navigation.
    QString location() const { return match_.location; }
    const DeskRouteMatch& match() const { return match_; }
    const DeskRouteTable& table() const { return table_; }
    Container& container() const { return container_; }
    // Changes of the sign-in state and of the splash intro seen so far.
    int refreshCount() const { return refreshCount_; }
    // Where the current location leads once the splash intro has ended, while it plays and that is another
    // location (the first area of a signed-in person, say); nothing otherwise. Nothing is changed by asking.
    std::optional<DeskRouteMatch> afterIntro() const;

    // Counts a change and runs the redirect for the current location on the next turn of the event loop
    // (one run for a burst of changes).
    void scheduleRefresh();
    // Runs the redirect for the current location now.
    void refresh();

signals:
    // A new location is shown (also a new query of the same path).
    void changed();
    // go() was asked for the location already shown.
    void followedAgain();
    // The redirect ran again for the current location (after a change of the sign-in state or of the
    // intro), whether or not the location changed.
    void refreshed();

private:
    void navigate(QString location, bool force);
    // The location `location` ends at after the redirects; a held link is kept only when `hold`.
    QString redirected(QString location, bool introPending, bool hold) const;

    Container& container_;
    DeskRouteTable table_;
    DeskRouteMatch match_;
    int refreshCount_ = 0;
    bool refreshQueued_ = false;
    QPointer<const QObject> guardOwner_;
    LeaveGuard guard_;
};

// The router of the run: made on first read with deskRouteTable() (tests override it), kept for the life of
// the root scope.
extern const Provider<std::shared_ptr<DeskRouter>> deskRouterProvider;
TALLOWEN_EXTERN_PROVIDER(deskRouterProvider);

}  // namespace tallowen
