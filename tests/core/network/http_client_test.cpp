// The main client's interceptors over a scripted transport: token, retry, session check, offline answers,
// signals, session headers and cookies.
#include <gtest/gtest.h>

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/cookie_jar.h"
#include "core/json/json_memory.h"
#include "core/network/reply_decoding.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// For replies whose contents do not matter to the test. "done": true keeps them from counting as a
// refusal, which would also keep them out of the cache.
const QByteArray kOk = R"({"done": true, "body": {"id": "1"}})";

// googletest builds a new fixture for each test, so scripted replies, recorded requests, signal
// counters and the cache folder start empty every time. The client is read from a container whose
// transport, session store, cookie jar and cache are the members below, so a test can script one
// side and inspect the other.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // The order matters: the scope takes the cache, and the client is read from the finished
        // container. The members these steps use are already initialised when the constructor body
        // runs.
        cache = ResponseCache::create(cacheDir.path(), 400);
        container = std::make_unique<Container>(test::scriptedScope(transport, {store, jar, cache}));
        client = container->read(dioProvider);
    }

    // Runs a request to its end; the error it fails with, or null.
    std::shared_ptr<const AppException> failureOf(QCoro::Task<HttpResponse> task) {
        try {
            // The reply is dropped, since callers want just the failure. An exception that is no
            // AppException passes through and fails the test.
            test::waitFor(std::move(task));
        } catch (const AppException& e) {
            // The caught object ends with the handler, so a copy is returned. It has to keep the
            // dynamic type, because tests compare it with, for example, a ForbiddenException.
            return e.clone();
        }
        return nullptr;
    }

    // The signals are plain counters that grow with each event, so a test compares totals or the
    // difference between two reads.
    int taskWrites() { return container->read(taskWritesSignalProvider); }
    int expiredCount() { return container->read(sessionExpiredSignalProvider); }
    bool offline() { return container->read(isOfflineProvider); }

    // Members are initialised in the order of declaration, so secrets must stand before store,
    // which is created from it. Destruction runs in reverse: client, container and cache let go
    // before cacheDir deletes the folder.
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeSecretStore> secrets = std::make_shared<test::FakeSecretStore>();
    std::shared_ptr<SessionStore> store = SessionStore::create(secrets);
    std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    QTemporaryDir cacheDir;
    std::shared_ptr<ResponseCache> cache;
    std::unique_ptr<Container> container;
    std::shared_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, ConcurrentWritesShareOneTokenFetch) {
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    transport->on("POST", "/api/v1/tasks", FakeReply::json(200, kOk));

    // All five writes are created before the first is awaited, so they overlap while no token is
    // held. Awaiting each one inside the first loop would let the later writes find a stored
    // token, and the test would no longer show that a fetch is shared.
    std::vector<QCoro::Task<HttpResponse>> writes;
    for (int i = 0; i < 5; ++i)
        writes.push_back(client->post(QStringLiteral("/api/v1/tasks"), QByteArray("{}")));
    for (auto& write : writes) EXPECT_EQ(test::waitFor(std::move(write)).status(), 200);

    EXPECT_EQ(transport->count("GET", "/csrf-token"), 1);
    const auto posts = transport->requestsTo("POST", "/api/v1/tasks");
    ASSERT_EQ(posts.size(), 5);
    // The name is given in lower case here and as "X-CSRF-Token" in other tests; both find the
    // token, so header lookup ignores case.
    for (const HttpRequest& post : posts) EXPECT_EQ(post.header("x-csrf-token"), QByteArray("t1"));
    EXPECT_EQ(store->csrf(), QStringLiteral("t1"));
    // The token is in the store at once, but it reaches the secret store later, so that part is
    // polled for up to five seconds.
    EXPECT_TRUE(test::waitUntil(
        [&] { return secrets->items.value(QStringLiteral("csrf_token")) == QStringLiteral("t1"); }, 5000));
    // The fetch went through the bare client: the token reply is not cached and did not count as a task
    // write.
    EXPECT_EQ(transport->requestsTo("GET", "/csrf-token")[0].header("x-csrf-token"), std::nullopt);
}

