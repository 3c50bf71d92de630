#include "features/portal/data/portal_rich_text.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/utils/text_utils.h"

namespace tallowen {

bool isPortalRichHtml(const QString& text) {
    static const QRegularExpression tag(
        QStringLiteral("</?(?:p|br|h[1-3]|strong|b|em|i|u|s|ul|ol|li|a|blockquote|code|pre|span)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

std::pair<std::optional<QString>, QString> portalPlainValue(const QString& typed) {
    const QStringList lines = typed.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    bool visible = false;
    QString html;
    for (const QString& line : lines) {
        visible = visible || !line.trimmed().isEmpty();
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    if (!visible) return {std::nullopt, QString()};
    return {html, richToPlain(html)};
}

}  // namespace tallowen
