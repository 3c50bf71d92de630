#pragma once
// A root scope whose HTTP client talks to the stand-in over real HTTP, its stores held in memory.
//
//   Container container(test::standinScope(*standin));
//   test::signInAs(container, "ada@demo.tallowen.test");
#include <QString>
#include <memory>
#include <vector>

#include "core/state/state.h"

namespace tallowen {
class CookieJar;
class SessionStore;
}  // namespace tallowen

namespace tallowen::test {

class StandinClient;

// The stores of the scope; left empty, fresh ones are made (a session store over an in-memory secret
// store, an empty cookie jar). The response cache is always in memory, 400 entries.
struct StandinStores {
    std::shared_ptr<SessionStore> sessions;
    std::shared_ptr<CookieJar> cookies;
};

// Scope options with the stand-in's address and the stores; add overrides and observers as needed.
Container::Options standinScope(const StandinClient& standin, StandinStores stores = {});

// Signs the scope in through the service's sign-in path (not the sign-in controller) with the demo
// team's password; fails the test when the stand-in refuses.
void signInAs(Container& container, const QString& email);

}  // namespace tallowen::test
