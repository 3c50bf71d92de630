#pragma once
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

// Form validators: each gives the error text to show, or none when the value is valid.
struct Validators {
    // The trimmed text looks like an e-mail address: name@domain.tld with a top level of 2+ characters.
    static bool isEmail(const QString& text);
    // A null text counts as empty.
    static std::optional<QString> email(const AppLocalizations& l10n, const QString& text);
    static std::optional<QString> required(const AppLocalizations& l10n, const QString& text);
};

}  // namespace tallowen
