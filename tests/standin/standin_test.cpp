// The stand-in service over real HTTP: its envelope, request log, faults, down switch and clock.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/support/realtime_standin.h"
#include "tests/support/standin_client.h"
#include "tests/support/standin_lease.h"

namespace tallowen::test {
namespace {

// A reply that is not JSON records a failure with its raw text, but the test goes on: the object
// returned is then empty, so later lookups of "done" or "message" fail too instead of crashing.
QJsonObject envelopeOf(const StandinReply& reply) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << reply.body.toStdString();
    return document.object();
}

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // The tests count log entries and compare the clock exactly, so anything left by an
        // earlier test would break them.
        ASSERT_TRUE(standin->reset());
    }

    std::optional<StandinClient> standin;
};

TEST_F(StandinTest, UnknownPathAnswers404EnvelopeAndIsLoggedAsReceived) {
    const QByteArray json = R"({"name": "Ada", "ids": [1, 2]})";
    // The query is sent with its escape, a repeated-looking list and a flag without a value,
    // because the log must give it back character for character, apart from the path.
    const StandinReply reply = standin->send("POST", "/api/v1/nowhere/42?q=a%20b&ids=1,2&flag", json,
                                             {{"Content-Type", "application/json"}, {"X-Probe", "first"}});
    EXPECT_EQ(reply.status, 404);
    const QJsonObject envelope = envelopeOf(reply);
    EXPECT_EQ(envelope.value("done"), QJsonValue(false));
    EXPECT_EQ(envelope.value("message").toString(), "Not found: POST /api/v1/nowhere/42");

    // The explicit length is needed: without it the array would end at the zero byte and hold only
    // \xff. The 16 are the 15 bytes written here and the literal's closing zero.
    const QByteArray binary("\xff\x00\x01 not utf-8 \xc3", 16);
    EXPECT_EQ(
        standin->send("PUT", "/blob/upload", binary, {{"Content-Type", "application/octet-stream"}}).status,
        404);
    // The JSON breaks off after the key, so the answer is 400 and not the 404 of an unknown path.
    // The request is still logged, with its broken body as sent.
    const StandinReply malformed =
        standin->send("PATCH", "/api/v1/tasks/7", R"({"name": )", {{"Content-Type", "application/json"}});
    EXPECT_EQ(malformed.status, 400);
    EXPECT_EQ(envelopeOf(malformed).value("done"), QJsonValue(false));
    EXPECT_TRUE(envelopeOf(malformed).value("message").toString().startsWith("Malformed JSON body"));

    // Control calls (reset above, this read) are not in the log.
    const QList<StandinRequest> log = standin->requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, "/api/v1/nowhere/42");
    EXPECT_EQ(log[0].query, "q=a%20b&ids=1,2&flag");
    // Sent as "X-Probe" and looked up in lower case: header names must match whatever their case.
    EXPECT_EQ(log[0].header("x-probe"), "first");
    EXPECT_EQ(log[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(log[0].hasHeader("X-Absent"));
    EXPECT_EQ(log[0].body, json);
    EXPECT_TRUE(log[0].fault.isEmpty());
    EXPECT_EQ(log[1].method, "PUT");
    EXPECT_EQ(log[1].body, binary);
    EXPECT_EQ(log[2].body, R"({"name": )");
    EXPECT_LT(log[0].seq, log[1].seq);

    // Filters: by path pattern and method, and after a sequence number.
    EXPECT_EQ(standin->requests("/api/**").size(), 2);
    // The method filter ignores case as well: "patch" finds the PATCH request.
    EXPECT_EQ(standin->requests("/api/v1/tasks/:id", "patch").size(), 1);
    EXPECT_EQ(standin->requests("/api/v1/*", "POST").size(), 0);
    // The sequence number is exclusive: of three requests, those after the first leave two.
    ASSERT_EQ(standin->requests({}, {}, log[0].seq).size(), 2);

    ASSERT_TRUE(standin->clearRequests());
    EXPECT_TRUE(standin->requests().isEmpty());
}

TEST_F(StandinTest, FaultRepliesApplyForTheirCountThenClear) {
    // One fault and the reply expected while it lasts. With both body and message empty, the reply
    // must be something that does not parse as JSON.
    struct Case {
        const char* name;
        StandinFault fault;
        int status;
        QByteArray body;  // exact reply body, or empty to check the envelope's message instead
        QString message;
    };
    const QList<Case> cases{
        {"status with envelope",
         {.path = "/api/v1/tasks/:id", .status = 503, .times = 2},
         503,
         {},
         "Injected fault: 503"},
        {"status with message",
         {.path = "/api/**", .status = 401, .message = "Session expired"},
         401,
         {},
         "Session expired"},
        {"raw body",
         {.path = "/api/v1/tasks/*", .status = 422, .rawBody = R"({"body":{"code":"FILE_TOO_LARGE"}})"},
         422,
         R"({"body":{"code":"FILE_TOO_LARGE"}})",
         {}},
        {"malformed body", {.path = "/api/v1/tasks/1", .malformed = true}, 200, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts the log from zero, and the sticky DELETE fault of the case before must
        // not pile up.
        ASSERT_TRUE(standin->reset());
        // A fault for another method does not apply.
        ASSERT_FALSE(
            standin->addFault({.method = "DELETE", .path = "/**", .status = 500, .sticky = true}).isEmpty());
        const QString id = standin->addFault(c.fault);
        ASSERT_FALSE(id.isEmpty());
        // With times = 2, two requests get the 503, the third gets the ordinary 404, and the log
        // holds 2 + 1 = 3 entries. A case that names no count uses the default of StandinFault.
        for (int i = 0; i < c.fault.times; ++i) {
            const StandinReply reply = standin->send("GET", "/api/v1/tasks/1");
            EXPECT_EQ(reply.status, c.status);
            if (!c.body.isEmpty()) {
                EXPECT_EQ(reply.body, c.body);
            } else if (!c.message.isEmpty()) {
                EXPECT_EQ(envelopeOf(reply).value("done"), QJsonValue(false));
                EXPECT_EQ(envelopeOf(reply).value("message").toString(), c.message);
            } else {
                EXPECT_TRUE(QJsonDocument::fromJson(reply.body).isNull()) << reply.body.toStdString();
            }
        }
        EXPECT_EQ(standin->send("GET", "/api/v1/tasks/1").status, 404) << "the fault clears after its count";
        const QList<StandinRequest> log = standin->requests();
        ASSERT_EQ(log.size(), c.fault.times + 1);
        EXPECT_EQ(log.front().fault, id);
        EXPECT_TRUE(log.back().fault.isEmpty());
    }

    ASSERT_TRUE(standin->reset());
    // A sticky fault has no count to use up; it answers until it is removed by its id.
    const QString sticky = standin->addFault({.path = "/api/**", .status = 500, .sticky = true});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(standin->send("GET", "/api/v1/teams").status, 500);
    ASSERT_TRUE(standin->removeFault(sticky));
    EXPECT_EQ(standin->send("GET", "/api/v1/teams").status, 404);
}

TEST_F(StandinTest, DroppedConnectionsAndServiceDown) {
    // Qt sends a request once more when its connection closes before any reply: two drops reach it.
    const QString id = standin->addFault({.path = "/api/v1/teams", .drop = true, .times = 2});
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(standin->send("GET", "/api/v1/other").status, 404) << "other paths are served";
    // This one send uses up both drops. With a count of 1, the repeated request would get an
    // ordinary reply and the error would never reach the caller.
    const StandinReply dropped =
        standin->send("POST", "/api/v1/teams", "{}", {{"Content-Type", "application/json"}});
    EXPECT_EQ(dropped.status, 0);
    EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(dropped.timedOut);
    EXPECT_EQ(standin->send("GET", "/api/v1/teams").status, 404) << "the fault clears after its count";
    const QList<StandinRequest> teams = standin->requests("/api/v1/teams");
    // The two POST entries are the single send and Qt's repeat of it; the third is the GET that
    // follows. The request to /api/v1/other is filtered out.
    ASSERT_EQ(teams.size(), 3);
    EXPECT_EQ(teams[0].fault, id);
    EXPECT_EQ(teams[1].fault, id);
    EXPECT_EQ(teams[1].method, "POST");
    EXPECT_TRUE(teams[2].fault.isEmpty());

    ASSERT_TRUE(standin->setDown(true));
    const StandinReply down =
        standin->send("POST", "/secure/verify", "{}", {{"Content-Type", "application/json"}});
    EXPECT_EQ(down.status, 0);
    EXPECT_NE(down.error, QNetworkReply::NoError);
    // Control calls still work while the service is down, and refused requests are logged with
    // "down" in place of a fault id. value(0) yields a default entry if the log is empty, where an
    // index would be out of range.
    EXPECT_EQ(standin->requests("/secure/verify").value(0).fault, "down");
    ASSERT_TRUE(standin->setDown(false));
    EXPECT_EQ(standin->send("POST", "/secure/verify").status, 404);

    // Reset brings the service back up.
    ASSERT_TRUE(standin->setDown(true));
    ASSERT_TRUE(standin->reset());
    EXPECT_EQ(standin->send("GET", "/api/v1/teams").status, 404);
}

TEST_F(StandinTest, DelayHoldsTheReplyBackOnce) {
    ASSERT_FALSE(standin->addFault({.method = "GET", .path = "/api/v1/slow", .delayMs = 300}).isEmpty());
    QElapsedTimer elapsed;
    elapsed.start();
    const StandinReply reply = standin->send("GET", "/api/v1/slow");
    // Only a lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(elapsed.elapsed(), 300);
    EXPECT_EQ(reply.status, 404) << "after the delay the request goes on as usual";

    ASSERT_FALSE(standin->addFault({.path = "/api/v1/slow", .status = 502, .delayMs = 200}).isEmpty());
    elapsed.restart();
    EXPECT_EQ(standin->send("GET", "/api/v1/slow").status, 502);
    EXPECT_GE(elapsed.elapsed(), 200);

    ASSERT_FALSE(standin->addFault({.path = "/api/v1/slow", .delayMs = 5000}).isEmpty());
    // The client gives up after 200 ms, long before the 5000 ms delay ends. The timedOut flag
    // tells this from a dropped connection, which leaves it false.
    const StandinReply late = standin->send("GET", "/api/v1/slow", {}, {}, 200);
    EXPECT_TRUE(late.timedOut);
    EXPECT_EQ(late.error, QNetworkReply::OperationCanceledError);
}

TEST_F(StandinTest, ResetRestoresLogFaultsAndTestClock) {
    const QDateTime start = QDateTime::fromString("2026-01-15T09:00:00Z", Qt::ISODate);
    // Exact equality works only because the test clock does not run along with real time.
    EXPECT_EQ(standin->clock(), start);
    // The step is in milliseconds: 90'000 is the 90 seconds expected below.
    ASSERT_TRUE(standin->advanceClock(90'000));
    EXPECT_EQ(standin->clock(), start.addSecs(90));
    const QDateTime later = QDateTime::fromString("2026-03-01T12:30:00.250Z", Qt::ISODateWithMs);
    ASSERT_TRUE(standin->setClock(later));
    EXPECT_EQ(standin->clock(), later);

    standin->send("GET", "/api/v1/anything");
    ASSERT_FALSE(standin->addFault({.path = "/**", .status = 500, .sticky = true}).isEmpty());
    // The log must hold something before the reset, or finding it empty afterwards would prove
    // nothing. Adding the fault is a control call and is not counted.
    ASSERT_EQ(standin->requests().size(), 1);

    ASSERT_TRUE(standin->reset());
    EXPECT_TRUE(standin->requests().isEmpty());
    EXPECT_EQ(standin->clock(), start);
    EXPECT_EQ(standin->send("GET", "/api/v1/anything").status, 404) << "faults are cleared";
}

// Test programs side by side: each lease of the run's hub is a stand-in of its own, with its own data, clock,
// faults and request log, and it stops serving once its lease is given back.
TEST_F(StandinTest, EachLeaseIsAStandinOfItsOwn) {
    // Held in an optional so that the lease can be ended in the middle of the test.
    std::optional<StandinLease> other = StandinLease::another(qEnvironmentVariable("TALLOWEN_STANDIN_STATE"));
    ASSERT_TRUE(other->ok()) << other->error().toStdString();
    ASSERT_NE(other->baseUrl(), standin->baseUrl());
    StandinClient neighbour(other->baseUrl());

    const QDateTime later = QDateTime::fromString("2026-03-01T12:30:00Z", Qt::ISODate);
    ASSERT_TRUE(neighbour.setClock(later));
    ASSERT_FALSE(neighbour.addFault({.path = "/**", .status = 500, .sticky = true}).isEmpty());
    EXPECT_EQ(neighbour.send("GET", "/api/v1/teams").status, 500);

    // The neighbour was changed first, so a clock, log or fault shared between the two would show
    // up here.
    EXPECT_EQ(standin->clock(), QDateTime::fromString("2026-01-15T09:00:00Z", Qt::ISODate));
    EXPECT_TRUE(standin->requests().isEmpty());
    EXPECT_EQ(standin->send("GET", "/api/v1/anything").status, 404) << "the neighbour's fault reached this stand-in";
    EXPECT_EQ(neighbour.clock(), later);
    EXPECT_EQ(neighbour.requests().size(), 1);

    const QUrl address = other->baseUrl();
    other.reset();  // the program ended
    const bool refused = waitUntil([&] {
        return StandinClient(address).send("GET", QStringLiteral("/__standin/"), {}, {}, 1000).status == 0;
    }, 5000);
    EXPECT_TRUE(refused) << "the stand-in serves on after its lease ended";
}

}  // namespace
}  // namespace tallowen::test
