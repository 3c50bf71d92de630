/*
 * Turns document lines into blocks of a QTextDocument and back. Writing stores a line's fields and
 * each character's style as user properties on the Qt formats, next to the margins, fonts and
 * colours that make them visible. Reading goes back through those properties and ignores the
 * visible look, so a change of look does not alter the data. One line is one block, with line
 * breaks inside a line kept as line separators. Whole documents are written and read in one pass,
 * while replaceDocLines swaps a range of blocks and leaves the others in place.
 */
#include "features/docs/presentation/doc_text_format.h"

#include <QFontDatabase>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_text_format.h"

namespace tallowen::doc_text {

namespace {

bool isHeadingKind(DocBlockKind kind) {
    return kind == DocBlockKind::heading1 || kind == DocBlockKind::heading2 || kind == DocBlockKind::heading3;
}

qreal kindSize(DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return 18;
    case DocBlockKind::heading2: return 16;
    case DocBlockKind::heading3: return 14.5;
    case DocBlockKind::code: return 12.5;
    default: return 13.5;
    }
}

// The weight also serves as a floor in charFormatFor, where bold text never gets lighter than the
// kind's own weight.
int kindWeight(DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return 800;
    case DocBlockKind::heading2:
    case DocBlockKind::heading3: return 700;
    default: return 400;
    }
}

QStringList fixedFamilies() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).families();
}

}  // namespace

// A block without the property reads as 0, the enum's first value. The upper bound relies on
// divider being the last kind: a number beyond it, or a negative one, falls back to paragraph.
DocBlockKind kindOf(const QTextBlockFormat& format) {
    const int kind = format.intProperty(kLineKind);
    if (kind < 0 || kind > int(DocBlockKind::divider)) return DocBlockKind::paragraph;
    return DocBlockKind(kind);
}

// Builds the stored half and the visible half of a block's format together. fieldsOf reads back
// the stored half, so a field added here needs its counterpart there or it is lost on the next
// read.
QTextBlockFormat blockFormatFor(const DocLineFields& line, const DocTextLook& look) {
    QTextBlockFormat format;
    format.setProperty(kLineId, line.id);
    format.setProperty(kLineKind, int(line.kind));
    format.setProperty(kLineDepth, line.depth);
    format.setProperty(kLineChecked, line.checked);
    // The optional fields are set only when present, because fieldsOf tells a missing value from
    // an empty or zero one by whether the property exists.
    if (line.listId) format.setProperty(kLineListId, *line.listId);
    if (line.start) format.setProperty(kLineStart, *line.start);
    if (line.language) format.setProperty(kLineLanguage, *line.language);
    if (line.keptBlock) format.setProperty(kLineKeptBlock, *line.keptBlock);
    if (line.keptContent) format.setProperty(kLineKeptContent, *line.keptContent);
    // A list line at depth 2 gets 2 * 20 + 22 = 62, a quote at depth 1 gets 20 + 3 + 10 = 33. A
    // negative depth counts as 0 for the margin, though the property above keeps it as given.
    qreal left = std::max(0, line.depth) * kIndentPerDepth;
    if (docIsListKind(line.kind)) left += kMarkerColumn;
    if (line.kind == DocBlockKind::quote || line.kind == DocBlockKind::callout) left += kQuoteBar + kQuoteGap;
    if (line.kind == DocBlockKind::code) {
        left += 8;
        format.setRightMargin(8);
        if (look.codeFill.isValid()) format.setBackground(look.codeFill);
    }
    format.setLeftMargin(left);
    format.setTopMargin(isHeadingKind(line.kind) ? 6 : 1);
    format.setBottomMargin(1);
    format.setLineHeight(155, QTextBlockFormat::ProportionalHeight);
    if (line.kind == DocBlockKind::divider) {
        // Qt draws the rule itself from this property, across the full width, so the block needs
        // no text.
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    }
    return format;
}

