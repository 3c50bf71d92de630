/*
 * Turns account operations into JSON requests over one shared HTTP client. The calls that write
 * build their request at once and hand back the task of apiWrite, while timeZones awaits its reply
 * itself and converts the list entry by entry. The provider watches dioProvider, so a new client
 * there yields a new AccountApi.
 */
#include "features/account/data/account_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<AccountApi>> accountApiProvider(
    [](Ref ref) { return std::make_shared<AccountApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "accountApiProvider"});

QCoro::Task<> AccountApi::changePassword(QString currentPassword, QString newPassword) const {
    JsonObjectWriter body;
    body.set("password", currentPassword.isEmpty() ? newPassword : currentPassword);
    body.set("new_password", newPassword);
    // The new password fills both fields, so a second typed entry has to be compared before this
    // call; a mismatch cannot show up here.
    body.set("confirm_password", newPassword);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/change-password"), HttpQuery(), body.toBytes());
}

QCoro::Task<> AccountApi::requestDeletion(QString email, QString name, QString userId) const {
    JsonObjectWriter body;
    body.set("userId", userId);
    body.set("userEmail", email);
    body.set("userName", name);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/account/deletion-request"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> AccountApi::updateName(QString name) const {
    JsonObjectWriter body;
    // A name of blanks alone goes out as an empty text.
    body.set("name", name.trimmed());
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/settings/profile"), HttpQuery(), body.toBytes());
}

QCoro::Task<> AccountApi::removeAvatar() const {
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/attachments/avatar"));
}

QCoro::Task<> AccountApi::uploadAvatar(QByteArray bytes, QString extension) const {
    const QString mime = extension == u"png" ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    JsonObjectWriter body;
    body.set("file", QStringLiteral("data:") + mime + QStringLiteral(";base64,") +
                         QString::fromLatin1(bytes.toBase64()));
    body.set("file_name", QStringLiteral("avatar.") + extension);
    // Counts the raw bytes, not the longer base64 text: 200000 bytes become 266668 characters in
    // "file" but are reported here as 200000.
    body.set("size", qint64(bytes.size()));
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/attachments/avatar"), HttpQuery(),
                    body.toBytes());
}

QCoro::Task<> AccountApi::updateRegion(QString serverLanguage, std::optional<QString> timeZone) const {
    JsonObjectWriter body;
    body.setOptional("timezone", timeZone);
    body.set("language", serverLanguage);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/timezones"), HttpQuery(), body.toBytes());
}

QCoro::Task<QList<TimeZoneOption>> AccountApi::timeZones() const {
    // The coroutine's own reference keeps the client alive across the await, even if this
    // AccountApi is destroyed meanwhile.
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->get(QStringLiteral("/api/v1/timezones"));
    QList<TimeZoneOption> out;
    for (const JsonValue& entry : ApiEnvelope::bodyList(reply))
        out.push_back(TimeZoneOption::fromJson(entry));
    co_return out;
}

}  // namespace tallowen
