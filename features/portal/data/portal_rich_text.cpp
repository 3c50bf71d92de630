/*
 * Tells the two stored forms of a portal text apart with one tag test and converts them to and
 * from editor lines. The plain reading and the editor lines both rest on that test, so a text
 * counts as HTML in both places or in neither.
 */
#include "features/portal/data/portal_rich_text.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/utils/text_utils.h"
#include "features/docs/data/doc_id.h"
#include "features/tasks/data/description_html.h"

namespace tallowen {

namespace {

const QRegularExpression& lineBreak() {
    static const QRegularExpression pattern(QStringLiteral("\\r?\\n"));
    return pattern;
}

DocLine paragraph(const QString& text) {
    return DocLine({.id = newDocId(), .kind = DocBlockKind::paragraph, .depth = 0, .text = DocRichText(text)});
}

}  // namespace

bool isPortalRichHtml(const QString& text) {
    // The word boundary stops longer names from matching: <br/> and <B class="x"> count as tags,
    // while <branch> and a < b stay plain text.
    static const QRegularExpression tag(
        QStringLiteral("</?(?:p|br|h[1-3]|strong|b|em|i|u|s|ul|ol|li|a|blockquote|code|pre|span)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

QString portalPlainText(const QString& text) {
    return isPortalRichHtml(text) ? richToPlain(text) : text;
}

QList<DocLine> portalLines(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return {};
    if (isPortalRichHtml(*text)) return DescriptionHtml::toLines(*text);
    QList<DocLine> lines;
    // Empty pieces are kept, so a text of a, a blank line and b gives three paragraphs, the middle
    // one empty.
    for (const QString& piece : text->split(lineBreak())) lines.append(paragraph(piece));
    return lines;
}

std::pair<std::optional<QString>, QString> portalRichValue(const QList<DocLine>& lines) {
    // Portal texts keep no dividers: lines with a divider and no visible text are an empty value.
    const bool visible = std::any_of(lines.begin(), lines.end(),
                                     [](const DocLine& line) { return !line->text.text().trimmed().isEmpty(); });
    std::optional<QString> html = visible ? DescriptionHtml::fromLines(lines, true) : std::nullopt;
    if (!html) return {std::nullopt, QString()};
    // Read back from the HTML, not from the lines, so both halves of the pair describe the same
    // content.
    QString plain = richToPlain(*html);
    return {std::move(html), std::move(plain)};
}

}  // namespace tallowen
