#pragma once
// What the block editor's parts share below the editor itself: the look of its text, the lines of a document
// written into a QTextDocument and read back (doc_text_format.cpp), the text object its mentions are, and an
// entry of its suggestion menus.
#include <QColor>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <optional>

#include "features/docs/data/doc_line.h"

class QTextBlock;
class QTextDocument;

namespace tallowen {

// The look of the editor's text: the theme's colours at the time of the call.
struct DocTextLook {
    QColor link;
    QColor codeFill;
};

// The object type of a mention character: the text format gives it to the character, and DocMentionChips
// draws it as a chip.
inline constexpr int kDocMentionObject = QTextFormat::UserObject + 1;

// Bulleted, numbered and to-do lines: the kinds that belong to a list.
inline bool docIsListKind(DocBlockKind kind) {
    return kind == DocBlockKind::bullet || kind == DocBlockKind::numbered || kind == DocBlockKind::check;
}

// Writes `lines` into the empty document `doc`, one block per line.
void writeDocLines(QTextDocument& doc, const QList<DocLine>& lines, const DocTextLook& look = {});
// The lines of a document written by writeDocLines and edited since. A block that repeats an earlier
// block's id (a split, a paste) gets a fresh one.
QList<DocLine> readDocLines(const QTextDocument& doc);
// One line of such a document.
DocLine readDocLine(const QTextBlock& block);
// Replaces the blocks [from, to) of such a document by `lines` in one edit; an empty range inserts before
// `from`. The document never goes empty: removing every block leaves one empty paragraph.
void replaceDocLines(QTextDocument& doc, int from, int to, const QList<DocLine>& lines, const DocTextLook& look);

// One entry of the editor's suggestion menus: a block kind ("/"), a member ("@") or a task ("#", with its key
// as the detail).
struct DocMenuItem {
    std::optional<DocBlockKind> block;
    std::optional<QString> detail;
    QString id;
    QString label;
    bool operator==(const DocMenuItem&) const = default;
};

}  // namespace tallowen
