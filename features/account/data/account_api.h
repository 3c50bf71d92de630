#pragma once
// The signed-in user's own account calls: password, name, avatar, language and time zone, the deletion
// request, and the list of time zones.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/account/data/time_zone_option.h"

namespace tallowen {

class HttpClient;

// Stateless: one request per operation through the shared HTTP client, whose reply is unwrapped by the
// envelope (a "done": false reply fails with RequestException). Failures are the client's AppException.
class AccountApi {
public:
    explicit AccountApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // An empty current password (an account without one, as after a Google sign-up) sends the new one
    // in its place.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword) const;
    QCoro::Task<> requestDeletion(QString email, QString name, QString userId) const;
    QCoro::Task<> updateName(QString name) const;
    QCoro::Task<> removeAvatar() const;
    // `extension` is "png" (sent as image/png) or "jpg" (image/jpeg); the bytes must be of that kind.
    QCoro::Task<> uploadAvatar(QByteArray bytes, QString extension) const;
    QCoro::Task<> updateRegion(QString serverLanguage, std::optional<QString> timeZone) const;
    // In the service's order.
    QCoro::Task<QList<TimeZoneOption>> timeZones() const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Over the main HTTP client.
extern const Provider<std::shared_ptr<AccountApi>> accountApiProvider;
TALLOWEN_EXTERN_PROVIDER(accountApiProvider);

}  // namespace tallowen
