/*
 * Checks link addresses at two moments: typed text is completed and parsed before it is stored,
 * and a link is tested before it is opened.
 */
#include "features/docs/application/doc_links.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/utils/external_url.h"

namespace tallowen {

std::optional<QString> normalizeDocLinkAddress(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty() || text.size() > 2000) return std::nullopt;
    // Letters before a colon count as a scheme, so "localhost:80" gets no prefix and is refused
    // below as neither http nor https.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (!scheme.match(text).hasMatch()) text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString parsedScheme = url.scheme().toLower();
    if (parsedScheme != QLatin1String("http") && parsedScheme != QLatin1String("https")) return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return text;
}

bool canOpenDocLink(const QString& href) {
    return isSafeExternalUrl(href);
}

}  // namespace tallowen
