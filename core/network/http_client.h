#pragma once
// The HTTP client: every REST request of the application takes this road.
//
//   auto client = ref.watch(dioProvider);
//   HttpResponse reply = co_await client->get(QStringLiteral("/api/v1/projects"), {{"index", "1"}});
//   JsonValue projects = ApiEnvelope::bodyMap(reply);
//
// A request runs through the client's interceptors in list order in each phase: the request phase, then
// either the reply phase (a status from 200 to `lastValidStatus`) or the failure phase. An interceptor may
// resolve a failure with a reply, which ends the failure phase. The main client (interceptors.h) throws an
// AppException with the transport failure attached; a client without the error mapping throws HttpFailure.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "core/network/http_transport.h"
#include "core/utils/build_settings.h"
#include "core/network/http_types.h"

namespace tallowen {

struct HttpClientConfig {
    // The service's base address, fixed at build time.
    QUrl baseUrl = QUrl(build_settings::serviceBaseUrl());
    TransportTimeouts timeouts;
    QByteArray userAgent = "tallowen-mobile-app";

    friend bool operator==(const HttpClientConfig&, const HttpClientConfig&) = default;
};

class Interceptor {
public:
    virtual ~Interceptor() = default;
    // May change the request. A throw fails the request (the failure phase runs).
    virtual QCoro::Task<> onRequest(HttpRequest& request);
    // May change the reply.
    virtual QCoro::Task<> onResponse(HttpResponse& response);
    // Gives a reply to resolve the failure (the remaining interceptors are skipped), or none to pass the
    // failure on; may replace or annotate `failure`.
    virtual QCoro::Task<std::optional<HttpResponse>> onError(HttpFailure& failure);
};

class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    HttpClient(HttpClientConfig config, std::shared_ptr<HttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Interceptors run in the order they were added. Set up the chain before the first request.
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);

    QCoro::Task<HttpResponse> send(HttpRequest request);

    // A client for the requests of `owner` (a page, a dialog): the same chain, the same transport, and
    // every request it sends belongs to `owner` (RequestOwner) unless the request names its own. API
    // classes built over it send only while the owner lives:
    //   const auto api = std::make_shared<TeamsApi>(container.read(dioProvider)->ownedBy(this));
    std::shared_ptr<HttpClient> ownedBy(const QObject* owner);

    QCoro::Task<HttpResponse> get(const QString& path, HttpQuery query = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(const QString& path, std::optional<QByteArray> body = std::nullopt,
                                   RequestOptions options = {}, HttpQuery query = {});
    QCoro::Task<HttpResponse> put(const QString& path, std::optional<QByteArray> body = std::nullopt,
                                  RequestOptions options = {}, HttpQuery query = {});
    QCoro::Task<HttpResponse> patch(const QString& path, std::optional<QByteArray> body = std::nullopt,
                                    RequestOptions options = {}, HttpQuery query = {});
    QCoro::Task<HttpResponse> del(const QString& path, std::optional<QByteArray> body = std::nullopt,
                                  RequestOptions options = {}, HttpQuery query = {});

    // The full address of a path and query: the base address, the path, and the query pairs after any query
    // the path already carries, every key and value percent-encoded.
    QUrl resolve(const QString& path, const HttpQuery& query) const;

    // Aborts the requests in flight (they fail as cancelled) and refuses new ones. An owned client's own
    // close does nothing: the client it was made from closes.
    void close();
    bool closed() const { return parent_ ? parent_->closed() : closed_; }

    const HttpClientConfig& config() const { return config_; }

private:
    QCoro::Task<HttpResponse> exchange(const HttpRequest& request);
    [[noreturn]] void raise(const HttpFailure& failure) const;

    HttpClientConfig config_;
    std::shared_ptr<HttpTransport> transport_;
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
    // An owned client sends through the client it was made from.
    std::shared_ptr<HttpClient> parent_;
    RequestOwner owner_;
    bool closed_ = false;
};

}  // namespace tallowen
