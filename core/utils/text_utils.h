#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

// Decodes the few entities the service writes: &nbsp; &lt; &gt; &quot; &#39; &#x27; and, last, &amp;
// (so "&amp;lt;" becomes "&lt;" and stays so). No other entity is touched.
QString decodeHtmlEntities(const QString& text);

// Reduces an HTML fragment of the service to plain text: line breaks and block ends become newlines,
// list items start with "• ", other tags go, entities are decoded, runs of blank lines shrink to one.
QString richToPlain(const QString& html);

// The text on one line, for a name: each run of line breaks (CR, LF, the Unicode line and paragraph
// separators) with the spaces around it becomes one space.
QString oneLine(const QString& text);

struct BoldRun {
    bool bold = false;
    QString text;
    friend bool operator==(const BoldRun&, const BoldRun&) = default;
};

// Splits an HTML fragment into plain and bold runs (<b> and <strong> without attributes); tags inside
// the runs are dropped, line breaks become spaces, and empty runs are left out.
QList<BoldRun> boldRuns(const QString& html);

// The mention being typed at `caret` (a position in UTF-16 units): the text between the last "@" before the
// caret and the caret, when that "@" starts the text or follows white space and the query holds no line
// break and at most 40 characters. Spaces are allowed, so names with spaces can be typed. None otherwise,
// also when the caret is not within 1 to the text's length.
std::optional<QString> mentionQueryAt(const QString& text, qsizetype caret);

}  // namespace tallowen
