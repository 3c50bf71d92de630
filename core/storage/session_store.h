#pragma once
// The session of the service (id and name, sent as headers on every request) and the cross-site request
// token, held in memory for the interceptors to read at once and kept in the keychain across runs.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/storage/serial_queue.h"

namespace tallowen {

class SecretStore;

struct Session {
    QString id;
    QString name;
    friend bool operator==(const Session&, const Session&) = default;
};

class SessionStore : public std::enable_shared_from_this<SessionStore> {
public:
    // The keychain items.
    static constexpr const char* kSessionIdKey = "session_id";
    static constexpr const char* kSessionNameKey = "session_name";
    static constexpr const char* kCsrfKey = "csrf_token";

    static std::shared_ptr<SessionStore> create(std::shared_ptr<SecretStore> secrets);

    const std::optional<Session>& session() const { return session_; }
    const std::optional<QString>& csrf() const { return csrf_; }
    bool loaded() const { return loaded_; }
    // From now on the session lives in memory only: saves and clears no longer touch the keychain. For a
    // run whose keychain could not be read at start (none in the session, or locked): a sign-in still
    // works, and lasts for the run.
    void keepInMemoryOnly() { memoryOnly_ = true; }
    bool inMemoryOnly() const { return memoryOnly_; }

    // Reads the keychain once: the session when both of its items exist, the token when it exists.
    QCoro::Task<> load();
    // The new values are held at once; the keychain writes follow, in call order with every other write of
    // this store. A keychain failure reaches the caller; the held values stay changed.
    QCoro::Task<> saveSession(QString id, QString name);
    // Holds the token (none forgets it and deletes its item).
    QCoro::Task<> saveCsrf(std::optional<QString> token);
    // Holds nothing, and deletes every item.
    QCoro::Task<> clear();

private:
    explicit SessionStore(std::shared_ptr<SecretStore> secrets);

    std::shared_ptr<SecretStore> secrets_;
    SerialQueue queue_;
    std::optional<Session> session_;
    std::optional<QString> csrf_;
    bool loaded_ = false;
    bool memoryOnly_ = false;
};

}  // namespace tallowen
