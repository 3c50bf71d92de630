#include "features/account/application/account_actions.h"

#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <optional>

#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/account/application/account_providers.h"
#include "features/account/data/account_api.h"
#include "features/account/data/avatar_image.h"
#include "features/auth/application/auth_controller.h"

namespace tallowen {

namespace {

// The operations run as free coroutines over the Ref and the API they took at their start, so nothing of
// the AccountActions object is touched after a request.

QCoro::Task<> refresh(Ref ref) {
    co_await ref.container().notifier(authControllerProvider).refresh();
}

// At most one byte more than an avatar may have: enough to tell that the file is too large without
// reading all of a big one.
QByteArray readPicked(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw UnknownException(QStringLiteral("the picked file could not be read: ") + file.errorString());
    }
    return file.read(kMaxAvatarBytes + 1);
}

// The picked file, read and encoded again on a worker thread: decoding a large picture takes a while, and
// the interface goes on meanwhile. The worker's failure is rethrown here, in the awaiting coroutine.
QCoro::Task<AvatarUpload> preparePicked(QString path) {
    struct Prepared {
        std::optional<AvatarUpload> upload;
        std::exception_ptr error;
    };
    auto promise = std::make_shared<QPromise<Prepared>>();
    QFuture<Prepared> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        Prepared prepared;
        try {
            prepared.upload = prepareAvatar(readPicked(path), path);
        } catch (...) {
            prepared.error = std::current_exception();
        }
        promise->addResult(std::move(prepared));
        promise->finish();
    });
    Prepared prepared = co_await future;
    if (prepared.error) std::rethrow_exception(prepared.error);
    co_return std::move(*prepared.upload);
}

QCoro::Task<> deleteAccountIn(Ref ref, std::shared_ptr<AccountApi> api) {
    const AuthUser user = ref.read(currentUserProvider);
    co_await api->requestDeletion(user->email, user->name, user->id);
    co_await ref.container().notifier(authControllerProvider).logout();
}

QCoro::Task<> renameIn(Ref ref, std::shared_ptr<AccountApi> api, QString name) {
    co_await api->updateName(std::move(name));
    co_await refresh(ref);
}

QCoro::Task<> removeAvatarIn(Ref ref, std::shared_ptr<AccountApi> api) {
    co_await api->removeAvatar();
    co_await refresh(ref);
}

QCoro::Task<> setAvatarIn(Ref ref, std::shared_ptr<AccountApi> api, QString path) {
    const AvatarUpload upload = co_await preparePicked(std::move(path));
    co_await api->uploadAvatar(upload.bytes, upload.extension);
    co_await refresh(ref);
}

QCoro::Task<> setAvatarPngIn(Ref ref, std::shared_ptr<AccountApi> api, QByteArray png) {
    if (png.size() > kMaxAvatarBytes) throw RequestException(std::nullopt, QStringLiteral("FILE_TOO_LARGE"));
    co_await api->uploadAvatar(std::move(png), QStringLiteral("png"));
    co_await refresh(ref);
}

QCoro::Task<> setLanguageIn(Ref ref, std::shared_ptr<AccountApi> api, AppLanguage language) {
    const std::optional<QLocale> before = ref.read(localeProvider);
    const QLocale chosen(language.appCode());
    ref.container().notifier(localeProvider).set(chosen);
    const std::optional<QString> timeZone = ref.read(currentUserProvider)->timezone;
    try {
        co_await api->updateRegion(language.serverCode(), timeZone);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // The service kept the old language: so does this device, unless another choice came meanwhile.
        if (ref.container().read(localeProvider) == std::optional<QLocale>(chosen))
            ref.container().notifier(localeProvider).set(before);
        throw;
    }
    co_await refresh(ref);
}

QCoro::Task<> setTimeZoneIn(Ref ref, std::shared_ptr<AccountApi> api, QString timeZoneId) {
    const QString language = currentLanguage(ref.container()).serverCode();
    co_await api->updateRegion(language, std::optional<QString>(std::move(timeZoneId)));
    co_await refresh(ref);
}

}  // namespace

const Provider<std::shared_ptr<AccountActions>> accountActionsProvider(
    [](Ref ref) { return std::make_shared<AccountActions>(ref); },
    ProviderOptions{false, "accountActionsProvider"});

QCoro::Task<> AccountActions::changePassword(QString currentPassword, QString newPassword) const {
    return ref_.read(accountApiProvider)->changePassword(std::move(currentPassword), std::move(newPassword));
}

QCoro::Task<> AccountActions::deleteAccount() const {
    return deleteAccountIn(ref_, ref_.read(accountApiProvider));
}

QCoro::Task<> AccountActions::rename(QString name) const {
    return renameIn(ref_, ref_.read(accountApiProvider), std::move(name));
}

QCoro::Task<> AccountActions::removeAvatar() const {
    return removeAvatarIn(ref_, ref_.read(accountApiProvider));
}

QCoro::Task<> AccountActions::setAvatar(QString path) const {
    return setAvatarIn(ref_, ref_.read(accountApiProvider), std::move(path));
}

QCoro::Task<> AccountActions::setAvatarPng(QByteArray png) const {
    return setAvatarPngIn(ref_, ref_.read(accountApiProvider), std::move(png));
}

QCoro::Task<> AccountActions::setLanguage(AppLanguage language) const {
    return setLanguageIn(ref_, ref_.read(accountApiProvider), language);
}

QCoro::Task<> AccountActions::setTimeZone(QString timeZoneId) const {
    return setTimeZoneIn(ref_, ref_.read(accountApiProvider), std::move(timeZoneId));
}

}  // namespace tallowen
