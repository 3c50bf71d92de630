/*
 * Tests a password against four independent rules and counts how many hold. The character rules
 * scan the text as typed through any, which stops at the first match and is false for empty text.
 */
#include "core/utils/password_policy.h"

namespace tallowen {

namespace {

template <class Pred>
bool any(const QString& text, Pred pred) {
    for (QChar c : text) {
        if (pred(c.unicode())) return true;
    }
    return false;
}

bool isAsciiLetterOrDigit(char16_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

}  // namespace

bool PasswordPolicy::hasLength() const {
    // Only the ends are trimmed: "  abcdefg  " counts as 7 and fails, while inner spaces count.
    const qsizetype length = password_.trimmed().size();
    return length >= 8 && length <= 32;
}

bool PasswordPolicy::hasCases() const {
    return any(password_, [](char16_t u) { return u >= 'a' && u <= 'z'; }) &&
           any(password_, [](char16_t u) { return u >= 'A' && u <= 'Z'; });
}

bool PasswordPolicy::hasNumber() const {
    return any(password_, [](char16_t u) { return u >= '0' && u <= '9'; });
}

bool PasswordPolicy::hasSymbol() const {
    return any(password_, [](char16_t u) { return u > 0x20 && u < 0x7f && !isAsciiLetterOrDigit(u); });
}

int PasswordPolicy::score() const {
    return int(hasLength()) + int(hasCases()) + int(hasNumber()) + int(hasSymbol());
}

}  // namespace tallowen
