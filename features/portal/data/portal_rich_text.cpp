#include "features/portal/data/portal_rich_text.h"

#include <QRegularExpression>
#include <QStringList>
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
    static const QRegularExpression tag(
        QStringLiteral("</?(?:p|br|h[1-3]|strong|b|em|i|u|s|ul|ol|li|a|blockquote|code|pre|span)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch();
}

QList<DocLine> portalLines(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return {};
    if (isPortalRichHtml(*text)) return DescriptionHtml::toLines(*text);
    QList<DocLine> lines;
    for (const QString& piece : text->split(lineBreak())) lines.append(paragraph(piece));
    return lines;
}

std::pair<std::optional<QString>, QString> portalRichValue(const QList<DocLine>& lines) {
    // Portal texts keep no dividers: lines with a divider and no visible text are an empty value.
    const bool visible = std::any_of(lines.begin(), lines.end(),
                                     [](const DocLine& line) { return !line->text.text().trimmed().isEmpty(); });
    std::optional<QString> html = visible ? DescriptionHtml::fromLines(lines, true) : std::nullopt;
    if (!html) return {std::nullopt, QString()};
    QString plain = richToPlain(*html);
    return {std::move(html), std::move(plain)};
}

QString portalEditorText(const QList<DocLine>& lines) {
    QStringList texts;
    for (const DocLine& line : lines) texts.append(line->text.text());
    return texts.join(QLatin1Char('\n'));
}

QList<DocLine> portalTypedLines(const QList<DocLine>& before, const QString& typed) {
    const QStringList pieces = typed.split(lineBreak());
    // How many editor lines each block fills (a code block may hold line breaks of its own).
    const auto spanOf = [](const DocLine& line) { return int(line->text.text().count(QLatin1Char('\n'))) + 1; };
    const auto sameAt = [&](const DocLine& line, qsizetype at) {
        const int span = spanOf(line);
        if (at < 0 || at + span > pieces.size()) return false;
        return pieces.mid(at, span).join(QLatin1Char('\n')) == line->text.text();
    };

    qsizetype head = 0;  // blocks kept at the start
    qsizetype used = 0;  // editor lines they fill
    while (head < before.size() && sameAt(before[head], used)) used += spanOf(before[head++]);
    qsizetype tail = 0;  // blocks kept at the end
    qsizetype end = pieces.size();
    while (tail < before.size() - head) {
        const DocLine& line = before[before.size() - 1 - tail];
        const qsizetype at = end - spanOf(line);
        if (at < used || !sameAt(line, at)) break;
        end = at;
        ++tail;
    }

    QList<DocLine> lines = before.mid(0, head);
    for (qsizetype i = used; i < end; ++i) lines.append(paragraph(pieces[i]));
    lines += before.mid(before.size() - tail);
    return lines;
}

}  // namespace tallowen
