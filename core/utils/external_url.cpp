/*
 * Accepts a URL by its scheme and then by the part that scheme needs; text is trimmed and parsed
 * strictly first, so malformed input is refused as invalid.
 */
#include "core/utils/external_url.h"

namespace tallowen {

bool isSafeExternalUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") return !url.host().isEmpty();
    if (scheme == u"mailto") return !url.path().trimmed().isEmpty();
    return false;
}

bool isSafeExternalUrl(const QString& text) {
    return isSafeExternalUrl(QUrl(text.trimmed(), QUrl::StrictMode));
}

}  // namespace tallowen
