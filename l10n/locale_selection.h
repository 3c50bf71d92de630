#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tallowen::l10n {

// The locale the interface starts in, in this order:
//  1. the stored choice (the preference "locale", a language code such as "de"), when it names one of the
//     catalogue's languages;
//  2. the language of the signed-in account, already mapped to an interface language code ("alb" from the
//     service is "sq" here), when it names one of them;
//  3. the first of the system's preferred languages (QLocale::uiLanguages order) that the catalogue has; the
//     "C" and "POSIX" locales ("C.UTF-8" too) mean English, as they do for every program on Linux;
//  4. German, the first supported locale.
// Empty texts mean "none". The result always has one of the five languages.
QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage,
                      const QStringList& systemLanguages);

// The same, with the system's languages from QLocale::system().
QLocale resolveLocale(const QString& storedChoice, const QString& accountLanguage);

}  // namespace tallowen::l10n
