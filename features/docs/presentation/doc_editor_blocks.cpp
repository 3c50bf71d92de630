// The editor's block actions: a line with the lines nested under it moved, dropped, duplicated, inserted below,
// turned into another kind or deleted (the document mode's gutter, its menus and Alt+Shift+Up/Down).
#include <QTextBlock>
#include <QTextDocument>

#include "core/widgets/tl_dialog.h"
#include "core/utils/async.h"
#include "features/docs/presentation/doc_editor.h"
#include "features/docs/presentation/doc_text_edit.h"
#include "features/docs/presentation/doc_text_format.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

int DocEditor::caretLine() const {
    return textEdit()->textCursor().blockNumber();
}

// Returns one past the last nested line, so [index, blockEnd) is the whole block. Nesting is read
// from depth alone: with depths 0, 1, 2, 1, 0 the block at 0 ends at 4, since the line at 4 is
// back at depth 0. A number with no line gives index itself, an empty range.
int DocEditor::blockEnd(int index) const {
    const QTextDocument* doc = textEdit()->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    if (!block.isValid()) return index;
    const int depth = doc_text::depthOf(block);
    int end = index + 1;
    for (QTextBlock b = block.next(); b.isValid() && doc_text::depthOf(b) > depth; b = b.next()) ++end;
    return end;
}

// Moving down needs a line after the nested ones, not merely after the line itself; moveBlock
// relies on this when it looks up the block that follows.
bool DocEditor::canMoveBlock(int index, bool up) const {
    const int count = textEdit()->document()->blockCount();
    if (index < 0 || index >= count) return false;
    return up ? index > 0 : blockEnd(index) < count;
}

namespace {

// Writes `after` over the span of lines where it differs from `before` (compared by id), in one edit.
// False when the order is the same.
bool writeDifference(QTextDocument* doc, const QList<DocLine>& before, const QList<DocLine>& after,
                     const DocTextLook& look) {
    // Finds the common head, then the common tail, and rewrites what lies between. For ids A B C D
    // becoming A C B D, lo is 1 and tail is 1, so blocks [1, 3) are replaced by C, B. Content is
    // not compared, which suits callers that only reorder lines.
    qsizetype lo = 0;
    while (lo < before.size() && lo < after.size() && before[lo]->id == after[lo]->id) ++lo;
    if (lo == before.size() && lo == after.size()) return false;
    qsizetype tail = 0;
    // The bound by lo keeps head and tail from overlapping, so the range handed to replaceDocLines
    // never runs backwards.
    while (tail < before.size() - lo && tail < after.size() - lo &&
           before[before.size() - 1 - tail]->id == after[after.size() - 1 - tail]->id) {
        ++tail;
    }
    replaceDocLines(*doc, int(lo), int(before.size() - tail), after.mid(lo, after.size() - tail - lo), look);
    return true;
}

}  // namespace