TEST_F(HttpClientTest, TokenOnlyOnWritesUnderTheApi) {
    // With a token already held, a missing header below can't be put down to having none, and the
    // final count of zero fetches shows that the stored one was used.
    test::waitFor(store->saveCsrf(QStringLiteral("held")));
    transport->on("*", "/api/v1/projects", FakeReply::json(200, kOk));
    transport->on("PUT", "/secure/profile", FakeReply::json(200, kOk));

    test::waitFor(client->get(QStringLiteral("/api/v1/projects")));
    test::waitFor(client->put(QStringLiteral("/secure/profile"), QByteArray("{}")));
    RequestOptions skip;
    skip.skipCsrf = true;
    test::waitFor(client->post(QStringLiteral("/api/v1/projects"), QByteArray("{}"), skip));
    test::waitFor(client->patch(QStringLiteral("/api/v1/projects"), QByteArray("{}")));

    const auto& sent = transport->requests();
    // Each call was awaited before the next began, so the indexes follow the order of the calls
    // above: GET, PUT, POST, PATCH.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_FALSE(sent[0].header("X-CSRF-Token"));  // a read
    EXPECT_FALSE(sent[1].header("X-CSRF-Token"));  // outside "/api/v1/"
    EXPECT_FALSE(sent[2].header("X-CSRF-Token"));  // "skipCsrf"
    EXPECT_EQ(sent[3].header("X-CSRF-Token"), QByteArray("held"));
    EXPECT_EQ(transport->count("GET", "/csrf-token"), 0);
    // Every request carries the client's identity.
    for (const HttpRequest& request : sent) {
        EXPECT_EQ(request.header("user-agent"), QByteArray("tallowen-mobile-app"));
        EXPECT_EQ(request.header("accept"), QByteArray("application/json"));
    }
    EXPECT_EQ(sent[3].header("content-type"), QByteArray("application/json"));
}

TEST_F(HttpClientTest, RefusedTokenIsRenewedAndRetriedOnce) {
    test::waitFor(store->saveCsrf(QStringLiteral("stale")));
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"csrfToken": "fresh"})"));
    // The reply depends on the token sent, so the second try succeeds just because it carries
    // "fresh". A fixed reply could not tell a retry with the new token from one that repeats the
    // old.
    transport->on("POST", "/api/v1/tasks", [](const HttpRequest& request) {
        if (request.header("X-CSRF-Token") == QByteArray("fresh")) return FakeReply::json(200, kOk);
        return FakeReply::json(403, R"({"done": false, "message": "Invalid CSRF token"})");
    });

    const HttpResponse reply = test::waitFor(client->post(QStringLiteral("/api/v1/tasks"), QByteArray("{}")));
    EXPECT_EQ(reply.status(), 200);
    // The mark travels with the request and ends up on the reply. It is what separates a retried
    // write from a first try.
    EXPECT_TRUE(reply.request().options.csrfRetried);
    EXPECT_EQ(transport->count("POST", "/api/v1/tasks"), 2);
    // The first try used the stored "stale", so the one fetch is the renewal. Its reply names the
    // token "csrfToken", where other tests use "token"; both keys are read.
    EXPECT_EQ(transport->count("GET", "/csrf-token"), 1);
    EXPECT_EQ(store->csrf(), QStringLiteral("fresh"));
    // The stale token was deleted before the new one was stored.
    EXPECT_TRUE(
        test::waitUntil([&] { return secrets->calls.contains(QStringLiteral("write csrf_token")); }, 5000));
    // Saving the stale token was a write too, so the last write, not the first, is the one to
    // compare with the removal.
    EXPECT_LT(secrets->calls.indexOf(QStringLiteral("remove csrf_token")),
              secrets->calls.lastIndexOf(QStringLiteral("write csrf_token")));
}

