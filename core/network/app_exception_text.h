#pragma once
// The localised title and message of any caught error, for screens and notices.
#include <QString>
#include <exception>

namespace tallowen {

class AppLocalizations;

// "You're offline" for a network error, "Something went wrong" for every other kind.
QString errorTitle(const AppLocalizations& l10n, const std::exception_ptr& error);
QString errorTitle(const AppLocalizations& l10n, const std::exception& error);

// What a failure means to the person who meets it: something that is not there, a place they may not
// enter, an invitation that no longer holds, a refusal of what they asked, or a failure that trying
// again can mend (no connection, a fault of the service, an interrupted or unexplained request).
enum class ErrorFace : unsigned char { notFound, noAccess, invalidInvitation, refused, failure };

ErrorFace errorFace(const std::exception_ptr& error);
ErrorFace errorFace(const std::exception& error);
// Whether the same request may succeed when tried again (only a failure).
inline bool errorIsRetryable(ErrorFace face) {
    return face == ErrorFace::failure;
}

// The message of the error's kind: the texts of the known error codes, the server's message where the kind
// shows it, else the kind's generic text.
QString errorMessage(const AppLocalizations& l10n, const std::exception_ptr& error);
QString errorMessage(const AppLocalizations& l10n, const std::exception& error);

}  // namespace tallowen
