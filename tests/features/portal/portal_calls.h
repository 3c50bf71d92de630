#pragma once
// A scripted service for the portal's API classes: routes answer with envelopes, and the request a call
// sent is read back as method, path, ordered query and body bytes.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "core/json/json_reader.h"
#include "core/state/container.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen::test {

class PortalCalls : public ::testing::Test {
protected:
    PortalCalls() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(scriptedScope(transport));
    }
    // Answers `method` `path` with {"done": true, "body": <body>}.
    void answer(const QByteArray& method, const QString& path, const QByteArray& body = "null") {
        transport->on(method, path, FakeReply::json(200, R"({"done": true, "body": )" + body + "}"));
    }
    // The last request sent to `method` `path`; fails the test when there was none.
    HttpRequest sent(const QByteArray& method, const QString& path) {
        const QList<HttpRequest> all = transport->requestsTo(method, path);
        EXPECT_FALSE(all.isEmpty()) << method.toStdString() << " " << path.toStdString();
        return all.isEmpty() ? HttpRequest() : all.last();
    }
    std::string bodyOf(const QByteArray& method, const QString& path) {
        const HttpRequest request = sent(method, path);
        return request.body ? request.body->toStdString() : std::string("<none>");
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<Container> container;
};

// A reply text parsed, kept alive with the value read from it.
struct Parsed {
    explicit Parsed(const char* json) : doc(JsonDocument::parse(QByteArray(json))) {}
    JsonValue root() const { return doc.root(); }
    JsonDocument doc;
};

}  // namespace tallowen::test