TEST_F(HttpClientTest, ASecondRefusalAndOther403sAreNotRetried) {
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
    // The message decides whether a 403 is about the token: "csrf token mismatch" here and
    // "Invalid CSRF token" in the test above both lead to a retry, whatever the case of the
    // letters, while "Not your project" does not.
    transport->on("POST", "/api/v1/tasks", FakeReply::json(403, R"({"message": "csrf token mismatch"})"));
    transport->on("POST", "/api/v1/projects", FakeReply::json(403, R"({"message": "Not your project"})"));

    const auto refused = failureOf(client->post(QStringLiteral("/api/v1/tasks"), QByteArray("{}")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, ForbiddenException(QStringLiteral("csrf token mismatch")));
    EXPECT_EQ(transport->count("POST", "/api/v1/tasks"), 2);  // the first try and the one retry
    EXPECT_EQ(transport->count("GET", "/csrf-token"), 2);     // the first token and the renewal

    const auto forbidden = failureOf(client->post(QStringLiteral("/api/v1/projects"), QByteArray("{}")));
    ASSERT_TRUE(forbidden);
    EXPECT_EQ(*forbidden, ForbiddenException(QStringLiteral("Not your project")));
    EXPECT_EQ(transport->count("POST", "/api/v1/projects"), 1);
    // The count is still 2 because the renewed token is held, so this write needed no fetch, and
    // its 403 did not start a renewal.
    EXPECT_EQ(transport->count("GET", "/csrf-token"), 2);
}

TEST_F(HttpClientTest, AFailedTokenFetchDoesNotStopTheWrite) {
    // The service has the last word on a write without a token. The fetch failure is not passed on
    // to the caller, and nothing is stored, so the token is still unset at the end.
    transport->on("GET", "/csrf-token", FakeReply::fail(HttpFailure::Kind::ConnectionError));
    transport->on("POST", "/api/v1/comments", FakeReply::json(200, kOk));
    EXPECT_EQ(test::waitFor(client->post(QStringLiteral("/api/v1/comments"), QByteArray("{}"))).status(),
              200);
    EXPECT_FALSE(transport->requestsTo("POST", "/api/v1/comments")[0].header("X-CSRF-Token"));
    EXPECT_FALSE(store->csrf());
}

TEST_F(HttpClientTest, Unauthorised401AsksTheServiceWhetherTheSessionHolds) {
    struct Case {
        const char* name;
        std::optional<FakeReply> verify;  // none: the check cannot reach the service
        bool silent;
        AppException::Kind kind;
        // How much the session-expired signal is expected to rise, not its total.
        int expired;
        int checks;
    };
    // The session counts as ended just when the check gets an answer in which "authenticated" is
    // not the boolean true, so the text "true" ends it. A check that times out or gets a 500
    // proves nothing: the session stays and the 401 is reported as Forbidden. A silent request
    // skips both check and signal but still fails as SessionExpired.
    const Case cases[] = {
        {"still valid", FakeReply::json(200, R"({"authenticated": true})"), false,
         AppException::Kind::Forbidden, 0, 1},
        {"ended", FakeReply::json(200, R"({"authenticated": false})"), false,
         AppException::Kind::SessionExpired, 1, 1},
        {"text true", FakeReply::json(200, R"({"authenticated": "true"})"), false,
         AppException::Kind::SessionExpired, 1, 1},
        {"unreachable", FakeReply::fail(HttpFailure::Kind::ConnectionTimeout), false,
         AppException::Kind::Forbidden, 0, 1},
        {"check refused", FakeReply::json(500, "{}"), false, AppException::Kind::Forbidden, 0, 1},
        {"silent", FakeReply::json(200, R"({"authenticated": false})"), true,
         AppException::Kind::SessionExpired, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one transport and one container. Requests are cleared so the check count
        // starts at zero, and the signal, which can't be reset, is compared with its value before
        // the row.
        transport->clearRequests();
        const int expiredBefore = expiredCount();
        transport->on("GET", "/api/v1/me", FakeReply::json(401, R"({"message": "Unauthorized"})"));
        // Registering the route again replaces the reply of the row before. The optional is
        // dereferenced without a test, so a row must hold a value; the unreachable case does so
        // with a scripted timeout.
        transport->on("GET", "/secure/verify", *c.verify);
        RequestOptions options;
        options.silent401 = c.silent;
        const auto error = failureOf(client->get(QStringLiteral("/api/v1/me"), {}, options));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        // Whatever the check finds, the error keeps the message and status of the original 401,
        // not those of the reply to the check.
        EXPECT_EQ(error->message(), QStringLiteral("Unauthorized"));
        ASSERT_NE(error->transportFailure(), nullptr);
        EXPECT_EQ(error->transportFailure()->status(), 401);
        EXPECT_EQ(transport->count("GET", "/secure/verify"), c.checks);
        container->flush();
        EXPECT_EQ(expiredCount() - expiredBefore, c.expired);
    }
}

TEST_F(HttpClientTest, OfflineReadsAreAnsweredFromTheCache) {
    // The wildcard also covers POST, so the write further down fails because the transport is down
    // and not for want of a scripted reply.
    transport->on("*", "/api/v1/projects", FakeReply::json(200, R"({"done": true, "body": [{"id": "p1"}]})"));
    const HttpQuery query = {{QStringLiteral("index"), QStringLiteral("1")}};
    const HttpResponse live = test::waitFor(client->get(QStringLiteral("/api/v1/projects"), query));
    EXPECT_FALSE(live.fromCache());
    // Path and resolved address are enough for the cache to find the file. The address must
    // include the query, or the probe would name a different entry.
    HttpRequest probe;
    probe.path = QStringLiteral("/api/v1/projects");
    probe.url = client->resolve(probe.path, query);
    // Files are written in the background, so the test waits before it looks for one.
    cache->waitForPendingWork();
    EXPECT_TRUE(QFile::exists(cache->filePath(probe)));
    EXPECT_EQ(cache->writes(), 1);

    transport->setDown(true);
    const HttpResponse cached = test::waitFor(client->get(QStringLiteral("/api/v1/projects"), query));
    EXPECT_TRUE(cached.fromCache());
    EXPECT_EQ(cached.status(), 200);
    EXPECT_EQ(ApiEnvelope::bodyList(cached)[0]["id"].toString(), QStringLiteral("p1"));
    // The read succeeded, but from the cache; the failed attempt behind it is what sets the
    // offline state.
    EXPECT_TRUE(offline());

    // A write is never answered from the cache, and neither is a read marked "no cache".
    const auto write = failureOf(client->post(QStringLiteral("/api/v1/projects"), QByteArray("{}")));
    ASSERT_TRUE(write);
    EXPECT_EQ(write->kind(), AppException::Kind::Network);
    // The same address has a stored entry, as the read above proved, so the failure comes from the
    // option alone.
    RequestOptions noCache;
    noCache.noCache = true;
    const auto toggle = failureOf(client->get(QStringLiteral("/api/v1/projects"), query, noCache));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->kind(), AppException::Kind::Network);
    // A read that was never answered has nothing to fall back on.
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/projects")))->kind(),
              AppException::Kind::Network);
    EXPECT_TRUE(offline());

    // The next reply from the service, even a failed one, ends the offline state.
    transport->setDown(false);
    transport->on("GET", "/api/v1/teams", FakeReply::json(500, "{}"));
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/teams")))->kind(), AppException::Kind::Server);
    EXPECT_FALSE(offline());
}

