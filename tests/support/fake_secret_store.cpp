/*
 * Serves reads, writes and removals from a map, each as a coroutine that logs its call at once and
 * touches the map only after a turn of the event loop. The log therefore holds failed calls too,
 * in the order they were made.
 */
#include "tests/support/fake_secret_store.h"

#include <QCoroTimer>
#include <chrono>

#include "core/utils/errors.h"

namespace tallowen::test {

namespace {

// Keychain calls finish on a later turn of the event loop, as the real ones do.
QCoro::Task<> later() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

}  // namespace

QCoro::Task<std::optional<QString>> FakeSecretStore::read(QString key) {
    calls.append(QStringLiteral("read ") + key);
    co_await later();
    // The switch is read after the wait, so setting it while a call is under way still fails that
    // call.
    if (locked) throw UnknownException(QStringLiteral("keychain read of \"%1\" failed: locked").arg(key));
    if (!items.contains(key)) co_return std::nullopt;
    co_return items.value(key);
}

QCoro::Task<> FakeSecretStore::write(QString key, QString value) {
    calls.append(QStringLiteral("write ") + key);
    co_await later();
    if (locked) throw UnknownException(QStringLiteral("keychain write of \"%1\" failed: locked").arg(key));
    items.insert(key, value);
}

QCoro::Task<> FakeSecretStore::remove(QString key) {
    calls.append(QStringLiteral("remove ") + key);
    co_await later();
    if (locked) throw UnknownException(QStringLiteral("keychain delete of \"%1\" failed: locked").arg(key));
    items.remove(key);
}

}  // namespace tallowen::test
