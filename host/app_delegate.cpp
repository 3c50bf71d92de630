/*
 * Filters opened texts by their scheme, then hands each link to the handler or, while there is
 * none, keeps it in a single slot that is emptied when the link is taken.
 */
#include "host/app_delegate.h"

namespace tallowen {

namespace {
bool isSchemeStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isSchemeChar(QChar c) {
    return isSchemeStart(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}
}  // namespace

std::optional<QString> AppDelegate::rawScheme(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    // No colon (-1) or a leading one (0) means no scheme; passing this test also proves the text
    // is not empty before front() reads it.
    if (colon <= 0 || !isSchemeStart(text.front())) return std::nullopt;
    for (qsizetype i = 1; i < colon; ++i) {
        if (!isSchemeChar(text.at(i))) return std::nullopt;
    }
    return text.left(colon);
}

bool AppDelegate::isTallowenLink(const QString& text) {
    // Compared as written: a URL parser would lower-case "TALLOWEN:" first.
    const std::optional<QString> scheme = rawScheme(text);
    return scheme && *scheme == QLatin1String("tallowen");
}

void AppDelegate::openUrls(const QStringList& urls) {
    for (const QString& url : urls) {
        if (!isTallowenLink(url)) continue;
        if (linkHandler_) {
            const LinkHandler handler = linkHandler_;  // may replace itself
            handler(url);
        } else {
            pendingLink_ = url;
        }
    }
}

std::optional<QString> AppDelegate::takePendingLink() {
    std::optional<QString> link = std::move(pendingLink_);
    // A moved-from optional still counts as holding a value, so the reset is what empties the
    // slot.
    pendingLink_.reset();
    return link;
}

}  // namespace tallowen