TEST_F(HttpClientTest, OnlySuccessfulCacheableReadsAreStored) {
    // The status is 200, but "done": false makes it a refusal, which must not be kept as an
    // offline answer. The client still returns it without throwing; turning it into an exception
    // is left to ApiEnvelope.
    transport->on("GET", "/api/v1/refused", FakeReply::json(200, R"({"done": false, "message": "no"})"));
    transport->on("GET", "/api/v1/files/download", FakeReply::json(200, kOk));
    transport->on("GET", "/api/v1/members/deactivate/7", FakeReply::json(200, kOk));
    transport->on("GET", "/api/v1/ok", FakeReply::json(200, kOk));
    test::waitFor(client->get(QStringLiteral("/api/v1/refused")));
    // No option is set here, so it is the path of the download that keeps the reply out of the
    // cache.
    test::waitFor(client->get(QStringLiteral("/api/v1/files/download")));
    RequestOptions toggle;
    toggle.noCache = true;
    test::waitFor(client->get(QStringLiteral("/api/v1/members/deactivate/7"), {}, toggle));
    const HttpResponse ok = test::waitFor(client->get(QStringLiteral("/api/v1/ok")));
    cache->waitForPendingWork();
    EXPECT_TRUE(QFile::exists(cache->filePath(ok.request())));
    // Counting the files in the folder also catches an unwanted entry stored under any other name,
    // which checking single paths would miss.
    EXPECT_EQ(QDir(cacheDir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(cache->writes(), 1);
}

TEST_F(HttpClientTest, TaskWritesFireTheSignalOnSuccessOnly) {
    // A stored token spares the writes a fetch, for which no reply is scripted here.
    test::waitFor(store->saveCsrf(QStringLiteral("t")));
    transport->on("DELETE", "/api/v1/tasks/9", FakeReply::json(200, kOk));
    transport->on("DELETE", "/api/v1/tasks/10", FakeReply::json(404, R"({"message": "gone"})"));
    // This path is not under "/tasks/" but still counts as a task write when posted to, while
    // "/api/v1/projects" does not.
    transport->on("*", "/api/v1/task-comments", FakeReply::json(200, kOk));
    transport->on("POST", "/api/v1/projects", FakeReply::json(200, kOk));

    test::waitFor(client->del(QStringLiteral("/api/v1/tasks/9")));
    EXPECT_EQ(taskWrites(), 1);
    EXPECT_EQ(failureOf(client->del(QStringLiteral("/api/v1/tasks/10")))->kind(),
              AppException::Kind::NotFound);
    test::waitFor(client->get(QStringLiteral("/api/v1/task-comments")));
    test::waitFor(client->post(QStringLiteral("/api/v1/projects"), QByteArray("{}")));
    // The deletion that failed with 404, the read and the write to projects each left the counter
    // at 1.
    EXPECT_EQ(taskWrites(), 1);
    test::waitFor(client->post(QStringLiteral("/api/v1/task-comments"), QByteArray("{}")));
    EXPECT_EQ(taskWrites(), 2);
    // A query sent as a POST, marked as a read: no task list reloads for it.
    RequestOptions read;
    read.readOnly = true;
    test::waitFor(client->post(QStringLiteral("/api/v1/task-comments"), QByteArray("{}"), read));
    EXPECT_EQ(taskWrites(), 2);
}

TEST_F(HttpClientTest, SessionHeadersAndCookiesTravelBothWays) {
    // The session comes back in two ways, as a cookie and as a pair of headers, and both must go
    // out again with the next request.
    transport->on("POST", "/secure/login",
                  FakeReply::json(200, R"({"done": true})",
                                  {{"Set-Cookie", "sid=abc; Path=/; HttpOnly"},
                                   {"x-session-id", "s-1"},
                                   {"x-session-name", "tallowen.sid"}}));
    transport->on("GET", "/api/v1/me", FakeReply::json(200, kOk));
    test::waitFor(client->post(QStringLiteral("/secure/login"), QByteArray("{}")));
    EXPECT_EQ(store->session(), (Session{QStringLiteral("s-1"), QStringLiteral("tallowen.sid")}));

    test::waitFor(client->get(QStringLiteral("/api/v1/me")));
    const HttpRequest me = transport->requestsTo("GET", "/api/v1/me").last();
    // Just the name and value are sent back; Path and HttpOnly are instructions to the client and
    // not part of the Cookie header.
    EXPECT_EQ(me.header("cookie"), QByteArray("sid=abc"));
    EXPECT_EQ(me.header("X-Session-ID"), QByteArray("s-1"));
    EXPECT_EQ(me.header("X-Session-Name"), QByteArray("tallowen.sid"));
    // The session was readable from memory straight away, but the secret store is filled later, so
    // this is polled.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return secrets->items.value(QStringLiteral("session_name")) == QStringLiteral("tallowen.sid");
        },
        5000));
}

