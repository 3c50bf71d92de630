/*
 * Gives link tests a container whose HTTP requests go to a fake transport, with the token fetch
 * already answered. Tests script further replies on the transport, read providers from the
 * container and then look at what was sent.
 */
#pragma once
// A root scope whose HTTP client talks to a scripted transport.
#include <QUrl>
#include <memory>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

struct LinksTestEnv {
    LinksTestEnv() {
        container = std::make_unique<Container>(scriptedScope(transport));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }

    // Requests other than the token fetch.
    QList<HttpRequest> serviceRequests() const {
        // Leaving out the token fetch lets tests count their own requests; the sending order is
        // kept.
        QList<HttpRequest> out;
        for (const HttpRequest& r : transport->requests()) {
            if (r.pathOnly() != u"/csrf-token") out.push_back(r);
        }
        return out;
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
};

}  // namespace tallowen::test
