#pragma once
// The interceptors of the two HTTP clients, and the function that builds the pair.
//
// Main client, in this order:
//   1. cookies          sends the jar's cookies, stores the cookies that replies set;
//   2. offline cache    marks the service reachable or not, stores read replies, answers reads from the cache
//                       while the service cannot be reached;
//   3. session headers  sends "X-Session-ID" / "X-Session-Name", saves the ones replies carry;
//   4. task writes      tells the application that a task was written;
//   5. cross-site token adds "X-CSRF-Token" to writes under "/api/v1/", fetching it once for all waiting
//                       requests, and renews it once when the service refuses it;
//   6. error mapping    turns every failure into an AppException; a 401 first asks the service whether the
//                       session still holds.
// Bare client: cookies and session headers only. It serves the token fetch and the session check, so that
// neither can recurse into the main client's token, cache or error handling.
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "core/network/http_client.h"

namespace tallowen {

class CookieJar;
class ResponseCache;
class SessionStore;

class CookieInterceptor final : public Interceptor {
public:
    explicit CookieInterceptor(std::shared_ptr<CookieJar> jar) : jar_(std::move(jar)) {}
    QCoro::Task<> onRequest(HttpRequest& request) override;
    QCoro::Task<> onResponse(HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpFailure& failure) override;

private:
    std::shared_ptr<CookieJar> jar_;
};

class OfflineCacheInterceptor final : public Interceptor {
public:
    OfflineCacheInterceptor(std::shared_ptr<ResponseCache> cache, std::function<void()> online,
                            std::function<void()> offline)
        : cache_(std::move(cache)), online_(std::move(online)), offline_(std::move(offline)) {}
    QCoro::Task<> onResponse(HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpFailure& failure) override;

private:
    std::shared_ptr<ResponseCache> cache_;
    std::function<void()> online_;
    std::function<void()> offline_;
};

class SessionHeaderInterceptor final : public Interceptor {
public:
    explicit SessionHeaderInterceptor(std::shared_ptr<SessionStore> store) : store_(std::move(store)) {}
    QCoro::Task<> onRequest(HttpRequest& request) override;
    QCoro::Task<> onResponse(HttpResponse& response) override;

private:
    std::shared_ptr<SessionStore> store_;
};

class TaskWriteInterceptor final : public Interceptor {
public:
    explicit TaskWriteInterceptor(std::function<void()> taskWritten) : taskWritten_(std::move(taskWritten)) {}
    QCoro::Task<> onResponse(HttpResponse& response) override;

    // A write (any method but GET, and not marked read-only) under "/api/v1/" whose path mentions "task".
    static bool isTaskWrite(const HttpRequest& request);

private:
    std::function<void()> taskWritten_;
};

class CsrfInterceptor final : public Interceptor, public std::enable_shared_from_this<CsrfInterceptor> {
public:
    CsrfInterceptor(std::weak_ptr<HttpClient> main, std::shared_ptr<HttpClient> bare,
                    std::shared_ptr<SessionStore> store)
        : main_(std::move(main)), bare_(std::move(bare)), store_(std::move(store)) {}
    QCoro::Task<> onRequest(HttpRequest& request) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpFailure& failure) override;

    // A write (POST, PUT, PATCH, DELETE) under "/api/v1/" without the flag "skipCsrf".
    static bool needsToken(const HttpRequest& request);

    // The token of a fetch: at most one fetch runs, and every caller meanwhile shares its result.
    QCoro::Task<std::optional<QString>> fetchToken();

private:
    struct PendingFetch;
    QCoro::Task<> runFetch(std::shared_ptr<PendingFetch> fetch);
    QCoro::Task<std::optional<QString>> requestToken();

    std::weak_ptr<HttpClient> main_;
    std::shared_ptr<HttpClient> bare_;
    std::shared_ptr<SessionStore> store_;
    std::shared_ptr<PendingFetch> pending_;
};

class ErrorMappingInterceptor final : public Interceptor {
public:
    ErrorMappingInterceptor(std::function<void()> sessionExpired,
                            std::function<QCoro::Task<bool>()> sessionCheck)
        : sessionExpired_(std::move(sessionExpired)), sessionCheck_(std::move(sessionCheck)) {}
    QCoro::Task<std::optional<HttpResponse>> onError(HttpFailure& failure) override;

private:
    std::function<void()> sessionExpired_;
    std::function<QCoro::Task<bool>()> sessionCheck_;
};

// GET "/secure/verify" on `client`: false only when the service answers that the session is not
// authenticated; true when it is, and when the check itself fails.
QCoro::Task<bool> checkSession(std::shared_ptr<HttpClient> client);

// What the main client tells the rest of the application.
struct HttpClientActions {
    std::function<void()> online;          // a reply came from the service
    std::function<void()> offline;         // the service could not be reached
    std::function<void()> taskWritten;     // a task write succeeded
    std::function<void()> sessionExpired;  // a 401 that the session check confirmed
};

struct HttpClients {
    std::shared_ptr<HttpClient> main;
    std::shared_ptr<HttpClient> bare;
};

// Builds the main client and the bare client over one transport.
HttpClients createHttpClients(const HttpClientConfig& config, std::shared_ptr<HttpTransport> transport,
                              std::shared_ptr<CookieJar> jar, std::shared_ptr<SessionStore> store,
                              std::shared_ptr<ResponseCache> cache, HttpClientActions actions);

}  // namespace tallowen
