/*
 * Chooses the title, message and face shown for an error. Each public function first maps what was
 * caught through AppException::from and then hands the result to one helper that switches on its
 * kind. A raw HttpFailure and the AppException it maps to therefore end in the same texts, and the
 * exception_ptr and exception overloads cannot drift apart.
 */
#include "core/network/app_exception_text.h"

#include "core/utils/errors.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

QString titleOf(const AppLocalizations& l10n, const AppException& error) {
    return error.kind() == AppException::Kind::Network ? l10n.errorOfflineTitle() : l10n.errorGenericTitle();
}

QString messageOf(const AppLocalizations& l10n, const AppException& error) {
    switch (error.kind()) {
        case AppException::Kind::Request: {
            // The cast is unchecked and relies on kind Request belonging to RequestException. An
            // empty code equals none of the texts below, so such an error falls through to the
            // server's message.
            const auto& code = static_cast<const RequestException&>(error).code();
            if (code == QLatin1String("DEPENDENCIES_INCOMPLETE")) return l10n.errorDependencies();
            if (code == QLatin1String("PHASE_GUARD"))
                return l10n.errorPhaseGuard(error.message().value_or(QString()));
            if (code == QLatin1String("NO_DONE_STATUS")) return l10n.errorNoDoneStatus();
            if (code == QLatin1String("FILE_TOO_LARGE")) return l10n.errorFileTooLarge();
            if (code == QLatin1String("INVALID_LINK")) return l10n.errorInvalidLink();
            // A code not listed above still shows what the server said; the generic text is only
            // for a refusal without a message.
            return error.message().value_or(l10n.errorGenericBody());
        }
        case AppException::Kind::NotFound:
            return l10n.errorNotFound();
        case AppException::Kind::Forbidden:
            return error.message().value_or(l10n.errorForbidden());
        case AppException::Kind::SessionExpired:
            return l10n.errorSessionExpired();
        case AppException::Kind::Network:
            return l10n.errorOfflineBody();
        case AppException::Kind::Unknown:
        case AppException::Kind::Cancelled:
        case AppException::Kind::Server:
            return l10n.errorGenericBody();
    }
    return l10n.errorGenericBody();
}

// The face also decides whether a retry is offered: Cancelled and Unknown share `failure` with
// Network and Server, so errorIsRetryable is true for them, while an expired session counts as
// refused.
ErrorFace faceOf(const AppException& error) {
    switch (error.kind()) {
        case AppException::Kind::NotFound:
            return ErrorFace::notFound;
        case AppException::Kind::Forbidden:
            return ErrorFace::noAccess;
        case AppException::Kind::Request:
            return static_cast<const RequestException&>(error).code() == QLatin1String("INVALID_INVITATION")
                       ? ErrorFace::invalidInvitation
                       : ErrorFace::refused;
        case AppException::Kind::SessionExpired:
            return ErrorFace::refused;
        case AppException::Kind::Network:
        case AppException::Kind::Server:
        case AppException::Kind::Cancelled:
        case AppException::Kind::Unknown:
            return ErrorFace::failure;
    }
    return ErrorFace::failure;
}

}  // namespace

ErrorFace errorFace(const std::exception_ptr& error) {
    // The temporary shared_ptr lives until the end of this full expression, so the reference stays
    // valid throughout the call.
    return faceOf(*AppException::from(error));
}

ErrorFace errorFace(const std::exception& error) {
    return faceOf(*AppException::from(error));
}

QString errorTitle(const AppLocalizations& l10n, const std::exception_ptr& error) {
    return titleOf(l10n, *AppException::from(error));
}

QString errorTitle(const AppLocalizations& l10n, const std::exception& error) {
    return titleOf(l10n, *AppException::from(error));
}

QString errorMessage(const AppLocalizations& l10n, const std::exception_ptr& error) {
    return messageOf(l10n, *AppException::from(error));
}

QString errorMessage(const AppLocalizations& l10n, const std::exception& error) {
    return messageOf(l10n, *AppException::from(error));
}

}  // namespace tallowen