// Font, colours and underline are for display; the properties set further down are what styleOf
// reads back.
QTextCharFormat charFormatFor(const DocCharStyle& style, DocBlockKind kind, const DocTextLook& look) {
    QTextCharFormat format;
    QFont font = tlFont(kindSize(kind), kindWeight(kind));
    // Only the family changes for code, so inline code in a heading keeps the heading's size and
    // weight.
    if (kind == DocBlockKind::code || style.has(DocMark::code)) font.setFamilies(fixedFamilies());
    // The whole font is set first, since setFont writes weight, italic, underline and strike-out
    // too and would undo the marks applied below.
    format.setFont(font);
    // Bold in a paragraph goes from 400 to 700, while in a first-level heading it stays at 800
    // instead of dropping.
    if (style.has(DocMark::bold)) format.setFontWeight(std::max(700, kindWeight(kind)));
    if (style.has(DocMark::italic)) format.setFontItalic(true);
    if (style.has(DocMark::underline)) format.setFontUnderline(true);
    if (style.has(DocMark::strike)) format.setFontStrikeOut(true);
    if (style.has(DocMark::code) && look.codeFill.isValid()) format.setBackground(look.codeFill);
    if (style.href) {
        // This underline belongs to the link's look and is not added to the marks, so a link does
        // not read back as underlined text.
        format.setFontUnderline(true);
        if (look.link.isValid()) format.setForeground(look.link);
        format.setProperty(kCharHref, *style.href);
    }
    // The marks are kept as given because the look is ambiguous: a heavy weight may come from the
    // heading and an underline from a link.
    format.setProperty(kCharMarks, style.marks);
    if (style.mentionId) {
        // Drawn as a chip by DocMentionChips.
        format.setObjectType(kDocMentionObject);
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        format.setProperty(kCharMentionId, *style.mentionId);
    }
    if (style.mentionKind) format.setProperty(kCharMentionKind, int(*style.mentionKind));
    return format;
}

// A character without these properties, such as one inserted with a bare format, reads as having
// no marks, link or mention.
DocCharStyle styleOf(const QTextCharFormat& format) {
    DocCharStyle style;
    style.marks = format.intProperty(kCharMarks);
    if (format.hasProperty(kCharHref)) style.href = format.stringProperty(kCharHref);
    if (format.hasProperty(kCharMentionId)) style.mentionId = format.stringProperty(kCharMentionId);
    if (format.hasProperty(kCharMentionKind)) style.mentionKind = DocMentionKind(format.intProperty(kCharMentionKind));
    return style;
}

DocLineFields fieldsOf(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    DocLineFields line;
    const QString id = format.stringProperty(kLineId);
    // A block without a stored id keeps whatever id a default DocLineFields starts with, rather
    // than having it overwritten by an empty one.
    if (!id.isEmpty()) line.id = id;
    line.kind = kindOf(format);
    line.depth = format.intProperty(kLineDepth);
    line.checked = format.boolProperty(kLineChecked);
    if (format.hasProperty(kLineListId)) line.listId = format.stringProperty(kLineListId);
    if (format.hasProperty(kLineStart)) line.start = format.intProperty(kLineStart);
    if (format.hasProperty(kLineLanguage)) line.language = format.stringProperty(kLineLanguage);
    if (format.hasProperty(kLineKeptBlock)) line.keptBlock = format.stringProperty(kLineKeptBlock);
    if (format.hasProperty(kLineKeptContent)) line.keptContent = format.stringProperty(kLineKeptContent);
    return line;
}

// A line that holds what a newer client wrote (a block, or inline content, this editor does not know). It is
// stored back as it came while its text and kind stay as they are, so it is not edited here.
bool isKeptLine(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(kLineKeptBlock) || format.hasProperty(kLineKeptContent);
}

// Whether an edit at `cursor` would change such a line: one of the lines it selects, or the caret's.
bool touchesKeptLine(const QTextCursor& cursor) {
    const QTextDocument* doc = cursor.document();
    if (!doc) return false;
    // Without a selection both ends are the caret, so one block is checked. A selection that stops
    // right at the start of a line still counts that line.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        if (isKeptLine(b)) return true;
        if (b == last) break;
    }
    return false;
}

DocTextLook lookOf(const QWidget* widget) {
    const TlColors& colors = TlTheme::of(widget).colors();
    // The values are matched by position, so their order has to follow the fields of DocTextLook.
    return {colors.primaryText, colors.surface2};
}

// A mention written out as text ("@" and the name, "#" and the task's key or name), for code lines.
QString mentionText(const DocCharStyle& style, const DocMentions& mentions) {
    if (!style.mentionId) return {};
    // A mention of another kind, or with no kind at all, is looked up among the members. An id
    // that is not found leaves just the sign, "#" or "@".
    if (style.mentionKind == DocMentionKind::task) {
        const auto task = mentions.tasks.constFind(*style.mentionId);
        if (task == mentions.tasks.cend()) return QStringLiteral("#");
        return QStringLiteral("#") + task->taskKey.value_or(task->name);
    }
    const auto member = mentions.members.constFind(*style.mentionId);
    return QStringLiteral("@") + (member == mentions.members.cend() ? QString() : member->name);
}

