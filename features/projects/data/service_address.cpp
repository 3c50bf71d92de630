/*
 * Parses the trimmed text strictly and returns it only as an http or https URL with a host; any
 * other text ends in an exception.
 */
#include "features/projects/data/service_address.h"

#include "core/utils/errors.h"

namespace tallowen {

QUrl requireWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        throw RequestException(std::nullopt, QStringLiteral("INVALID_LINK"));
    }
    return url;
}

}  // namespace tallowen
