// The numbering rules of libphonenumber, in a module of their own that the phone check opens when it first
// runs: the library and what it needs (protobuf, abseil) are then not loaded at every start of the program.
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <string>

// 1 when `international` ("+" and the digits, UTF-8) follows the numbering rules of its calling code's
// country, else 0.
extern "C" __attribute__((visibility("default"))) int tallowen_valid_phone_number(const char* international) {
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ": no region, so the calling code must come from the number itself.
    if (util->Parse(std::string(international), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR) return 0;
    return util->IsValidNumber(number) ? 1 : 0;
}