// The style a typed character takes after a mention: everything but the mention.
QTextCharFormat withoutMention(QTextCharFormat format) {
    // Marks, link and font stay. The object type has to go along with the id, or typed characters
    // would still be marked as a mention object, and the alignment undoes the one charFormatFor
    // sets for a chip.
    format.clearProperty(kCharMentionId);
    format.clearProperty(kCharMentionKind);
    format.clearProperty(QTextFormat::ObjectType);
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return format;
}

// The style of the character at `position` of the document (the plain style past the end).
DocCharStyle styleAt(const QTextDocument* doc, int position) {
    // characterCount includes the closing paragraph separator. A document holding "abc" counts 4,
    // so positions 0 to 2 have a style and 3 gives the plain one.
    if (position < 0 || position >= doc->characterCount() - 1) return {};
    const QTextBlock block = doc->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length()) {
            return styleOf(fragment.charFormat());
        }
    }
    // Reached for the separator between two blocks, which belongs to no fragment.
    return {};
}

// The link around a caret or a selection: the linked run of its line, as document positions.
std::optional<std::tuple<int, int, QString>> linkAround(const QTextCursor& cursor) {
    const QTextDocument* doc = cursor.document();
    const QTextBlock block = cursor.block();
    const int lineStart = block.position();
    // The block's length includes its separator, so this is the position just after the last
    // character.
    const int lineEnd = block.position() + block.length() - 1;
    int at = cursor.selectionStart();
    std::optional<QString> href = at < lineEnd ? styleAt(doc, at).href : std::nullopt;
    // A caret right behind a link has no linked character after it, so the one before is tried.
    // With a link on positions 5 to 8 and the caret at 9, the search starts at 8 and returns 5 and
    // 9, the end being exclusive.
    if (!href && at > lineStart) href = styleAt(doc, --at).href;
    if (!href) return std::nullopt;
    // The run grows in both directions while the address is equal. A change of marks inside the
    // link does not split it, and two touching links with the same address count as one.
    int start = at;
    int end = at + 1;
    while (start > lineStart && styleAt(doc, start - 1).href == href) --start;
    while (end < lineEnd && styleAt(doc, end).href == href) ++end;
    return std::tuple<int, int, QString>{start, end, *href};
}

int depthOf(const QTextBlock& block) {
    return block.isValid() ? readDocLine(block)->depth : 0;
}

int lineWithId(const QTextDocument* doc, const QString& id, int hint) {
    // Block numbers shift when lines are added or removed above, so the hint counts only if its
    // line still has the id. Otherwise the scan from the top finds the first match, building a
    // whole line for each block it passes.
    const QTextBlock at = doc->findBlockByNumber(hint);
    if (at.isValid() && readDocLine(at)->id == id) return hint;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (readDocLine(b)->id == id) return b.blockNumber();
    }
    return -1;
}

}  // namespace tallowen::doc_text

namespace tallowen {

// Writing begins at the document's start and removes nothing, so it is meant for an empty
// document. An empty list leaves the document as it is, and the edit block makes the whole write
// one undo step.
void writeDocLines(QTextDocument& doc, const QList<DocLine>& lines, const DocTextLook& look) {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const DocLine& line = lines[i];
        const QTextBlockFormat block = doc_text::blockFormatFor(*line, look);
        const QTextCharFormat plain = doc_text::charFormatFor(DocCharStyle(), line->kind, look);
        // Even an empty document has one block, so the first line takes that one over; inserting a
        // block for it would leave a blank line on top.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(plain);
        } else {
            cursor.insertBlock(block, plain);
        }
        for (const DescriptionRun& run : descriptionRuns(line->text)) {
            // A line break inside a line (a code block's) stays inside its block.
            QString piece = line->text.text().mid(run.start, run.length);
            // insertText starts a new block at a newline, which would turn one line into several.
            piece.replace(u'\n', QChar::LineSeparator);
            cursor.insertText(piece, doc_text::charFormatFor(run.style, line->kind, look));
        }
    }
    cursor.endEditBlock();
}

QList<DocLine> readDocLines(const QTextDocument& doc) {
    QList<DocLine> lines;
    lines.reserve(doc.blockCount());
    QSet<QString> seen;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        DocLine line = readDocLine(block);
        // Splitting a block in Qt copies its format, id included. The first line keeps the id and
        // later ones get a new one, in the returned list only: the block still holds the old id,
        // so another read calls newDocId again.
        if (seen.contains(line->id)) line = line.copyWith([](DocLineFields& f) { f.id = newDocId(); });
        seen.insert(line->id);
        lines.append(std::move(line));
    }
    return lines;
}

