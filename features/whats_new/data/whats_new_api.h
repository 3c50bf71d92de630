#pragma once
// The service's release notes: the current release the user has not dismissed, one release by id, and the
// dismissal.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/whats_new/data/release.h"

namespace tallowen {

class HttpClient;

class WhatsNewApi {
public:
    explicit WhatsNewApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/whats-new/current: the release in the reply's body map, or none.
    QCoro::Task<std::optional<Release>> current() const;
    // GET /api/v1/whats-new/releases/<id>: the same. An id that may not stand as a path segment fails.
    QCoro::Task<std::optional<Release>> byId(QString id) const;
    // POST /api/v1/whats-new/dismiss {"release_id": id}; a refused reply fails.
    QCoro::Task<> dismiss(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<WhatsNewApi>> whatsNewApiProvider;
TALLOWEN_EXTERN_PROVIDER(whatsNewApiProvider);

}  // namespace tallowen
