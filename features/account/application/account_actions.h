#pragma once
// The account operations of the profile, password, language-and-region and delete-account pages. Each
// change of the user record is followed by a fresh session check (AuthController::refresh), so that every
// screen sees the new values.
#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/state/providers.h"
#include "features/account/data/app_language.h"

namespace tallowen {

// Reaches the scope through the Ref of the provider's build: an operation that resumes after the scope
// went ends with CancelledException. Failures reach the caller as AppException; a refresh that fails after
// a successful change leaves the change made and reports the refresh's failure.
class AccountActions {
public:
    explicit AccountActions(Ref ref) : ref_(std::move(ref)) {}

    // No refresh: the user record does not change.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword) const;
    // Sends the deletion request for the signed-in user, then signs out; a refused request leaves the user
    // signed in.
    QCoro::Task<> deleteAccount() const;
    QCoro::Task<> rename(QString name) const;
    QCoro::Task<> removeAvatar() const;
    // The image file at `path`: more than 200000 bytes fails with RequestException "FILE_TOO_LARGE" and
    // a file that is not an image with "NOT_AN_IMAGE", both before any request. The picture is encoded
    // again as PNG (a ".png" file) or JPEG (anything else) before it is sent; the file is read and the
    // picture encoded on a worker thread.
    QCoro::Task<> setAvatar(QString path) const;
    // A picture already made ready as PNG (the profile photo's crop): sent as "avatar.png", "image/png".
    // More than 200000 bytes fails with RequestException "FILE_TOO_LARGE" before any request.
    QCoro::Task<> setAvatarPng(QByteArray png) const;
    // Switches the interface language at once (the stored choice), then tells the service; when the
    // service refuses, the device goes back to the language it had (unless another choice came meanwhile)
    // and the error reaches the caller.
    QCoro::Task<> setLanguage(AppLanguage language) const;
    // Sends the language in use with the new time zone.
    QCoro::Task<> setTimeZone(QString timeZoneId) const;

private:
    Ref ref_;
};

extern const Provider<std::shared_ptr<AccountActions>> accountActionsProvider;
TALLOWEN_EXTERN_PROVIDER(accountActionsProvider);

}  // namespace tallowen
