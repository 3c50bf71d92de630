#pragma once
// The two forms of portal message texts: a small subset of HTML, or plain text with one paragraph per line;
// both are read into the rich-text lines of the editors, and lines are written back as portal HTML.
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "features/docs/data/doc_line.h"

namespace tallowen {

// True when the text holds at least one opening or closing tag of p, br, h1-h3, strong, b, em, i, u, s, ul,
// ol, li, a, blockquote, code, pre or span (any case, any attributes).
bool isPortalRichHtml(const QString& text);

// What a stored text reads as without its markup: the plain reading of a rich text (`richToPlain`), else the
// text itself. For previews and other places that show a message as one run of text.
QString portalPlainText(const QString& text);

// The lines of a stored text: none for an absent or blank one; the lines of the HTML for a rich one; else one
// unmarked paragraph per line of the text (a line feed, or a carriage return and a line feed, ends a line).
QList<DocLine> portalLines(const std::optional<QString>& text);

// The value of a portal text field: the portal HTML of the lines (none when no line has visible text) and its
// plain reading (empty when the HTML is none).
std::pair<std::optional<QString>, QString> portalRichValue(const QList<DocLine>& lines);

}  // namespace tallowen
