#pragma once
// The localised title and message of any caught error, for screens and notices.
#include <QString>
#include <exception>

namespace tallowen {

class AppLocalizations;

// "You're offline" for a network error, "Something went wrong" for every other kind.
QString errorTitle(const AppLocalizations& l10n, const std::exception_ptr& error);
QString errorTitle(const AppLocalizations& l10n, const std::exception& error);

// The message of the error's kind: the texts of the known error codes, the server's message where the kind
// shows it, else the kind's generic text.
QString errorMessage(const AppLocalizations& l10n, const std::exception_ptr& error);
QString errorMessage(const AppLocalizations& l10n, const std::exception& error);

}  // namespace tallowen
