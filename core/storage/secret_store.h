#pragma once
// Secure key-value storage: the system keychain (the Secret Service on Linux) through QtKeychain.
#include <QCoroTask>
#include <QString>
#include <optional>

namespace tallowen {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The value of an item, or none when there is no such item.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Deletes an item; an item that does not exist is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The items of one service name in the system keychain. Never falls back to plain files: when no keychain
// can be reached, or it is locked, every call fails with an UnknownException that names the operation, the
// item's key and the keychain's reason (never the value).
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const QString& service() const { return service_; }

private:
    QString service_;
};

}  // namespace tallowen
