#include "features/portal/application/portal_phone.h"

#include <QCoreApplication>
#include <QDir>

#include "core/utils/deferred_library.h"

namespace tallowen {

namespace {

// The module of the numbering rules (portal_phone_rules.cpp), beside the program.
struct PhoneRules {
    int (*valid)(const char* international);
};

bool fillRules(void* handle, PhoneRules& t, QString& error) {
    return deferredSymbol(handle, "tallowen_valid_phone_number", t.valid, error);
}

DeferredLibrary<PhoneRules>& rulesLibrary() {
    static auto* library = new DeferredLibrary<PhoneRules>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TALLOWEN_PHONE_RULES_MODULE)),
        "the phone number check", &fillRules);
    return *library;
}

// The number in the international form the parser reads without a region: "+" and the digits.
QString internationalForm(const QString& trimmed) {
    if (trimmed.startsWith(u'+')) return trimmed;
    if (trimmed.startsWith(QLatin1String("00"))) return u'+' + trimmed.mid(2);
    if (trimmed.startsWith(QLatin1String("011"))) return u'+' + trimmed.mid(3);
    return u'+' + trimmed;
}

}  // namespace

bool isValidPhoneNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    // Without the rules (the reason is logged once) the number is left unchecked rather than every number
    // refused.
    const PhoneRules* rules = rulesLibrary().get();
    if (!rules) return true;
    return rules->valid(internationalForm(trimmed).toUtf8().constData()) != 0;
}

void setPhoneRulesFileName(const QString& fileName) { rulesLibrary().setFileName(fileName); }

}  // namespace tallowen
