/*
 * Maps the interface languages to their application code, service code and own name through one
 * table indexed by the enum value; the lookups by code walk values() and compare with the same
 * table.
 */
#include "features/account/data/app_language.h"

namespace tallowen {

namespace {

struct LanguageCodes {
    const char* app;
    const char* server;
    const char16_t* name;
};

constexpr LanguageCodes kCodes[] = {
    {"en", "en", u"English"},
    {"de", "de", u"Deutsch"},
    {"es", "es", u"Espa\u00f1ol"},
    {"pt", "pt", u"Portugu\u00eas (Brasil)"},
    {"sq", "alb", u"Shqip"},
};

const LanguageCodes& codesOf(AppLanguage language) {
    // There is no range check: the rows must stay in enum order, one for each member, or a
    // language takes another's codes.
    return kCodes[language.member()];
}

}  // namespace

QList<AppLanguage> AppLanguage::values() {
    return {english, german, spanish, portuguese, albanian};
}

QString AppLanguage::appCode() const {
    return QString::fromLatin1(codesOf(*this).app);
}

QString AppLanguage::serverCode() const {
    return QString::fromLatin1(codesOf(*this).server);
}

QString AppLanguage::displayName() const {
    return QString::fromUtf16(codesOf(*this).name);
}

std::optional<AppLanguage> AppLanguage::fromApp(QStringView code) {
    for (AppLanguage language : values()) {
        if (code == QLatin1String(codesOf(language).app)) return language;
    }
    return std::nullopt;
}

// The match is exact, case included: "alb" gives albanian, whose application code is "sq", but
// "sq" gives none here.
std::optional<AppLanguage> AppLanguage::fromServer(QStringView code) {
    for (AppLanguage language : values()) {
        if (code == QLatin1String(codesOf(language).server)) return language;
    }
    return std::nullopt;
}

}  // namespace tallowen
