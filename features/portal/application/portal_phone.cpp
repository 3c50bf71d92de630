#include "features/portal/application/portal_phone.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

namespace tallowen {

namespace {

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
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ": no region, so the calling code must come from the number itself.
    if (util->Parse(internationalForm(trimmed).toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    return util->IsValidNumber(number);
}

}  // namespace tallowen
