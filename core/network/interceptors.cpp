/*
 * Holds the steps that requests, replies and failures pass through, and builds the two HTTP
 * clients from them. The bare client has only cookies and session headers; the token fetch and the
 * session check run on it, so they do not re-enter the steps that started them. The main client
 * adds the offline cache, the task write signal, the cross-site token and the error mapping. An
 * error step can give a reply in the failure's place, or give none and leave the failure, possibly
 * rewritten. The token step shares one running fetch among its callers.
 */
#include "core/network/interceptors.h"

#include <coroutine>
#include <vector>

#include "core/network/api_envelope.h"
#include "core/network/cookie_jar.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

bool isApiPath(const HttpRequest& request) {
    // Matches anywhere in the path, so "/x/api/v1/tasks" counts too, but a match inside the query
    // does not.
    return request.pathOnly().contains(QLatin1String("/api/v1/"));
}

void callIfSet(const std::function<void()>& action) {
    // Calling an empty std::function throws, so this check is what makes the callbacks optional.
    if (action) action();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Cookies

QCoro::Task<> CookieInterceptor::onRequest(HttpRequest& request) {
    const QByteArray header = jar_->cookieHeader(request.url);
    if (!header.isEmpty()) request.setHeader("cookie", header);
    co_return;
}

QCoro::Task<> CookieInterceptor::onResponse(HttpResponse& response) {
    jar_->storeFromReply(response.request().url, response.headers());
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> CookieInterceptor::onError(HttpFailure& failure) {
    // A refused status arrives as a failure, and its reply can set cookies just as a successful
    // one can.
    if (failure.response()) jar_->storeFromReply(failure.request().url, failure.response()->headers());
    co_return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Offline cache

QCoro::Task<> OfflineCacheInterceptor::onResponse(HttpResponse& response) {
    callIfSet(online_);
    const bool refused = ApiEnvelope::isRefusal(response.body());
    // The request's lastValidStatus can let a status above 299 through as a reply, so the range is
    // tested again here.
    const bool success = response.status() >= 200 && response.status() <= 299;
    // A success status can still carry a refusal in its body, and storing that would serve it
    // later as data. A reply from the cache is not written back as if it were new.
    if (success && !refused && !response.fromCache() && ResponseCache::isCacheable(response.request())) {
        cache_->store(response);
    }
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> OfflineCacheInterceptor::onError(HttpFailure& failure) {
    if (failure.isConnectionProblem()) {
        // Reported even when a cached copy then answers the request.
        callIfSet(offline_);
        if (ResponseCache::isCacheable(failure.request())) {
            std::optional<HttpResponse> cached = co_await cache_->read(failure.request());
            if (cached) co_return cached;
        }
    } else if (failure.response()) {
        // A failure with a reply attached shows that the service was reached. One without, such as
        // a cancelled request, reports neither state.
        callIfSet(online_);
    }
    co_return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Session headers

QCoro::Task<> SessionHeaderInterceptor::onRequest(HttpRequest& request) {
    if (const auto& session = store_->session()) {
        request.setHeader("X-Session-ID", session->id.toUtf8());
        request.setHeader("X-Session-Name", session->name.toUtf8());
    }
    co_return;
}

QCoro::Task<> SessionHeaderInterceptor::onResponse(HttpResponse& response) {
    const auto id = response.header("x-session-id");
    const auto name = response.header("x-session-name");
    if (id && name) {
        // Launched rather than awaited, so the reply does not wait for the save.
        launch(log_area::storage, store_->saveSession(QString::fromUtf8(*id), QString::fromUtf8(*name)),
               QStringLiteral("session save failed"));
    }
    co_return;
}

// ---------------------------------------------------------------------------------------------------
// Task writes

bool TaskWriteInterceptor::isTaskWrite(const HttpRequest& request) {
    const QString path = request.pathOnly();
    // Any method but GET counts, and "task" may stand anywhere in the path: a POST to
    // "/api/v1/subtasks/5" is a task write.
    return !request.options.readOnly && request.method.toUpper() != "GET" &&
           path.startsWith(QLatin1String("/api/v1/")) && path.contains(QLatin1String("task"));
}

QCoro::Task<> TaskWriteInterceptor::onResponse(HttpResponse& response) {
    if (!response.fromCache() && isTaskWrite(response.request())) callIfSet(taskWritten_);
    co_return;
}

// ---------------------------------------------------------------------------------------------------
// Cross-site token

struct CsrfInterceptor::PendingFetch {
    bool done = false;
    // Still none after the fetch is done when no token could be had; that is not an error.
    std::optional<QString> token;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;
};

namespace {

// Suspends a coroutine until the shared fetch is done. The pointers lead into a PendingFetch,
// which the waiting coroutine must keep alive through its own shared pointer. No lock guards the
// list, so the fetch and its waiters must run on one thread.
struct FetchDone {
    bool* done;
    std::vector<std::coroutine_handle<>>* waiting;
    // Once the fetch is done the list is not walked again, so a late caller must go straight on
    // instead of joining it.
    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> handle) { waiting->push_back(handle); }
    void await_resume() const noexcept {}
};

}  // namespace

bool CsrfInterceptor::needsToken(const HttpRequest& request) {
    const QByteArray method = request.method.toUpper();
    const bool write = method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
    return write && isApiPath(request) && !request.options.skipCsrf;
}

// A failed request, a body of another shape and an empty token all give none. Other errors, for
// example from saving the token, go up to runFetch().
QCoro::Task<std::optional<QString>> CsrfInterceptor::requestToken() {
    HttpResponse reply;
    try {
        reply = co_await bare_->get(QStringLiteral("/csrf-token"));
    } catch (const HttpFailure&) {
        co_return std::nullopt;
    }
    // A view into `reply`, which is why the reply is declared outside the try block.
    const JsonValue body = reply.body();
    if (!body.isObject()) co_return std::nullopt;
    JsonValue token = body.field("token");
    // The second name is tried only when the first is null or absent; an empty "token" gives none
    // even if "csrfToken" has a value.
    if (token.isNullOrAbsent()) token = body.field("csrfToken");
    if (!token.isString() || token.toStringView().empty()) co_return std::nullopt;
    const QString value = token.toString();
    co_await store_->saveCsrf(value);
    co_return value;
}

QCoro::Task<> CsrfInterceptor::runFetch(std::shared_ptr<PendingFetch> fetch) {
    // Keeps the interceptor alive until the fetch ends, since the fetch was launched and no caller
    // holds it.
    const auto self = shared_from_this();
    try {
        fetch->token = co_await requestToken();
    } catch (...) {
        fetch->error = std::current_exception();
    }
    // The result is in place and pending_ is cleared before any waiter runs, because resume() runs
    // the waiter inside the loop below. A waiter that needs another token then starts a new fetch
    // instead of joining this finished one.
    fetch->done = true;
    if (pending_ == fetch) pending_.reset();
    const auto waiting = std::exchange(fetch->waiting, {});
    for (auto handle : waiting) handle.resume();
}

// Callers that come while a fetch runs share it: three writes started together without a token
// cause one request, and all three get its result.
QCoro::Task<std::optional<QString>> CsrfInterceptor::fetchToken() {
    std::shared_ptr<PendingFetch> fetch = pending_;
    if (!fetch) {
        // Stored before the launch, because the fetch may finish within launch() and clear
        // pending_ itself. Storing it afterwards would leave a finished fetch for later callers.
        fetch = pending_ = std::make_shared<PendingFetch>();
        // Runs on by itself and never fails: its result, or its error, is in `fetch`.
        launch(log_area::net, runFetch(fetch));
    }
    co_await FetchDone{&fetch->done, &fetch->waiting};
    if (fetch->error) std::rethrow_exception(fetch->error);
    // A copy: QCoro moves from an lvalue given to co_return, and every waiter reads the same token.
    std::optional<QString> token = fetch->token;
    co_return token;
}

QCoro::Task<> CsrfInterceptor::onRequest(HttpRequest& request) {
    if (!needsToken(request)) co_return;
    std::optional<QString> token = store_->csrf();
    if (!token) token = co_await fetchToken();
    // If no token could be had, the request goes on without one.
    if (token) request.setHeader("X-CSRF-Token", token->toUtf8());
}

// Handles a write refused over its token: drops the stored token, fetches a new one and sends the
// request once more through the main client. The retry's reply replaces the failure; if the retry
// fails, its error does.
QCoro::Task<std::optional<HttpResponse>> CsrfInterceptor::onError(HttpFailure& failure) {
    // A status of 403 implies an attached reply, so the access to response() below is valid. The
    // csrfRetried flag ends the chain after one retry.
    if (failure.status() != 403 || failure.request().options.csrfRetried || !needsToken(failure.request())) {
        co_return std::nullopt;
    }
    const std::optional<QString> message = AppException::serverMessage(failure.response()->body());
    if (!message || !message->toLower().contains(QLatin1String("csrf"))) co_return std::nullopt;
    // The main client owns this interceptor, so the pointer back to it is weak; a shared one would
    // keep both alive for good.
    const auto main = main_.lock();
    if (!main) co_return std::nullopt;

    // Cleared first, so that writes starting meanwhile ask for a new token instead of sending the
    // refused one.
    co_await store_->saveCsrf(std::nullopt);
    const std::optional<QString> token = co_await fetchToken();
    if (!token) co_return std::nullopt;

    HttpRequest retry = failure.request();
    retry.setHeader("X-CSRF-Token", token->toUtf8());
    retry.options.csrfRetried = true;
    std::shared_ptr<const AppException> retryError;
    try {
        co_return co_await main->send(retry);
    } catch (const AppException& e) {
        // Cloned because the caught exception ends with this handler.
        retryError = e.clone();
    }
    // The retry's failure goes on in place of the first one, already mapped by the retry's own road.
    if (const auto transport = retryError->sharedTransportFailure()) {
        failure = *transport;
        failure.setAttached(retryError->withTransportFailure(nullptr));
        // Keeps the error mapping from running on it again, which could repeat the session check.
        failure.setMapped(true);
    }
    co_return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Error mapping

QCoro::Task<std::optional<HttpResponse>> ErrorMappingInterceptor::onError(HttpFailure& failure) {
    if (failure.mapped()) co_return std::nullopt;
    std::shared_ptr<const AppException> error = AppException::from(failure);
    // With silent401 the error stays SessionExpired, but neither the check nor the callback runs.
    if (error->kind() == AppException::Kind::SessionExpired && !failure.request().options.silent401) {
        // Without a session check the session counts as valid, so a 401 then never ends it.
        bool valid = true;
        if (sessionCheck_) valid = co_await sessionCheck_();
        if (valid) {
            // The session still holds, so the refusal concerns this request alone and is passed on
            // as forbidden, with the same message.
            error = std::make_shared<ForbiddenException>(error->message());
        } else {
            callIfSet(sessionExpired_);
        }
    }
    failure.setAttached(error->withTransportFailure(nullptr));
    failure.setMapped(true);
    co_return std::nullopt;
}

QCoro::Task<bool> checkSession(std::shared_ptr<HttpClient> client) {
    try {
        const HttpResponse reply = co_await client->get(QStringLiteral("/secure/verify"));
        const JsonValue body = reply.body();
        const JsonValue authenticated = body.isObject() ? body.field("authenticated") : JsonValue();
        // Only a JSON true counts: a missing field or the string "true" means the session has
        // ended.
        co_return authenticated.isBool() && authenticated.toBool();
    } catch (...) {
        // A check that cannot be made counts as a valid session.
        co_return true;
    }
}

// ---------------------------------------------------------------------------------------------------

namespace {

// Takes the weak pointer by value, so it lives in the coroutine's frame and does not depend on the
// lambda that made the call. A client that is gone counts as a valid session.
QCoro::Task<bool> checkSessionWith(std::weak_ptr<HttpClient> weak) {
    const auto client = weak.lock();
    if (!client) co_return true;
    co_return co_await checkSession(client);
}

}  // namespace

HttpClients createHttpClients(const HttpClientConfig& config, std::shared_ptr<HttpTransport> transport,
                              std::shared_ptr<CookieJar> jar, std::shared_ptr<SessionStore> store,
                              std::shared_ptr<ResponseCache> cache, HttpClientActions actions) {
    HttpClients clients;
    // One instance serves both clients, so a cookie received by either is sent by both.
    auto cookies = std::make_shared<CookieInterceptor>(std::move(jar));

    clients.bare = std::make_shared<HttpClient>(config, transport);
    clients.bare->addInterceptor(cookies);
    clients.bare->addInterceptor(std::make_shared<SessionHeaderInterceptor>(store));

    clients.main = std::make_shared<HttpClient>(config, transport);
    clients.main->addInterceptor(cookies);
    clients.main->addInterceptor(
        std::make_shared<OfflineCacheInterceptor>(std::move(cache), actions.online, actions.offline));
    clients.main->addInterceptor(std::make_shared<SessionHeaderInterceptor>(store));
    clients.main->addInterceptor(std::make_shared<TaskWriteInterceptor>(actions.taskWritten));
    clients.main->addInterceptor(std::make_shared<CsrfInterceptor>(clients.main, clients.bare, store));
    // Held weakly, so the session check does not itself keep the bare client alive.
    std::weak_ptr<HttpClient> bare = clients.bare;
    clients.main->addInterceptor(std::make_shared<ErrorMappingInterceptor>(
        actions.sessionExpired, [bare] { return checkSessionWith(bare); }));
    return clients;
}

}  // namespace tallowen
