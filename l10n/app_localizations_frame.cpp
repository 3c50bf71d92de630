// The hand-written members of the generated catalogue class: construction, lookup by locale, the
// delegate, and how accessors reach the tables.
#include <QCoreApplication>
#include <stdexcept>
#include <utility>

#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

AppLocalizations::AppLocalizations(QString localeName, const l10n::LanguageTable& table)
    : localeName_(std::move(localeName)), table_(table) {}

AppLocalizations::~AppLocalizations() = default;

QString AppLocalizations::text(int key) const {
    const QStringView text = table_.at(key);
    // The tables are static, so the string can point into them without a copy.
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()), text.size());
}

QString AppLocalizations::format(int key, std::span<const l10n::MessageArg> args) const {
    return l10n::buildMessage(table_.at(key), args, localeName_);
}

const AppLocalizations& AppLocalizations::of(const QObject* place) {
    if (const LocalizationScope* scope = LocalizationScope::find(place)) return *scope->catalogue();
    throw std::logic_error("AppLocalizations::of: no LocalizationScope above the given object");
}

const AppLocalizationsDelegate& AppLocalizations::delegate() {
    static const AppLocalizationsDelegate instance;
    return instance;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale) {
    const QString code = l10n::supportedLanguageCode(locale);
    if (code == u"de") return std::make_unique<AppLocalizationsDe>();
    if (code == u"en") return std::make_unique<AppLocalizationsEn>();
    if (code == u"es") return std::make_unique<AppLocalizationsEs>();
    if (code == u"pt") return std::make_unique<AppLocalizationsPt>();
    if (code == u"sq") return std::make_unique<AppLocalizationsSq>();
    throw l10n::UnsupportedLocaleError(locale);
}

QList<QLocale> AppLocalizationsDelegate::supportedLocales() {
    return {QLocale(QLocale::German), QLocale(QLocale::English), QLocale(QLocale::Spanish),
            QLocale(QLocale::Portuguese), QLocale(QLocale::Albanian)};
}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const {
    return !l10n::supportedLanguageCode(locale).isEmpty();
}

std::shared_ptr<const AppLocalizations> AppLocalizationsDelegate::load(const QLocale& locale) const {
    return lookupAppLocalizations(locale);
}

}  // namespace tallowen
