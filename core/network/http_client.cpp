/*
 * Carries a request through the interceptors and the transport and turns each outcome into a reply
 * or an exception. The verb methods only build an HttpRequest for send, which fills in the address
 * and headers, runs onRequest on the chain and calls exchange for the transfer. A good reply goes
 * through onResponse; a failure from any step goes through onError, and raise throws what no
 * interceptor resolved. Clients made by ownedBy add their owner to the request and pass it to the
 * main client, whose chain and closed state apply.
 */
#include "core/network/http_client.h"

#include "core/network/reply_decoding.h"
#include "core/utils/errors.h"
#include "core/utils/worker_thread.h"

namespace tallowen {

// The default hooks do nothing, so an interceptor overrides only the phases it needs.
QCoro::Task<> Interceptor::onRequest(HttpRequest&) {
    co_return;
}

QCoro::Task<> Interceptor::onResponse(HttpResponse&) {
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> Interceptor::onError(HttpFailure&) {
    co_return std::nullopt;
}

HttpClient::HttpClient(HttpClientConfig config, std::shared_ptr<HttpTransport> transport)
    : config_(std::move(config)), transport_(std::move(transport)) {}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

void HttpClient::close() {
    if (parent_ || closed_) return;
    // Set before the transport closes, so a request still in its interceptors is refused by
    // exchange instead of reaching the transport.
    closed_ = true;
    if (transport_) transport_->close();
}

QUrl HttpClient::resolve(const QString& path, const HttpQuery& query) const {
    QString base = config_.baseUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    QString address = path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
    if (!query.isEmpty()) {
        // The pairs join a query already in the path: "items?a=1" with b=2 ends as
        // "items?a=1&b=2".
        address += (path.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
                   QString::fromLatin1(encodeQuery(query));
    }
    return QUrl(address, QUrl::TolerantMode);
}

// Not a coroutine itself: the path is copied into the request before the task is returned, so the
// caller's string need not outlive the call. The other verbs do the same through withBody.
QCoro::Task<HttpResponse> HttpClient::get(const QString& path, HttpQuery query, RequestOptions options) {
    HttpRequest request;
    request.method = "GET";
    request.path = path;
    request.query = std::move(query);
    request.options = std::move(options);
    return send(std::move(request));
}

namespace {

HttpRequest withBody(QByteArray method, const QString& path, std::optional<QByteArray> body,
                     RequestOptions options, HttpQuery query) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = path;
    request.body = std::move(body);
    request.options = std::move(options);
    request.query = std::move(query);
    return request;
}

}  // namespace

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, std::optional<QByteArray> body,
                                           RequestOptions options, HttpQuery query) {
    return send(withBody("POST", path, std::move(body), std::move(options), std::move(query)));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& path, std::optional<QByteArray> body,
                                          RequestOptions options, HttpQuery query) {
    return send(withBody("PUT", path, std::move(body), std::move(options), std::move(query)));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, std::optional<QByteArray> body,
                                            RequestOptions options, HttpQuery query) {
    return send(withBody("PATCH", path, std::move(body), std::move(options), std::move(query)));
}

QCoro::Task<HttpResponse> HttpClient::del(const QString& path, std::optional<QByteArray> body,
                                          RequestOptions options, HttpQuery query) {
    return send(withBody("DELETE", path, std::move(body), std::move(options), std::move(query)));
}

// Does the transfer between the two interceptor phases. It returns only a reply with an accepted
// status and a usable body; transport errors, cancellation and refused statuses leave as
// HttpFailure. The request is held by reference and must outlive the awaits, which it does in the
// frame of send.
QCoro::Task<HttpResponse> HttpClient::exchange(const HttpRequest& request) {
    const RequestOwner owner = request.options.owner;
    // Ends the exchange as cancelled once the request's owner has gone, or (with `orClosed`) the client closed.
    const auto endIfCancelled = [this, &request, &owner](bool orClosed) {
        if (orClosed && closed_) {
            throw HttpFailure(HttpFailure::Kind::Cancelled, request, std::nullopt,
                              QStringLiteral("the client is closed"));
        }
        if (owner.gone()) {
            throw HttpFailure(HttpFailure::Kind::Cancelled, request, std::nullopt,
                              QStringLiteral("the request's owner went away"));
        }
    };
    // The owner may have gone while the interceptors ran (the token fetch): then nothing is sent.
    endIfCancelled(true);
    TransportReply raw;
    try {
        raw = co_await transport_->send(request, config_.timeouts);
    } catch (const TransportError& e) {
        throw HttpFailure(e.kind, request, std::nullopt, e.message);
    }
    // A closing client cancels what its transport has on the way; an owner that went meanwhile is seen here.
    endIfCancelled(false);
    HttpResponse response;
    // A JSON body above kWorkerDecodeBytes is decoded on a worker thread, so a long parse does not
    // block the caller's thread. Bodies of exactly that size, smaller ones and other response
    // types are handled in place.
    if (request.options.responseType == ResponseType::Json && raw.body.size() > kWorkerDecodeBytes) {
        // The worker owns its share of the status, headers and body; nothing writes to them meanwhile.
        std::function<HttpResponse()> decode = [status = raw.status, headers = raw.headers, bytes = raw.body] {
            return HttpResponse({}, status, headers, bytes);
        };
        // Named, not assigned from the await (docs/architecture.md, "Awaited calls").
        HttpResponse made = co_await onWorkerThread<HttpResponse>(std::move(decode));
        // The client may have closed, or the owner gone, while the body was read: the same as when it happens
        // while the reply is on its way.
        endIfCancelled(true);
        // The worker built the reply with an empty request; the real one is filled in after the
        // await.
        made.request() = request;
        response = std::move(made);
    } else {
        response = HttpResponse(request, raw.status, std::move(raw.headers), std::move(raw.body),
                                request.options.responseType);
    }
    // The upper bound is the request's own: with a lastValidStatus of 399 a 304 passes and a 404
    // fails. The status is checked before the decode error, so an HTML error page is reported by
    // its status and not as broken JSON.
    const bool valid = response.status() >= 200 && response.status() <= request.options.lastValidStatus;
    if (!valid) throw HttpFailure(HttpFailure::Kind::BadResponse, request, std::move(response));
    if (!response.decodeError().isEmpty()) {
        // A successful status with a body that is not JSON: the service's reply cannot be used.
        const QString message = QStringLiteral("the reply is not valid JSON: ") + response.decodeError();
        HttpFailure failure(HttpFailure::Kind::BadResponse, request, std::move(response), message);
        // Attached so that raise can throw a ServerException if the failure is marked as mapped.
        failure.setAttached(std::make_shared<ServerException>(message));
        throw failure;
    }
    co_return response;
}

std::shared_ptr<HttpClient> HttpClient::ownedBy(const QObject* owner) {
    auto owned = std::shared_ptr<HttpClient>(new HttpClient(config_, transport_));
    // An owned client made from another owned client points at the same main client, so a request
    // is handed on only once. The shared pointer also keeps the main client alive.
    owned->parent_ = parent_ ? parent_ : shared_from_this();
    owned->owner_ = owner;
    return owned;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    if (parent_) {
        // An owner named by the request itself wins over the client's.
        if (!request.options.owner) request.options.owner = owner_;
        co_return co_await parent_->send(std::move(request));
    }
    // Keeps the client (and its interceptors) alive while the request runs.
    const auto self = shared_from_this();
    request.method = request.method.toUpper();
    request.url = resolve(request.path, request.query);
    // The user agent replaces any value the request had, while "accept" and "content-type" are
    // only filled in when absent. A request without a body gets no default content type.
    request.setHeader("user-agent", config_.userAgent);
    if (!request.header("accept")) request.setHeader("accept", "application/json");
    if (request.body && !request.header("content-type")) {
        request.setHeader("content-type", request.options.contentType.isEmpty()
                                              ? QByteArray("application/json")
                                              : request.options.contentType);
    }

    // C++ forbids co_await inside a catch handler, so the handlers only record what went wrong and
    // the failure phase runs after them.
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    std::exception_ptr unexpected;
    try {
        // Checked before the chain starts, so interceptors do no work for an owner that is already
        // gone.
        if (request.options.owner.gone()) {
            throw HttpFailure(HttpFailure::Kind::Cancelled, request, std::nullopt,
                              QStringLiteral("the request's owner went away"));
        }
        // The interceptors run one after another, since each may change the request the next one
        // sees. A throw skips the rest and the transfer.
        for (const auto& interceptor : interceptors_) co_await interceptor->onRequest(request);
        response = co_await exchange(request);
    } catch (const HttpFailure& f) {
        failure = f;
    } catch (const CancelledException&) {
        failure = HttpFailure(HttpFailure::Kind::Cancelled, request);
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (unexpected) {
        // Any other exception becomes an Unknown failure that carries the original as an
        // AppException, so onError always gets an HttpFailure.
        failure = HttpFailure(HttpFailure::Kind::Unknown, request, std::nullopt, describeError(unexpected));
        failure->setAttached(AppException::from(unexpected));
    }

    // A response is set only if nothing was thrown above, so failure and unexpected are still
    // empty here. If onResponse throws, the later interceptors are skipped and the failure phase
    // starts.
    if (response) {
        try {
            for (const auto& interceptor : interceptors_) co_await interceptor->onResponse(*response);
            co_return std::move(*response);
        } catch (const HttpFailure& f) {
            failure = f;
        } catch (const CancelledException&) {
            // The reply did arrive, so the failure keeps it for onError to inspect.
            failure = HttpFailure(HttpFailure::Kind::Cancelled, request, response);
        } catch (...) {
            unexpected = std::current_exception();
        }
        if (unexpected) {
            failure = HttpFailure(HttpFailure::Kind::Unknown, request, response, describeError(unexpected));
            failure->setAttached(AppException::from(unexpected));
        }
    }

    // Failure is always set by now. The whole chain runs from the start, so an interceptor may get
    // onError for a request whose onRequest it never saw, for example when an earlier one threw.
    for (const auto& interceptor : interceptors_) {
        std::optional<HttpResponse> resolved;
        std::exception_ptr error;
        try {
            resolved = co_await interceptor->onError(*failure);
        } catch (...) {
            error = std::current_exception();
        }
        // An interceptor that fails hands its error on with the failure.
        if (error) failure->setAttached(AppException::from(error));
        // The first reply given ends the phase; it goes straight to the caller without passing
        // through onResponse.
        if (resolved) co_return std::move(*resolved);
    }
    raise(*failure);
}

void HttpClient::raise(const HttpFailure& failure) const {
    // Only a failure that is both mapped and has an attached exception is thrown as that
    // exception; any other leaves as the HttpFailure itself.
    if (failure.mapped() && failure.attached()) {
        HttpFailure detached = failure;
        // The copy drops its attachment, so the exception does not carry a failure that in turn
        // carries an exception.
        detached.setAttached(nullptr);
        failure.attached()
            ->withTransportFailure(std::make_shared<const HttpFailure>(std::move(detached)))
            ->raise();
    }
    throw failure;
}

}  // namespace tallowen
