#pragma once
// The identities a person can sign in with besides a password.
#include <QString>

namespace tallowen {

// The kinds of identity, in this order; the name is the middle word of "/secure/<name>/mobile".
enum class SocialProvider { google, apple };
QString socialProviderName(SocialProvider provider);

}  // namespace tallowen
