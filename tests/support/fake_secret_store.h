#pragma once
// A keychain in memory, with a switch that makes every call fail as a locked keychain does.
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/storage/secret_store.h"

namespace tallowen::test {

class FakeSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Items as stored.
    QMap<QString, QString> items;
    // Every call fails with an UnknownException while set.
    bool locked = false;
    // The calls in order: "read session_id", "write csrf_token", "remove csrf_token".
    QStringList calls;
};

}  // namespace tallowen::test
