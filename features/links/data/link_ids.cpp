/*
 * Decides which ids and tokens may go into a path and throws one common error for those that may
 * not.
 */
#include "features/links/data/link_ids.h"

#include "core/utils/errors.h"
#include "core/utils/routes.h"

namespace tallowen {

namespace {

constexpr qsizetype kMaxTokenLength = 512;

[[noreturn]] void refuseLink() {
    throw RequestException(QStringLiteral("This link is not valid."), QString::fromLatin1(kInvalidLinkCode));
}

// Compares with ASCII ranges on purpose: a general letter test would let accented letters through.
// "/", "%" and "?" are refused.
bool isSafeChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u == '.' || u == '~';
}

}  // namespace

namespace link_ids {

bool isSafeToken(const QString& token) {
    // "." and ".." consist of allowed characters but mean a step within a path, so they need their
    // own test.
    if (token.isEmpty() || token.size() > kMaxTokenLength || token == u"." || token == u"..") return false;
    for (QChar c : token) {
        if (!isSafeChar(c)) return false;
    }
    return true;
}

// Ids follow the rule in `Routes`, not the token rule above.
void requireSafeId(const QString& id) {
    if (!Routes::isSafeId(id)) refuseLink();
}

void requireSafeToken(const QString& token) {
    if (!isSafeToken(token)) refuseLink();
}

}  // namespace link_ids

}  // namespace tallowen
