#pragma once
// Task descriptions between the service's HTML and the rich-text lines of the description editor.
//
// The service keeps a description as an HTML fragment whose lists are all "ol" elements; each item says its
// kind in "data-list" ("bullet", "ordered", "checked", "unchecked") and its indent in a class
// "ql-indent-<digit>". Reading is forgiving: unknown tags are read for their text, scripts, styles and
// images are dropped, nothing fails on odd input. Links are kept only when they lead to http, https,
// mailto or tallowen addresses, both ways; any other link (javascript:, data:, relative, ...) is read and
// written as plain text. Every text and link written into HTML is escaped.
#include <QList>
#include <QString>
#include <optional>

#include "features/docs/data/doc_line.h"

namespace tallowen {

struct DescriptionHtml {
    // The lines of an HTML fragment; none for a blank or absent one, or one that holds only empty paragraphs.
    // Reading opens gumbo when first needed; without it the fragment is read as plain paragraphs of its text
    // and the reason is logged once.
    static QList<DocLine> toLines(const std::optional<QString>& html);
    // The library file the next read opens (tests: one that does not exist).
    static void setLibraryFileName(const QString& fileName);
    // The HTML of the lines; none when no line has text and none is a divider. The portal flavour writes
    // plain "ol" and "ul" lists without kinds or indents, no indents on paragraphs and headings, and no
    // dividers.
    static std::optional<QString> fromLines(const QList<DocLine>& lines, bool portal = false);
    // Whether a link target is one a description may carry: http, https, mailto or tallowen, its scheme
    // read as a browser reads it (case, leading blanks and embedded tabs or line breaks do not matter).
    static bool isKeptLink(const QString& href);
};

}  // namespace tallowen
