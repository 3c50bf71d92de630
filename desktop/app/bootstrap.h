#pragma once
// Start-up: everything before the interface. `runBootstrap` is what the application library's entry runs.
//
//   tallowen::BootstrapOptions options;
//   options.startInterface = [window](tallowen::Container& root) { /* build the root view in `root` */ };
//   tallowen::runBootstrap(std::move(options));
#include <QCoroTask>
#include <functional>
#include <memory>
#include <vector>

#include "core/state/container.h"
#include "core/storage/startup_stores.h"

namespace tallowen {

class TeamDataReset;

struct BootstrapOptions {
    StartupEnvironment environment;
    // Added after the injected stores (tests: a replacement transport or base address).
    std::vector<Override> overrides;
    // Builds the root view inside the root scope; it watches the router, the theme mode and the locale.
    std::function<void(Container& root)> startInterface;
    // The observer of the root scope; TeamDataReset::instance() when null.
    TeamDataReset* teamDataReset = nullptr;
};

// The root scope of the run with the stores it was made from.
class AppRoot {
public:
    AppRoot(StartupStores stores, Container::Options options);
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    Container& container() { return *container_; }
    const StartupStores& stores() const { return stores_; }

private:
    StartupStores stores_;
    std::unique_ptr<Container> container_;
};

// Opens the stores, migrates old state, registers the values kept across a team switch, creates the root
// scope with its injected values and starts the interface in it. Completes when the interface has started.
QCoro::Task<std::unique_ptr<AppRoot>> bootstrap(BootstrapOptions options = {});

// Runs `bootstrap` inside the guarded zone: an error that escapes it is sent to crash reporting as fatal.
// The root scope then lives until the application object goes. Returns at once.
void runBootstrap(BootstrapOptions options = {});

}  // namespace tallowen
