#include "l10n/locale_selection.h"

#include <optional>

#include "l10n/catalogue_support.h"

namespace tallowen::l10n {
namespace {

// The interface locale for a language tag ("de", "pt_BR", "de-CH"), or none when the catalogue lacks the
// language. Only the language counts: the catalogue keeps no regional variants.
std::optional<QLocale> supported(const QString& tag) {
    const QString trimmed = tag.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QString code = supportedLanguageCode(QLocale(trimmed));
    if (code.isEmpty()) return std::nullopt;
    return QLocale(code);
}

}  // namespace

QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage,
                      const QStringList& systemLanguages) {
    if (auto locale = supported(storedChoice)) return *locale;
    if (auto locale = supported(accountLanguage)) return *locale;
    for (const QString& language : systemLanguages) {
        if (auto locale = supported(language)) return *locale;
    }
    return QLocale(QLocale::German);
}

QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage) {
    return resolveLocale(storedChoice, accountLanguage, QLocale::system().uiLanguages());
}

}  // namespace tallowen::l10n