bool DocEditor::moveBlock(int index, bool up) {
    if (isReadOnly() || !canMoveBlock(index, up)) return false;
    QTextDocument* doc = textEdit()->document();
    const QList<DocLine> before = readDocLines(*doc);
    const int end = blockEnd(index);
    const int depth = before[index]->depth;
    const QTextCursor caret = textEdit()->textCursor();
    const int caretIndex = caret.blockNumber();
    // The caret is noted before the rewrite replaces its block. Inside the moving block it keeps
    // its line and column; from elsewhere it goes to the start of the moved block.
    const int offset = caretIndex >= index && caretIndex < end ? caret.positionInBlock() : 0;
    const int caretInBlock = caretIndex >= index && caretIndex < end ? caretIndex - index : 0;
    QList<DocLine> after;
    int landed = 0;
    if (up) {
        // Before the nearest line above that is not nested deeper than the block (or the first line).
        int target = index - 1;
        while (target > 0 && before[target]->depth > depth) --target;
        // The lines keep their depth; just their order changes. With A at depth 0, B at 1 and C at
        // 0, moving C up skips B, lands at 0 and gives C A B.
        after = before.mid(0, target) + before.mid(index, end - index) + before.mid(target, index - target) +
                before.mid(end);
        landed = target;
    } else {
        // After the following line together with the lines nested under it.
        const int nextEnd = blockEnd(end);
        after = before.mid(0, index) + before.mid(end, nextEnd - end) + before.mid(index, end - index) +
                before.mid(nextEnd);
        // With depths 0, 1, 0, 1 and index 0, end is 2 and nextEnd is 4, so the block lands at 0 +
        // (4 - 2) = 2, right behind the two lines that passed it.
        landed = index + (nextEnd - end);
    }
    if (!writeDifference(doc, before, after, textLook())) return false;
    const QTextBlock moved = doc->findBlockByNumber(landed + caretInBlock);
    QTextCursor back(moved);
    // A block's length counts its closing separator, so length() - 1 is the last caret position
    // that still belongs to the line.
    back.setPosition(moved.position() + std::min(offset, moved.length() - 1));
    textEdit()->setTextCursor(back);
    textEdit()->ensureCursorVisible();
    textEdit()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool DocEditor::dropBlock(int index, int target, bool after) {
    QTextDocument* doc = textEdit()->document();
    const int count = doc->blockCount();
    if (isReadOnly() || index < 0 || index >= count || target < 0 || target >= count) return false;
    const int end = blockEnd(index);
    if (target >= index && target < end) return false;  // into itself
    const QList<DocLine> before = readDocLines(*doc);
    const QString caretId = before[textEdit()->textCursor().blockNumber()]->id;
    const int caretOffset = textEdit()->textCursor().positionInBlock();
    QList<DocLine> rest = before.mid(0, index) + before.mid(end);
    const QList<DocLine> block = before.mid(index, end - index);
    // The target number is translated to the list without the block. In A B C D with B dragged
    // onto D, target 3 becomes 2, D's place in A C D; dropping after it makes 3.
    int at = target < index ? target : target - (end - index);
    if (after) {
        const int depth = rest[at]->depth;
        ++at;
        while (at < rest.size() && rest[at]->depth > depth) ++at;
    }
    QList<DocLine> order = rest.mid(0, at) + block + rest.mid(at);
    if (!writeDifference(doc, before, order, textLook())) return false;
    // The caret stays on its line.
    for (qsizetype i = 0; i < order.size(); ++i) {
        // The search runs over the list just written, whose positions equal the block numbers of
        // the new text.
        if (order[i]->id != caretId) continue;
        const QTextBlock line = doc->findBlockByNumber(int(i));
        QTextCursor back(line);
        back.setPosition(line.position() + std::min(caretOffset, line.length() - 1));
        textEdit()->setTextCursor(back);
        break;
    }
    return true;
}

void DocEditor::duplicateBlock(int index) {
    QTextDocument* doc = textEdit()->document();
    if (isReadOnly() || index < 0 || index >= doc->blockCount()) return;
    const int end = blockEnd(index);
    QList<DocLine> copies;
    for (int i = index; i < end; ++i) {
        copies.append(readDocLine(doc->findBlockByNumber(i)).copyWith([](DocLineFields& f) {
            // A copy needs its own id because menu actions and the delete dialog find their line
            // by id. The start number is dropped, so the copy of a numbered line does not carry
            // one.
            f.id = newDocId();
            f.start.reset();
        }));
    }
    const QTextCursor caret = textEdit()->textCursor();
    const int caretIndex = caret.blockNumber();
    const int offset = caret.positionInBlock();
    replaceDocLines(*doc, end, end, copies, textLook());
    // The caret stays where it was.
    const QTextBlock line =
        doc->findBlockByNumber(caretIndex < end ? caretIndex : caretIndex + int(copies.size()));
    QTextCursor back(line);
    back.setPosition(line.position() + std::min(offset, line.length() - 1));
    textEdit()->setTextCursor(back);
}

void DocEditor::insertBlockBelow(int index, DocBlockKind kind) {
    QTextDocument* doc = textEdit()->document();
    if (isReadOnly() || index < 0 || index >= doc->blockCount()) return;
    const int end = blockEnd(index);
    DocLineFields fields;
    fields.depth = readDocLine(doc->findBlockByNumber(index))->depth;
    fields.kind = docIsListKind(kind) ? DocBlockKind::paragraph : kind;  // a list line finds its list below
    QList<DocLine> added{DocLine(fields)};
    // A divider that would end the document gets an empty paragraph below it at the same depth,
    // which gives the caret a line to go to.
    const bool lastDivider = kind == DocBlockKind::divider && end == doc->blockCount();
    if (lastDivider) {
        DocLineFields below;
        below.depth = fields.depth;
        added.append(DocLine(below));
    }
    replaceDocLines(*doc, end, end, added, textLook());
    QTextBlock line = doc->findBlockByNumber(end);
    // Done after the insertion, since turnLine works on a block that is already among its
    // neighbours.
    if (docIsListKind(kind)) turnLine(line, kind);
    if (kind == DocBlockKind::divider && line.next().isValid()) line = line.next();
    textEdit()->setTextCursor(QTextCursor(line));
    textEdit()->ensureCursorVisible();
    textEdit()->setFocus(Qt::OtherFocusReason);
}

void DocEditor::turnBlockInto(int index, DocBlockKind kind) {
    const QTextBlock block = textEdit()->document()->findBlockByNumber(index);
    if (isReadOnly() || !block.isValid()) return;
    // The caret moves only when it is on another line, so a column or selection inside this one is
    // left alone.
    if (textEdit()->textCursor().block() != block) textEdit()->setTextCursor(QTextCursor(block));
    turnLine(block, kind);
    textEdit()->setFocus(Qt::OtherFocusReason);
}

void DocEditor::removeBlock(int index) {
    QTextDocument* doc = textEdit()->document();
    if (isReadOnly() || index < 0 || index >= doc->blockCount()) return;
    const int end = blockEnd(index);
    // The nested lines go with the block. If that was the whole text, replaceDocLines leaves one
    // empty paragraph, where the caret below still has position 0.
    replaceDocLines(*doc, index, end, {}, textLook());
    // The caret goes to the end of the line above, or to the start of the new first line.
    QTextCursor caret(doc);
    if (index > 0) {
        const QTextBlock previous = doc->findBlockByNumber(index - 1);
        caret.setPosition(previous.position() + previous.length() - 1);
    }
    textEdit()->setTextCursor(caret);
    textEdit()->setFocus(Qt::OtherFocusReason);
}

void DocEditor::deleteBlock(int index) {
    const QTextBlock block = textEdit()->document()->findBlockByNumber(index);
    if (isReadOnly() || !block.isValid()) return;
    const QString id = readDocLine(block)->id;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The answer comes later and the text may have changed by then, so the callback keeps the id,
    // with the old number as a hint, and looks the line up again. removeBlock then repeats the
    // read-only check.
    runFor(this, showTlConfirm(this, l10n.delete_(), l10n.docsDeleteBlockConfirm(), {.destructive = true}),
           [this, id, index](bool confirmed) {
               if (!confirmed) return;
               const int line = doc_text::lineWithId(textEdit()->document(), id, index);
               if (line >= 0) removeBlock(line);
           });
}

// ---- the gutter ----

}  // namespace tallowen
