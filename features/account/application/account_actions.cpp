#include "features/account/application/account_actions.h"

#include <QFile>

#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/account/application/account_providers.h"
#include "features/account/data/account_api.h"
#include "features/account/data/avatar_image.h"
#include "features/auth/application/auth_controller.h"

namespace tallowen {

namespace {

// The operations run as free coroutines over the root scope and the API they took at their start, so
// nothing of the AccountActions object is touched after a request.

QCoro::Task<> refresh(Container* container) {
    co_await container->notifier(authControllerProvider).refresh();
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

QCoro::Task<> deleteAccountIn(Container* container, std::shared_ptr<AccountApi> api) {
    const AuthUser user = container->read(currentUserProvider);
    co_await api->requestDeletion(user->email, user->name, user->id);
    co_await container->notifier(authControllerProvider).logout();
}

QCoro::Task<> renameIn(Container* container, std::shared_ptr<AccountApi> api, QString name) {
    co_await api->updateName(std::move(name));
    co_await refresh(container);
}

QCoro::Task<> removeAvatarIn(Container* container, std::shared_ptr<AccountApi> api) {
    co_await api->removeAvatar();
    co_await refresh(container);
}

QCoro::Task<> setAvatarIn(Container* container, std::shared_ptr<AccountApi> api, QString path) {
    const AvatarUpload upload = prepareAvatar(readPicked(path), path);
    co_await api->uploadAvatar(upload.bytes, upload.extension);
    co_await refresh(container);
}

QCoro::Task<> setLanguageIn(Container* container, std::shared_ptr<AccountApi> api, AppLanguage language) {
    container->notifier(localeProvider).set(QLocale(language.appCode()));
    const std::optional<QString> timeZone = container->read(currentUserProvider)->timezone;
    co_await api->updateRegion(language.serverCode(), timeZone);
    co_await refresh(container);
}

QCoro::Task<> setTimeZoneIn(Container* container, std::shared_ptr<AccountApi> api, QString timeZoneId) {
    const QString language = currentLanguage(*container).serverCode();
    co_await api->updateRegion(language, std::optional<QString>(std::move(timeZoneId)));
    co_await refresh(container);
}

}  // namespace

const Provider<std::shared_ptr<AccountActions>> accountActionsProvider(
    [](Ref ref) { return std::make_shared<AccountActions>(ref.container()); },
    ProviderOptions{false, "accountActionsProvider"});

QCoro::Task<> AccountActions::changePassword(QString currentPassword, QString newPassword) const {
    return container_->read(accountApiProvider)->changePassword(std::move(currentPassword), std::move(newPassword));
}

QCoro::Task<> AccountActions::deleteAccount() const {
    return deleteAccountIn(container_, container_->read(accountApiProvider));
}

QCoro::Task<> AccountActions::rename(QString name) const {
    return renameIn(container_, container_->read(accountApiProvider), std::move(name));
}

QCoro::Task<> AccountActions::removeAvatar() const {
    return removeAvatarIn(container_, container_->read(accountApiProvider));
}

QCoro::Task<> AccountActions::setAvatar(QString path) const {
    return setAvatarIn(container_, container_->read(accountApiProvider), std::move(path));
}

QCoro::Task<> AccountActions::setLanguage(AppLanguage language) const {
    return setLanguageIn(container_, container_->read(accountApiProvider), language);
}

QCoro::Task<> AccountActions::setTimeZone(QString timeZoneId) const {
    return setTimeZoneIn(container_, container_->read(accountApiProvider), std::move(timeZoneId));
}

}  // namespace tallowen
