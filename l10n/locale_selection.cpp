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

// Whether a system language is the "C" or "POSIX" locale ("C", "C.UTF-8", "POSIX"), which Linux sets for
// untranslated programs and minimal sessions: no language was chosen there, and programs speak English.
bool isPosixDefault(const QString& tag) {
    QStringView name = QStringView(tag).trimmed();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'.' || name[i] == u'@') {
            name = name.left(i);
            break;
        }
    }
    return name == u"C" || name == u"POSIX";
}

}  // namespace

QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage,
                      const QStringList& systemLanguages) {
    if (auto locale = supported(storedChoice)) return *locale;
    if (auto locale = supported(accountLanguage)) return *locale;
    for (const QString& language : systemLanguages) {
        if (isPosixDefault(language)) return QLocale(QLocale::English);
        if (auto locale = supported(language)) return *locale;
    }
    return QLocale(QLocale::German);
}

QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage) {
    return resolveLocale(storedChoice, accountLanguage, QLocale::system().uiLanguages());
}

}  // namespace tallowen::l10n
