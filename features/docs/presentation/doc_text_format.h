#pragma once
// How a document's lines live in a QTextDocument: the properties a block and a character keep what they were
// given in, the formats made from a line's fields and a character's style and read back from them, the lines
// a newer client wrote, and the styles and links around a position. Shared by the editor's files only.
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>
#include <optional>
#include <tuple>

#include "features/docs/data/doc_line.h"
#include "features/docs/data/docs_api.h"
#include "features/docs/presentation/doc_editor_base.h"

class QTextDocument;
class QWidget;

namespace tallowen::doc_text {

// Where a block and a character keep what they were given.
enum Property : int {
    kLineId = QTextFormat::UserProperty + 1,
    kLineKind,
    kLineDepth,
    kLineChecked,
    kLineListId,
    kLineStart,
    kLineLanguage,
    kCharMarks,
    kCharHref,
    kCharMentionId,
    kCharMentionKind,
    kLineKeptBlock,
    kLineKeptContent,
};

constexpr qreal kIndentPerDepth = 20;
constexpr int kMaxDepth = 6;
constexpr qreal kMarkerColumn = 22;
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteGap = 10;

DocBlockKind kindOf(const QTextBlockFormat& format);
QTextBlockFormat blockFormatFor(const DocLineFields& line, const DocTextLook& look);
QTextCharFormat charFormatFor(const DocCharStyle& style, DocBlockKind kind, const DocTextLook& look);
DocCharStyle styleOf(const QTextCharFormat& format);
DocLineFields fieldsOf(const QTextBlock& block);
bool isKeptLine(const QTextBlock& block);
bool touchesKeptLine(const QTextCursor& cursor);
DocTextLook lookOf(const QWidget* widget);
QString mentionText(const DocCharStyle& style, const DocMentions& mentions);
QTextCharFormat withoutMention(QTextCharFormat format);
DocCharStyle styleAt(const QTextDocument* doc, int position);
std::optional<std::tuple<int, int, QString>> linkAround(const QTextCursor& cursor);

// The depth of a block's line (0 for an invalid block).
int depthOf(const QTextBlock& block);
// The block number of the line `id`, looked for first at `hint`; -1 when no line has it.
int lineWithId(const QTextDocument* doc, const QString& id, int hint);

}  // namespace tallowen::doc_text
