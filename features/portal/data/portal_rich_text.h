#pragma once
// The two forms of portal message texts: a small subset of HTML, or plain text with one paragraph per line.
#include <QString>
#include <optional>
#include <utility>

namespace tallowen {

// True when the text holds at least one opening or closing tag of p, br, h1-h3, strong, b, em, i, u, s, ul,
// ol, li, a, blockquote, code, pre or span (any case, any attributes).
bool isPortalRichHtml(const QString& text);

// The value of a portal text field: the portal HTML (none when no paragraph has visible text) and the plain
// text. For text typed as plain paragraphs (one per line) the HTML holds one escaped <p> per line.
std::pair<std::optional<QString>, QString> portalPlainValue(const QString& typed);

}  // namespace tallowen
