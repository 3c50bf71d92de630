/*
 * Fetches release notes and reports dismissals over the shared HTTP client. Both reads take the
 * reply's body map and leave it to Release::fromJson to decide whether it holds a release, so a
 * map without an id comes back as none and not as an error.
 */
#include "features/whats_new/data/whats_new_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/routes.h"

namespace tallowen {

// Kept when unwatched, and built again if dioProvider gives another client.
const Provider<std::shared_ptr<WhatsNewApi>> whatsNewApiProvider(
    [](Ref ref) { return std::make_shared<WhatsNewApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "whatsNewApiProvider"});

QCoro::Task<std::optional<Release>> WhatsNewApi::current() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/whats-new/current"));
    co_return Release::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<std::optional<Release>> WhatsNewApi::byId(QString id) const {
    // The id becomes part of the path, so it goes through Routes::segment first.
    const QString path = QStringLiteral("/api/v1/whats-new/releases/") + Routes::segment(id);
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return Release::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> WhatsNewApi::dismiss(QString id) const {
    JsonObjectWriter body;
    body.set("release_id", id);
    std::optional<QByteArray> bytes = body.toBytes();
    // The bytes are moved into the request; the body is not needed afterwards.
    co_await apiWrite(client_, "POST", QStringLiteral("/api/v1/whats-new/dismiss"), {}, std::move(bytes));
}

}  // namespace tallowen
