/*
 * Keeps the session and token in memory and mirrors them to a SecretStore. Changes set the held
 * values first, then wait for a turn of queue_ and write, so readers see the new value while the
 * keychain still lags. The turn lasts until the coroutine ends, which keeps the several item
 * operations of one call together.
 */
#include "core/storage/session_store.h"

#include "core/storage/secret_store.h"

namespace tallowen {

std::shared_ptr<SessionStore> SessionStore::create(std::shared_ptr<SecretStore> secrets) {
    return std::shared_ptr<SessionStore>(new SessionStore(std::move(secrets)));
}

SessionStore::SessionStore(std::shared_ptr<SecretStore> secrets) : secrets_(std::move(secrets)) {}

QCoro::Task<> SessionStore::load() {
    const auto self = shared_from_this();
    const auto turn = co_await queue_.turn();
    // Checked after the turn is granted: of two overlapping loads, the second waits, finds the
    // work done and reads nothing.
    if (loaded_) co_return;
    const std::optional<QString> id = co_await secrets_->read(QString::fromLatin1(kSessionIdKey));
    const std::optional<QString> name = co_await secrets_->read(QString::fromLatin1(kSessionNameKey));
    const std::optional<QString> csrf = co_await secrets_->read(QString::fromLatin1(kCsrfKey));
    // An id without a name, or the reverse, counts as no session.
    session_ = id && name ? std::optional<Session>(Session{*id, *name}) : std::nullopt;
    csrf_ = csrf;
    // Reached only when all three reads succeeded; after a failure the flag stays false and a
    // later load reads again.
    loaded_ = true;
}

QCoro::Task<> SessionStore::saveSession(QString id, QString name) {
    const auto self = shared_from_this();
    session_ = Session{id, name};
    const auto turn = co_await queue_.turn();
    // Tested after the wait, so a save still queued when keepInMemoryOnly is called skips the
    // keychain too.
    if (memoryOnly_) co_return;
    co_await secrets_->write(QString::fromLatin1(kSessionIdKey), id);
    co_await secrets_->write(QString::fromLatin1(kSessionNameKey), name);
}

QCoro::Task<> SessionStore::saveCsrf(std::optional<QString> token) {
    const auto self = shared_from_this();
    csrf_ = token;
    const auto turn = co_await queue_.turn();
    if (memoryOnly_) co_return;
    if (token) {
        co_await secrets_->write(QString::fromLatin1(kCsrfKey), *token);
    } else {
        co_await secrets_->remove(QString::fromLatin1(kCsrfKey));
    }
}

QCoro::Task<> SessionStore::clear() {
    const auto self = shared_from_this();
    session_.reset();
    csrf_.reset();
    const auto turn = co_await queue_.turn();
    if (memoryOnly_) co_return;
    co_await secrets_->remove(QString::fromLatin1(kSessionIdKey));
    co_await secrets_->remove(QString::fromLatin1(kSessionNameKey));
    co_await secrets_->remove(QString::fromLatin1(kCsrfKey));
}

}  // namespace tallowen
