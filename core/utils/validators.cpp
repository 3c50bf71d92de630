/*
 * Checks form text after trimming it, and email tests for emptiness before the pattern so that a
 * blank field gets its own message.
 */
#include "core/utils/validators.h"

#include <QRegularExpression>

#include "l10n/gen/app_localizations.h"

namespace tallowen {

bool Validators::isEmail(const QString& text) {
    // Unicode white space counts as white space, as it does for the service's own check.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]{2,}$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text.trimmed()).hasMatch();
}

std::optional<QString> Validators::email(const AppLocalizations& l10n, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return l10n.pleaseEnterEmail();
    if (!isEmail(trimmed)) return l10n.invalidEmail();
    return std::nullopt;
}

std::optional<QString> Validators::required(const AppLocalizations& l10n, const QString& text) {
    if (!text.trimmed().isEmpty()) return std::nullopt;
    return l10n.ifmRequired();
}

}  // namespace tallowen
