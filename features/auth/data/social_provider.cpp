/*
 * Maps each social provider to the lower-case word used for it in the sign-in path.
 */
#include "features/auth/data/social_provider.h"

namespace tallowen {

QString socialProviderName(SocialProvider provider) {
    switch (provider) {
        case SocialProvider::google: return QStringLiteral("google");
        case SocialProvider::apple: return QStringLiteral("apple");
    }
    // Reached only by a value outside the enumerators, which gives an empty name.
    return QString();
}

}  // namespace tallowen