TEST_F(HttpClientTest, UnreadableRepliesFailClearly) {
    // The body breaks off after "id":, so the status is 200 but the parse fails. That is reported
    // as a Server error and must not reach the cache, where it would answer later offline reads.
    transport->on("GET", "/api/v1/broken", FakeReply::json(200, R"({"done": true, "body": {"id": )"));
    transport->on("GET", "/api/v1/html", FakeReply::json(502, "<html>Bad gateway</html>"));
    const auto broken = failureOf(client->get(QStringLiteral("/api/v1/broken")));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->kind(), AppException::Kind::Server);
    EXPECT_TRUE(broken->message()->startsWith(QLatin1String("the reply is not valid JSON")));
    EXPECT_EQ(cache->writes(), 0);
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/html")))->kind(), AppException::Kind::Server);

    // Bytes replies are taken as they come.
    transport->on("GET", "/api/v1/export", FakeReply::json(200, "a,b\n1,2\n"));
    RequestOptions bytes;
    bytes.responseType = ResponseType::Bytes;
    bytes.noCache = true;
    EXPECT_EQ(test::waitFor(client->get(QStringLiteral("/api/v1/export"), {}, bytes)).bytes(),
              QByteArray("a,b\n1,2\n"));
}

// A reply body above the worker limit: `{"done": true, "body": {"pad": "xx…", "id": "1"` and then `tail`.
QByteArray largeReply(const QByteArray& tail) {
    // The padding alone is above the limit, so the size of the tail can't bring the reply back
    // under it. The text stops with both objects open: "}}" completes it, while ", " leaves it
    // broken.
    const QByteArray pad(kWorkerDecodeBytes + 1024, 'x');
    return R"({"done": true, "body": {"pad": ")" + pad + R"(", "id": "1")" + tail;
}

