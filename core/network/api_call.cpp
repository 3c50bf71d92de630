/*
 * Packs the parts of one call into an HttpRequest and waits for the shared client to answer;
 * apiWrite makes the same call and then runs the reply through the envelope. Arguments come in by
 * value and are moved on, so nothing refers to the caller's variables while the call is suspended.
 */
#include "core/network/api_call.h"

#include "core/network/api_envelope.h"
#include "core/network/http_client.h"

namespace tallowen {

QCoro::Task<HttpResponse> apiCall(std::shared_ptr<HttpClient> client, QByteArray method, QString path,
                                  HttpQuery query, std::optional<QByteArray> body, RequestOptions options) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    request.options = std::move(options);
    co_return co_await client->send(std::move(request));
}

QCoro::Task<> apiWrite(std::shared_ptr<HttpClient> client, QByteArray method, QString path, HttpQuery query,
                       std::optional<QByteArray> body, RequestOptions options) {
    const HttpResponse reply = co_await apiCall(std::move(client), std::move(method), std::move(path),
                                                std::move(query), std::move(body), std::move(options));
    // Called only for its throw. The payload is dropped, as it could not be used once `reply` is
    // gone.
    ApiEnvelope::body(reply);
}

}  // namespace tallowen