DocLine readDocLine(const QTextBlock& block) {
    DocLineFields line = doc_text::fieldsOf(block);
    QString text;
    QList<DocCharStyle> styles;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        QString piece = fragment.text();
        piece.replace(QChar::LineSeparator, u'\n');
        const DocCharStyle style = doc_text::styleOf(fragment.charFormat());
        text += piece;
        // Text and styles run in parallel, one style per UTF-16 unit: a piece of 5 units adds 5
        // copies. Swapping the separator for a newline above keeps the length, so the two stay
        // aligned.
        for (qsizetype k = 0; k < piece.size(); ++k) styles.append(style);
    }
    // Characters that ended up in a divider's block are dropped here, as a divider is read without
    // text.
    if (line.kind == DocBlockKind::divider) {
        text.clear();
        styles.clear();
    }
    line.text = DocRichText(std::move(text), std::move(styles));
    return DocLine(std::move(line));
}

namespace {

// Writes one line's characters at the cursor, which sits in an empty block of the line's format.
void writeLineText(QTextCursor& cursor, const DocLine& line, const DocTextLook& look) {
    for (const DescriptionRun& run : descriptionRuns(line->text)) {
        QString piece = line->text.text().mid(run.start, run.length);
        piece.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(piece, doc_text::charFormatFor(run.style, line->kind, look));
    }
}

}  // namespace

// Replaces the blocks from `from` up to but not including `to`; equal numbers insert before
// `from`. With 2, 4 and three lines, blocks 2 and 3 go and the document grows by one.
void replaceDocLines(QTextDocument& doc, int from, int to, const QList<DocLine>& lines, const DocTextLook& look) {
    const int count = doc.blockCount();
    from = std::clamp(from, 0, count);
    // A `to` below `from` is raised to it, so a reversed range becomes an insertion.
    to = std::clamp(to, from, count);
    if (from == to && lines.isEmpty()) return;
    if (lines.isEmpty() || (from == to && from == 0)) {
        // Blocks go without a neighbour to keep the cursor's place: the first block is written again along.
        if (from > 0) {
            QTextCursor cut(&doc);
            const QTextBlock before = doc.findBlockByNumber(from - 1);
            const QTextBlock last = doc.findBlockByNumber(to - 1);
            // The cut runs from the end of the previous line's text to the end of the last removed
            // line, taking the separators with it. Starting at the first removed block instead
            // would leave an empty one behind.
            cut.setPosition(before.position() + before.length() - 1);
            cut.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            return;
        }
        // At the top there is no previous line to work from, so the line after the range is read
        // and written again with the new ones. Inserting one line before block 0 becomes replacing
        // block 0 with two lines. The second call then has a non-empty range and non-empty lines,
        // so it cannot come back here.
        QList<DocLine> kept = lines;
        int end = to;
        if (to < count) {
            kept.append(readDocLine(doc.findBlockByNumber(to)));
            end = to + 1;
        } else if (kept.isEmpty()) {
            kept.append(DocLine(DocLineFields{}));  // the text never goes empty
        }
        replaceDocLines(doc, 0, end, kept, look);
        return;
    }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    qsizetype next = 0;
    if (from < to) {
        // The range becomes one empty block, which takes the first new line.
        const QTextBlock first = doc.findBlockByNumber(from);
        const QTextBlock last = doc.findBlockByNumber(to - 1);
        cursor.setPosition(first.position());
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // The removal leaves one block with an old line's format; this replaces that format
        // entirely, so no property of the old line survives.
        cursor.setBlockFormat(doc_text::blockFormatFor(*lines[0], look));
        cursor.setBlockCharFormat(doc_text::charFormatFor(DocCharStyle(), lines[0]->kind, look));
        writeLineText(cursor, lines[0], look);
        next = 1;
    } else {
        // `from` is at least 1 here, since insertion at 0 was handled above. The cursor waits at
        // the end of the previous line, and each insertBlock moves it into the new block, which
        // keeps the lines in order.
        const QTextBlock before = doc.findBlockByNumber(from - 1);
        cursor.setPosition(before.position() + before.length() - 1);
    }
    for (; next < lines.size(); ++next) {
        cursor.insertBlock(doc_text::blockFormatFor(*lines[next], look),
                           doc_text::charFormatFor(DocCharStyle(), lines[next]->kind, look));
        writeLineText(cursor, lines[next], look);
    }
    cursor.endEditBlock();
}

}  // namespace tallowen
