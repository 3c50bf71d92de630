#include "desktop/app/bootstrap.h"

#include <QCoreApplication>
#include <QPointer>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

#include "core/state/app_lifecycle.h"
#include "core/state/state.h"
#include "core/state/team_data_reset.h"
#include "core/utils/async.h"
#include "core/utils/crash_reporter.h"
#include "core/utils/log.h"
#include "desktop/app/kept_values.h"
#include "features/auth/application/session_life.h"

namespace tallowen {

AppRoot::AppRoot(StartupStores stores, Container::Options options)
    : stores_(std::move(stores)), container_(std::make_unique<Container>(std::move(options))) {}

AppRoot::~AppRoot() = default;

namespace {

// No window of the application is on screen: every top-level window is closed or minimised.
bool noWindowShown() {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->visibility() != QWindow::Minimized) return false;
    }
    return true;
}

// Fires AppResumed whenever one of the application's windows becomes active after none was, and
// AppHidden when the application loses the foreground with nothing left on screen.
void followApplicationState(Container& root) {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return;
    Container* container = &root;
    auto active = std::make_shared<bool>(gui->applicationState() == Qt::ApplicationActive);
    // The connection ends with the root's scheduler, which the container owns.
    QObject::connect(gui, &QGuiApplication::applicationStateChanged, root.scheduler(),
                     [container, active](Qt::ApplicationState state) {
                         const bool now = state == Qt::ApplicationActive;
                         const bool resumed = now && !*active;
                         const bool hidden = state == Qt::ApplicationHidden ||
                                             state == Qt::ApplicationSuspended || (!now && noWindowShown());
                         *active = now;
                         if (hidden) container->notifier(appHiddenProvider).fire();
                         if (resumed) container->notifier(appResumedProvider).fire();
                     });
}

}  // namespace

QCoro::Task<std::unique_ptr<AppRoot>> bootstrap(BootstrapOptions options) {
    StartupStores stores = co_await openStartupStores(std::move(options.environment));

    TeamDataReset& reset = options.teamDataReset ? *options.teamDataReset : TeamDataReset::instance();
    reset.keep(keptValues());

    Container::Options scope;
    scope.overrides = stores.overrides();
    for (auto& extra : options.overrides) scope.overrides.push_back(std::move(extra));
    // After the caller's (which win). A team switch resets through the observer of this scope; the realtime
    // socket follows the user that the sign-in controller's state carries, also while it reloads or after a
    // failed check.
    scope.overrides.push_back(teamDataResetProvider.overrideWithValue(&reset));
    scope.overrides.push_back(socketUserIdProvider.overrideWith(
        [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
    scope.observers = {&reset};
    auto root = std::make_unique<AppRoot>(std::move(stores), std::move(scope));
    followApplicationState(root->container());

    if (options.startInterface) options.startInterface(root->container());
    // The session check at start.
    (void)root->container().read(authControllerProvider);
    co_return root;
}

namespace {

// Keeps the root scope for the run: destroyed with the application object, after the windows.
class RootHolder final : public QObject {
public:
    RootHolder(std::unique_ptr<AppRoot> root, QObject* parent) : QObject(parent), root_(std::move(root)) {}

private:
    std::unique_ptr<AppRoot> root_;
};

QPointer<RootHolder> g_rootHolder;

// The root goes first thing in the application object's destructor, while the main thread still has its
// event dispatcher: what it closes (connections, sockets, stores) may stop or start timers on the way out,
// and once the dispatcher is gone every such call fails ("Timers can only be used with threads started
// with QThread").
void releaseRoot() {
    delete g_rootHolder.data();
}

QCoro::Task<> guardedStart(BootstrapOptions options) {
    try {
        std::unique_ptr<AppRoot> root = co_await bootstrap(std::move(options));
        g_rootHolder = new RootHolder(std::move(root), QCoreApplication::instance());
        qAddPostRoutine(&releaseRoot);
    } catch (...) {
        CrashReporter::reportError(std::current_exception(), {}, true);
    }
}

}  // namespace

void runBootstrap(BootstrapOptions options) {
    // Goes on by itself; guardedStart reports its own failure.
    launch(log_area::ui, guardedStart(std::move(options)));
}

}  // namespace tallowen