// A large body is read on a worker thread (the interface thread's parser never grows to its size) and gives
// the same document, the same refusals and the same unreadable-reply error as a small one.
TEST_F(HttpClientTest, LargeRepliesAreDecodedOffTheInterfaceThreadWithTheSameOutcome) {
    const QByteArray good = largeReply("}}");
    const QByteArray broken = largeReply(", ");
    transport->on("GET", "/api/v1/large", FakeReply::json(200, good));
    transport->on("GET", "/api/v1/large-broken", FakeReply::json(200, broken));
    // This tail closes the inner object, adds "message" at the top level and closes the root, so
    // the refusal text comes after the whole padding.
    transport->on("GET", "/api/v1/large-refused", FakeReply::json(422, largeReply(R"(}, "message": "no"})")));
    transport->on("GET", "/api/v1/large-export", FakeReply::json(200, broken));

    const std::size_t before = jsonThreadKeptCapacity();
    // If this thread's parser had already grown past the limit, an unchanged capacity below would
    // prove nothing.
    ASSERT_LT(before, std::size_t(kWorkerDecodeBytes));
    const HttpResponse reply = test::waitFor(client->get(QStringLiteral("/api/v1/large")));
    EXPECT_EQ(jsonThreadKeptCapacity(), before);
    ASSERT_TRUE(reply.hasJsonBody());
    EXPECT_EQ(reply.body().field("body").field("id").toString(), QStringLiteral("1"));
    EXPECT_EQ(reply.body().field("body").field("pad").toString().size(), kWorkerDecodeBytes + 1024);
    // Decoding must leave the raw bytes as they arrived, since they stay available next to the
    // parsed body.
    EXPECT_EQ(reply.bytes(), good);

    const auto unreadable = failureOf(client->get(QStringLiteral("/api/v1/large-broken")));
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind(), AppException::Kind::Server);
    const auto refused = failureOf(client->get(QStringLiteral("/api/v1/large-refused")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("no"));
    // This has to come before the response built below, which is decoded on this very thread and
    // may enlarge its parser.
    EXPECT_EQ(jsonThreadKeptCapacity(), before);

    // The error names what a decode here would have said; a Bytes reply is never decoded.
    const HttpResponse here({}, 200, {}, broken);
    ASSERT_FALSE(here.decodeError().isEmpty());
    EXPECT_EQ(unreadable->message(), QStringLiteral("the reply is not valid JSON: ") + here.decodeError());
    RequestOptions bytes;
    bytes.responseType = ResponseType::Bytes;
    bytes.noCache = true;
    const HttpResponse file = test::waitFor(client->get(QStringLiteral("/api/v1/large-export"), {}, bytes));
    // The export holds the same broken text that failed above, so arriving whole and without a
    // decode error shows that no parse was tried.
    EXPECT_EQ(file.bytes(), broken);
    EXPECT_TRUE(file.decodeError().isEmpty());
}

// A request whose owner goes while its large reply is being read fails as cancelled, as when the owner goes
// before the reply comes.
TEST_F(HttpClientTest, ARequestWhoseOwnerGoesWhileALargeReplyIsReadIsCancelled) {
    transport->on("GET", "/api/v1/large", FakeReply::json(200, largeReply("}}")));
    // Every worker is kept busy, so the read waits until the owner is gone.
    QThreadPool* pool = QThreadPool::globalInstance();
    // It starts with no permits, so each job blocks in acquire() until the release below.
    QSemaphore busy;
    const int workers = pool->maxThreadCount();
    for (int i = 0; i < workers; ++i) pool->start([&busy] { busy.acquire(); });

    auto page = std::make_unique<QObject>();
    RequestOptions options;
    options.owner = page.get();
    QCoro::Task<HttpResponse> request = client->get(QStringLiteral("/api/v1/large"), {}, options);
    // The count shows that the request has left, so the owner does not die before sending, which
    // is a different case with its own test.
    ASSERT_TRUE(test::waitUntil([&] { return transport->count("GET", "/api/v1/large") == 1; }, 5000));
    test::runTurns();  // the fake answers on a later turn, and the body waits for a worker
    // The owner must go while the jobs still hold the workers. Releasing them first could let the
    // decode finish, and the request would then succeed.
    page.reset();
    // One permit for each blocked job. Without it the decode would never get a worker and the wait
    // below would not end normally.
    busy.release(workers);
    const auto failure = failureOf(std::move(request));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AppException::Kind::Cancelled);
    // The jobs hold a reference to the local semaphore, so the pool is drained before it goes out
    // of scope.
    pool->waitForDone(5000);
}

