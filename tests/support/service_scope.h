#pragma once
// Root scopes for tests whose HTTP client talks to a service: the stand-in over real HTTP, or a scripted
// transport. The stores are held in memory unless the test brings its own.
//
//   Container container(test::standinScope(*standin));
//   test::signInAs(container, "ada@demo.tallowen.test");
//
//   Container::Options options = test::scriptedScope(transport);
//   options.overrides.push_back(...);  // the test's own
#include <QString>
#include <memory>
#include <vector>

#include "core/state/state.h"

namespace tallowen {
class CookieJar;
class ResponseCache;
class SessionStore;
}  // namespace tallowen

namespace tallowen::test {

class FakeTransport;
class StandinClient;

// The stores of the scope; left empty, fresh ones are made: a session store over an in-memory secret
// store, an empty cookie jar, a response cache of 400 entries that stores nothing on disk.
struct ScopeStores {
    std::shared_ptr<SessionStore> sessions;
    std::shared_ptr<CookieJar> cookies;
    std::shared_ptr<ResponseCache> cache;
};

// Scope options with the stand-in's address and the stores; add overrides and observers as needed. Its requests
// go through a counting transport (tests/support/counting_transport.h), which settleScope waits on.
Container::Options standinScope(const StandinClient& standin, ScopeStores stores = {});

// Runs the event loop until a standinScope's container has no request under way and no worker thread of the
// global pool busy for a few turns in a row, its pending notifications flushed: the moment after which a request
// that the last change was going to send has been sent and answered, and a check that none was sent can look.
// False when that did not come within `timeoutMs` times the wait scale.
bool settleScope(Container& container, int timeoutMs = 10000);

// Scope options whose requests go to `transport`, at the address "https://service.test".
Container::Options scriptedScope(std::shared_ptr<FakeTransport> transport, ScopeStores stores = {});

// Signs the scope in through the service's sign-in path (not the sign-in controller) with the demo
// team's password; fails the test when the stand-in refuses.
void signInAs(Container& container, const QString& email);

}  // namespace tallowen::test