TEST_F(HttpClientTest, QueryValuesAreEncodedAndTheClientClosesWithItsValue) {
    // "a+b c&d" becomes "a%2Bb%20c%26d". An unescaped "&" would start a new parameter, and a bare
    // "+" is read as a space by many form decoders.
    const QUrl url = client->resolve(
        QStringLiteral("/api/v1/search"),
        {{QStringLiteral("q"), QStringLiteral("a+b c&d")}, {QStringLiteral("ids"), QStringLiteral("1 2")}});
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral("https://service.test/api/v1/search?q=a%2Bb%20c%26d&ids=1%202"));
    // Inside a path segment "/" would add a level and "?" would start the query, so both are
    // escaped.
    EXPECT_EQ(encodePathSegment(QStringLiteral("a/b?c")), QStringLiteral("a%2Fb%3Fc"));

    // The fixture still shares ownership of the client, so the object outlives the container, but
    // it is closed. A later request then fails as Cancelled instead of reaching the closed
    // transport.
    container.reset();
    EXPECT_TRUE(transport->closed());
    EXPECT_TRUE(client->closed());
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/x")))->kind(), AppException::Kind::Cancelled);
}

// A page's own request: when the page closes before the request leaves (here while the write waits for the
// cross-site token), nothing is sent and the page hears nothing.
TEST_F(HttpClientTest, AnOwnedRequestWhoseOwnerDiesIsNeverSentAndCallsNothingBack) {
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    transport->on("PUT", "/api/v1/teams/activate", FakeReply::json(200, kOk));
    // The token reply is kept back until release(), which holds the write at a known point:
    // started, but not yet sent.
    transport->hold("GET", "/csrf-token");

    auto page = std::make_unique<QObject>();
    bool heard = false;
    // Both callbacks set the flag, so a report of success and one of failure would each be
    // noticed.
    runFor(page.get(), apiWrite(client->ownedBy(page.get()), "PUT", QStringLiteral("/api/v1/teams/activate")),
           [&] { heard = true; }, [&](const AppException&) { heard = true; });
    ASSERT_TRUE(test::waitUntil([&] { return transport->count("GET", "/csrf-token") == 1; }, 5000));
    page.reset();
    transport->release("GET", "/csrf-token");
    // The token arrives and is stored although the page is gone: the fetch is not tied to the
    // owner of the write that started it. Waiting for it also shows that the write had its chance
    // to go on.
    ASSERT_TRUE(test::waitUntil([&] { return store->csrf().has_value(); }, 5000));
    test::runTurns();  // the write would be sent on the turns after the token
    EXPECT_EQ(transport->count("PUT", "/api/v1/teams/activate"), 0);
    EXPECT_FALSE(heard);

    // While the owner lives the same request goes out and the page hears of it; an owner given to a request
    // that is already gone stops it before any interceptor runs.
    QObject open;
    runFor(&open, apiWrite(client->ownedBy(&open), "PUT", QStringLiteral("/api/v1/teams/activate")),
           [&] { heard = true; });
    ASSERT_TRUE(test::waitUntil([&] { return heard; }, 5000));
    // The total since the start of the test is 1, so this is the write of the living owner, and
    // the abandoned one was not sent late.
    EXPECT_EQ(transport->count("PUT", "/api/v1/teams/activate"), 1);

    auto gone = std::make_unique<QObject>();
    RequestOptions options;
    // The owner is set while it lives and destroyed before the call, so the options have to notice
    // its end by themselves; a plain stored address would dangle here.
    options.owner = gone.get();
    gone.reset();
    // Earlier requests are cleared so that an empty list afterwards means this call sent nothing
    // at all.
    transport->clearRequests();
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/x"), {}, options))->kind(),
              AppException::Kind::Cancelled);
    EXPECT_TRUE(transport->requests().isEmpty());
}

}  // namespace
}  // namespace tallowen
