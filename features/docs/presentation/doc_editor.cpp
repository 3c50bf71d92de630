#include "features/docs/presentation/doc_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/external_url.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_editor_gutter.h"
#include "features/docs/presentation/doc_format_bubble.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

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

constexpr TlIcon kClearIcon{0xe239};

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

DocBlockKind kindOf(const QTextBlockFormat& format) {
    const int kind = format.intProperty(kLineKind);
    if (kind < 0 || kind > int(DocBlockKind::divider)) return DocBlockKind::paragraph;
    return DocBlockKind(kind);
}

QTextBlockFormat blockFormatFor(const DocLineFields& line, const DocTextLook& look) {
    QTextBlockFormat format;
    format.setProperty(kLineId, line.id);
    format.setProperty(kLineKind, int(line.kind));
    format.setProperty(kLineDepth, line.depth);
    format.setProperty(kLineChecked, line.checked);
    if (line.listId) format.setProperty(kLineListId, *line.listId);
    if (line.start) format.setProperty(kLineStart, *line.start);
    if (line.language) format.setProperty(kLineLanguage, *line.language);
    if (line.keptBlock) format.setProperty(kLineKeptBlock, *line.keptBlock);
    if (line.keptContent) format.setProperty(kLineKeptContent, *line.keptContent);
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
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    }
    return format;
}

QTextCharFormat charFormatFor(const DocCharStyle& style, DocBlockKind kind, const DocTextLook& look) {
    QTextCharFormat format;
    QFont font = tlFont(kindSize(kind), kindWeight(kind));
    if (kind == DocBlockKind::code || style.has(DocMark::code)) font.setFamilies(fixedFamilies());
    format.setFont(font);
    if (style.has(DocMark::bold)) format.setFontWeight(std::max(700, kindWeight(kind)));
    if (style.has(DocMark::italic)) format.setFontItalic(true);
    if (style.has(DocMark::underline)) format.setFontUnderline(true);
    if (style.has(DocMark::strike)) format.setFontStrikeOut(true);
    if (style.has(DocMark::code) && look.codeFill.isValid()) format.setBackground(look.codeFill);
    if (style.href) {
        format.setFontUnderline(true);
        if (look.link.isValid()) format.setForeground(look.link);
        format.setProperty(kCharHref, *style.href);
    }
    format.setProperty(kCharMarks, style.marks);
    if (style.mentionId) {
        // Drawn as a chip by DocMentionChips.
        format.setObjectType(DocMentionChips::kObjectType);
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        format.setProperty(kCharMentionId, *style.mentionId);
    }
    if (style.mentionKind) format.setProperty(kCharMentionKind, int(*style.mentionKind));
    return format;
}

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
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        if (isKeptLine(b)) return true;
        if (b == last) break;
    }
    return false;
}

DocTextLook lookOf(const QWidget* widget) {
    const TlColors& colors = TlTheme::of(widget).colors();
    return {colors.primaryText, colors.surface2};
}


// A mention written out as text ("@" and the name, "#" and the task's key or name), for code lines.
QString mentionText(const DocCharStyle& style, const DocMentions& mentions) {
    if (!style.mentionId) return {};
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
    format.clearProperty(kCharMentionId);
    format.clearProperty(kCharMentionKind);
    format.clearProperty(QTextFormat::ObjectType);
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return format;
}

}  // namespace

// ---- mention chips ----

namespace {

constexpr qreal kChipPad = 6;
constexpr qreal kChipDot = 7;
constexpr qreal kChipDotGap = 5;
constexpr qreal kChipMaxText = 240;

// The chip's font: the character's own font over the document's, at nine tenths of its size in pixels.
QFont chipFont(const QTextFormat& format, const QTextDocument* doc) {
    QFont font = format.toCharFormat().font();
    if (doc) font = font.resolve(doc->defaultFont());
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, int(std::lround((size > 0 ? size : 15) * 0.9))));
    font.setWeight(QFont::Weight(600));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace

QString DocMentionChips::chipText(const QTextFormat& format) const {
    const QString id = format.stringProperty(kCharMentionId);
    if (DocMentionKind(format.intProperty(kCharMentionKind)) == DocMentionKind::task) {
        const auto task = directory.tasks.constFind(id);
        if (task == directory.tasks.cend() || task->unavailable) return unavailableTask;
        QStringList parts;
        if (task->taskKey && !task->taskKey->isEmpty()) parts << *task->taskKey;
        if (!task->name.isEmpty()) parts << task->name;
        return parts.join(u' ');
    }
    const auto member = directory.members.constFind(id);
    if (member == directory.members.cend() || member->unavailable) return unavailableMember;
    return QStringLiteral("@") + member->name;
}

bool DocMentionChips::opensTask(const QTextFormat& format) const {
    if (!format.hasProperty(kCharMentionId)) return false;
    if (DocMentionKind(format.intProperty(kCharMentionKind)) != DocMentionKind::task) return false;
    const auto task = directory.tasks.constFind(format.stringProperty(kCharMentionId));
    return task != directory.tasks.cend() && !task->unavailable;
}

namespace {

bool hasStatusDot(const DocMentions& directory, const QTextFormat& format) {
    if (DocMentionKind(format.intProperty(kCharMentionKind)) != DocMentionKind::task) return false;
    const auto task = directory.tasks.constFind(format.stringProperty(kCharMentionId));
    return task != directory.tasks.cend() && !task->unavailable && task->statusColor;
}

}  // namespace

QSizeF DocMentionChips::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) {
    const QFontMetricsF metrics(chipFont(format, doc));
    const qreal text = std::min(kChipMaxText, metrics.horizontalAdvance(chipText(format)));
    const qreal dot = hasStatusDot(directory, format) ? kChipDot + kChipDotGap : 0;
    return {std::ceil(text + dot + 2 * kChipPad + 2), std::ceil(metrics.height() + 4)};
}

void DocMentionChips::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                                 const QTextFormat& format) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF chip = rect.adjusted(1.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(chip, 6, 6);
    qreal x = chip.left() + kChipPad;
    if (hasStatusDot(directory, format)) {
        const QColor dot = colorFromHex(*directory.tasks.value(format.stringProperty(kCharMentionId)).statusColor);
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        painter->drawEllipse(QRectF(x, chip.center().y() - kChipDot / 2, kChipDot, kChipDot));
        x += kChipDot + kChipDotGap;
    }
    const QFont font = chipFont(format, doc);
    painter->setFont(font);
    painter->setPen(text);
    const qreal room = chip.right() - kChipPad - x + 1;
    const QString shown = QFontMetricsF(font).elidedText(chipText(format), Qt::ElideRight, room);
    painter->drawText(QRectF(x, chip.top(), room + 1, chip.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

void writeDocLines(QTextDocument& doc, const QList<DocLine>& lines, const DocTextLook& look) {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const DocLine& line = lines[i];
        const QTextBlockFormat block = blockFormatFor(*line, look);
        const QTextCharFormat plain = charFormatFor(DocCharStyle(), line->kind, look);
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(plain);
        } else {
            cursor.insertBlock(block, plain);
        }
        for (const DescriptionRun& run : descriptionRuns(line->text)) {
            // A line break inside a line (a code block's) stays inside its block.
            QString piece = line->text.text().mid(run.start, run.length);
            piece.replace(u'\n', QChar::LineSeparator);
            cursor.insertText(piece, charFormatFor(run.style, line->kind, look));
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
        if (seen.contains(line->id)) line = line.copyWith([](DocLineFields& f) { f.id = newDocId(); });
        seen.insert(line->id);
        lines.append(std::move(line));
    }
    return lines;
}

DocLine readDocLine(const QTextBlock& block) {
    DocLineFields line = fieldsOf(block);
    QString text;
    QList<DocCharStyle> styles;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        QString piece = fragment.text();
        piece.replace(QChar::LineSeparator, u'\n');
        const DocCharStyle style = styleOf(fragment.charFormat());
        text += piece;
        for (qsizetype k = 0; k < piece.size(); ++k) styles.append(style);
    }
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
        cursor.insertText(piece, charFormatFor(run.style, line->kind, look));
    }
}

}  // namespace

void replaceDocLines(QTextDocument& doc, int from, int to, const QList<DocLine>& lines, const DocTextLook& look) {
    const int count = doc.blockCount();
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    if (from == to && lines.isEmpty()) return;
    if (lines.isEmpty() || (from == to && from == 0)) {
        // Blocks go without a neighbour to keep the cursor's place: the first block is written again along.
        if (from > 0) {
            QTextCursor cut(&doc);
            const QTextBlock before = doc.findBlockByNumber(from - 1);
            const QTextBlock last = doc.findBlockByNumber(to - 1);
            cut.setPosition(before.position() + before.length() - 1);
            cut.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            return;
        }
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
        cursor.setBlockFormat(blockFormatFor(*lines[0], look));
        cursor.setBlockCharFormat(charFormatFor(DocCharStyle(), lines[0]->kind, look));
        writeLineText(cursor, lines[0], look);
        next = 1;
    } else {
        const QTextBlock before = doc.findBlockByNumber(from - 1);
        cursor.setPosition(before.position() + before.length() - 1);
    }
    for (; next < lines.size(); ++next) {
        cursor.insertBlock(blockFormatFor(*lines[next], look), charFormatFor(DocCharStyle(), lines[next]->kind, look));
        writeLineText(cursor, lines[next], look);
    }
    cursor.endEditBlock();
}

// ---- the text field ----

class DocTextEdit : public QTextEdit {
public:
    explicit DocTextEdit(QWidget* parent) : QTextEdit(parent) {
        setAcceptRichText(false);
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
        connect(this, &QTextEdit::cursorPositionChanged, this, [this] { lockKeptLines(); });
        connect(this, &QTextEdit::selectionChanged, this, [this] { lockKeptLines(); });
        connect(this, &QTextEdit::selectionChanged, this, [this] {
            if (!textCursor().hasSelection()) hideBubble();
        });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideBubble(); });
    }
    ~DocTextEdit() override { delete bubble; }

    // The format bubble over a selection: shown once a double click selected a word or a drag selected
    // text, hidden by the next press, a collapsed selection, scrolling, Escape or the focus leaving.
    QPointer<DocFormatBubble> bubble;
    bool bubbleMode = false;  // the keyboard's menu key shows the bubble rather than the text menu
    bool dragging = false;
    void showBubble();
    void hideBubble() {
        bubbleMode = false;
        if (bubble) bubble->hide();
    }
    bool bubbleShown() const { return bubble && bubble->isVisible(); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QTextEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        if (dragging && textCursor().hasSelection()) showBubble();
        dragging = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        hideBubble();
        QTextEdit::mouseDoubleClickEvent(event);
        // Once the word is selected.
        if (event->button() == Qt::LeftButton) QTimer::singleShot(0, this, [this] { showBubble(); });
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // A right click shows the standard text menu; the menu key shows the bubble while it is in use.
        if (event->reason() != QContextMenuEvent::Mouse && bubbleMode && textCursor().hasSelection()) {
            showBubble();
            return;
        }
        hideBubble();
        QTextEdit::contextMenuEvent(event);
    }

    // Lines a newer client wrote stay as they are: while the caret or the selection is on one, the field
    // takes no typing, pasting or dropping; the caret still moves and the text can be copied.
    void lockKeptLines() {
        const bool lock = locked || touchesKeptLine(textCursor());
        if (lock == isReadOnly()) return;
        setReadOnly(lock);
        if (lock) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    bool locked = false;  // the whole text is read only (set by the editor's owner)

    // Room at the left of the text for the document mode's gutter.
    void setGutterWidth(int width) { setViewportMargins(width, 0, 0, 0); }

    // As tall as the text, from about four lines up to a screenful; beyond that the text scrolls.
    QSize sizeHint() const override {
        const int text = int(std::ceil(document()->size().height())) + frameWidth() * 2 + 2;
        return {QTextEdit::sizeHint().width(), std::clamp(text, 96, 420)};
    }
    QSize minimumSizeHint() const override { return {120, 96}; }

    DocTextLook look;

    DocEditor* editor = nullptr;
    DocMentionChips* chips = nullptr;

    // The mention character at `position` when it is one that opens a task.
    bool opensTaskAt(int position, QString* id = nullptr) const {
        if (!chips || position < 0 || position >= document()->characterCount() - 1) return false;
        if (document()->characterAt(position) != QChar::ObjectReplacementCharacter) return false;
        const QTextBlock block = document()->findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (position < fragment.position() || position >= fragment.position() + fragment.length()) continue;
            if (!chips->opensTask(fragment.charFormat())) return false;
            if (id) *id = fragment.charFormat().stringProperty(kCharMentionId);
            return true;
        }
        return false;
    }

    // The task chip under a point of the viewport, if any.
    std::optional<QString> taskChipAt(const QPointF& pos) const {
        const QPointF at = pos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const int hit = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
        for (int position : {hit - 1, hit}) {
            QString id;
            if (!opensTaskAt(position, &id)) continue;
            const QTextBlock block = document()->findBlock(position);
            const QTextLayout* layout = block.layout();
            const QRectF box = document()->documentLayout()->blockBoundingRect(block);
            const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
            if (!line.isValid()) continue;
            const qreal left = box.left() + line.cursorToX(position - block.position());
            const qreal right = box.left() + line.cursorToX(position - block.position() + 1);
            const qreal top = box.top() + line.y();
            if (at.x() >= left && at.x() <= right && at.y() >= top && at.y() <= top + line.height()) return id;
        }
        return std::nullopt;
    }

    // Overrides stay public: the editor calls the line operations below.
    bool event(QEvent* event) override {
        // Ctrl+K belongs to the link dialog while the text has focus, ahead of the window's shortcuts.
        if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_K && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                event->accept();
                return true;
            }
        }
        // Tab picks from an open suggestion menu, and otherwise indents: it never moves the focus out of an
        // editable text.
        if (event->type() == QEvent::KeyPress && tabKey(static_cast<QKeyEvent*>(event))) return true;
        return QTextEdit::event(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QTextEdit::focusOutEvent(event);
        // The window going to the background keeps the menu; the focus moving elsewhere closes it.
        if (editor && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
            editor->closeMenu();
            hideBubble();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        if (editor && editor->menuKey(event)) return;
        if (event->key() == Qt::Key_Escape && bubbleShown()) {
            hideBubble();
            return;
        }
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_K && mods == Qt::ControlModifier) {
            if (editor) editor->editLink();
            return;
        }
        // Joining a line onto a kept one, or a kept one onto it, would change the kept line as well.
        const QTextCursor caret = textCursor();
        if (!caret.hasSelection() &&
            ((event->key() == Qt::Key_Backspace && caret.atBlockStart() && isKeptLine(caret.block().previous())) ||
             (event->key() == Qt::Key_Delete && caret.atBlockEnd() && isKeptLine(caret.block().next())))) {
            event->accept();
            return;
        }
        const DocBlockKind kind = kindOf(caret.block().blockFormat());
        if (kind == DocBlockKind::divider && !caret.hasSelection() && dividerKey(event)) {
            afterEdit(false);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (mods & (Qt::ControlModifier | Qt::MetaModifier)) {
                QTextEdit::keyPressEvent(event);
                return;
            }
            QString task;
            if (mods == Qt::NoModifier && !caret.hasSelection() && opensTaskAt(caret.position(), &task) && editor &&
                editor->m_options.onOpenTask) {
                editor->m_options.onOpenTask(task);
                return;
            }
            if (kind == DocBlockKind::code) {
                codeEnter();
            } else if (mods & Qt::ShiftModifier) {
                // A line break inside the block.
                QTextCursor c = textCursor();
                c.insertText(QString(QChar::LineSeparator));
                setTextCursor(c);
            } else {
                newLine();
            }
            afterEdit(false);
            return;
        }
        if (event->key() == Qt::Key_Backspace && !caret.hasSelection() && caret.atBlockStart() && mods == Qt::NoModifier) {
            backspaceAtStart();
            afterEdit(false);
            return;
        }
        if (event->key() == Qt::Key_Delete && !caret.hasSelection() && caret.atBlockEnd() && mods == Qt::NoModifier) {
            deleteAtEnd();
            afterEdit(false);
            return;
        }
        const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
        if (typing) dropMentionFromTyping();
        QTextEdit::keyPressEvent(event);
        if (typing) afterEdit(true);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!event->commitString().isEmpty()) dropMentionFromTyping();
        QTextEdit::inputMethodEvent(event);
        if (!event->commitString().isEmpty()) afterEdit(true);
    }

    // Tab and Shift+Tab (Ctrl, Alt and Meta left to the window). On a code line Tab types two spaces.
    bool tabKey(QKeyEvent* event) {
        if (isReadOnly() || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)) return false;
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (editor && editor->isMenuOpen() && event->key() == Qt::Key_Tab && editor->menuKey(event)) return true;
        const bool out = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QTextCursor caret = textCursor();
        if (!out && kindOf(caret.block().blockFormat()) == DocBlockKind::code) {
            caret.insertText(QStringLiteral("  "));
            setTextCursor(caret);
        } else {
            indent(caret.block(), out ? -1 : 1);
        }
        afterEdit(false);
        return true;
    }

    // Moves a line and the lines nested under it one level in (+1) or out (-1). In, a line goes only under a
    // list item, quote or callout at its own level above it; levels run from 0 to 6.
    bool indent(const QTextBlock& block, int delta) {
        if (!block.isValid() || isKeptLine(block)) return false;
        const int depth = fieldsOf(block).depth;
        if (depth + delta < 0 || depth + delta > kMaxDepth) return false;
        if (delta > 0) {
            QTextBlock above = block.previous();
            while (above.isValid() && fieldsOf(above).depth > depth) above = above.previous();
            if (!above.isValid() || fieldsOf(above).depth != depth || !canNest(kindOf(above.blockFormat()))) return false;
        }
        QTextCursor edit(document());
        edit.beginEditBlock();
        for (QTextBlock b = block; b.isValid() && (b == block || fieldsOf(b).depth > depth); b = b.next()) {
            DocLineFields fields = fieldsOf(b);
            fields.depth += delta;
            setLineFields(b, fields);
        }
        edit.endEditBlock();
        return true;
    }

    // Keys on a divider, which holds no text: Enter adds a paragraph below, Backspace and Delete remove the
    // divider; typed text is not taken (a divider's text would be lost on saving).
    bool dividerKey(QKeyEvent* event) {
        QTextCursor c = textCursor();
        const QTextBlock block = c.block();
        if (tlIsPlainReturn(event)) {
            c.movePosition(QTextCursor::EndOfBlock);
            DocLineFields below;
            below.depth = fieldsOf(block).depth;
            c.insertBlock(blockFormatFor(below, look), charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
            setTextCursor(c);
            return true;
        }
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            const bool backwards = event->key() == Qt::Key_Backspace && block.previous().isValid();
            const QTextBlock other = backwards ? block.previous() : block.next();
            if (!other.isValid()) return true;  // the only line stays
            const int target = backwards ? other.position() + other.length() - 1 : block.position();
            removeBlock(block);
            QTextCursor at(document());
            at.setPosition(std::min(target, document()->characterCount() - 1));
            setTextCursor(at);
            return true;
        }
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }

    // Text typed right after a mention is plain text, not part of the mention.
    void dropMentionFromTyping() {
        QTextCursor c = textCursor();
        if (c.hasSelection()) return;
        const QTextCharFormat format = c.charFormat();
        if (format.hasProperty(kCharMentionId) || format.objectType() != QTextFormat::NoObject) {
            c.setCharFormat(withoutMention(format));
            setTextCursor(c);
        }
    }

    // After the text changed by a key: the line's prefix shortcut, then the suggestion menu.
    void afterEdit(bool typed) {
        if (!editor) return;
        if (typed) editor->applyShortcut();
        editor->updateMenu();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QTextEdit::mouseMoveEvent(event);
        if (event->buttons() == Qt::NoButton) {
            viewport()->setCursor(taskChipAt(event->position()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    }

    // Enter in a code line: a line break, or, on an empty last line of the block, a paragraph below.
    void codeEnter() {
        QTextCursor c = textCursor();
        const QString text = c.block().text();
        if (!c.hasSelection() && c.atBlockEnd() && text.endsWith(QChar::LineSeparator)) {
            c.beginEditBlock();
            c.deletePreviousChar();
            DocLineFields fields;
            fields.depth = fieldsOf(c.block()).depth;
            c.insertBlock(blockFormatFor(fields, look), charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
            c.endEditBlock();
            setTextCursor(c);
            return;
        }
        c.insertText(QString(QChar::LineSeparator));
        setTextCursor(c);
    }

    void setLineFields(QTextBlock block, const DocLineFields& fields) {
        QTextCursor at(block);
        at.setBlockFormat(blockFormatFor(fields, look));
    }

    // Removes a whole block (a divider) from the document.
    void removeBlock(QTextBlock block) {
        QTextCursor c(block);
        if (block.next().isValid()) {
            c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        } else if (block.previous().isValid()) {
            c.setPosition(block.previous().position() + block.previous().length() - 1);
            c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }

    // The characters of `block` made plain text of a code line (mentions written out).
    void plainForCode(QTextBlock block) {
        const DocMentions mentions = chips ? chips->directory : DocMentions();
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const DocCharStyle style = styleOf(fragment.charFormat());
            if (!style.mentionId) {
                text += fragment.text();
                continue;
            }
            for (int k = 0; k < fragment.length(); ++k) text += mentionText(style, mentions);
        }
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(text, charFormatFor(DocCharStyle(), DocBlockKind::code, look));
    }

    void backspaceAtStart() {
        const QTextBlock block = textCursor().block();
        DocLineFields fields = fieldsOf(block);
        const QTextBlock previous = block.previous();
        QTextCursor c = textCursor();
        c.beginEditBlock();
        switch (fields.kind) {
        case DocBlockKind::code:
            if (block.text().isEmpty() && editor) editor->turnLine(block, DocBlockKind::paragraph);
            break;
        case DocBlockKind::paragraph:
            if (fields.depth > 0) {
                indent(block, -1);
            } else if (!previous.isValid()) {
                // The first line: nothing to join.
            } else if (kindOf(previous.blockFormat()) == DocBlockKind::divider) {
                removeBlock(previous);
            } else {
                if (kindOf(previous.blockFormat()) == DocBlockKind::code) plainForCode(block);
                QTextCursor join(document());
                join.setPosition(block.position());
                join.deletePreviousChar();
                c.setPosition(join.position());
            }
            break;
        default:
            if (editor) editor->turnLine(block, DocBlockKind::paragraph);
            break;
        }
        c.endEditBlock();
        setTextCursor(c);
    }

    void deleteAtEnd() {
        const QTextBlock block = textCursor().block();
        const QTextBlock next = block.next();
        if (!next.isValid()) return;  // the last line: nothing to join
        QTextCursor c = textCursor();
        c.beginEditBlock();
        if (kindOf(next.blockFormat()) == DocBlockKind::divider) {
            QTextCursor range(document());
            range.setPosition(next.position() - 1);
            range.setPosition(next.position() + next.length() - 1, QTextCursor::KeepAnchor);
            range.removeSelectedText();
        } else {
            const bool code = kindOf(block.blockFormat()) == DocBlockKind::code ||
                              kindOf(next.blockFormat()) == DocBlockKind::code;
            if (code) plainForCode(next);
            if (code && kindOf(block.blockFormat()) != DocBlockKind::code) plainForCode(block);
            QTextCursor join(document());
            join.setPosition(block.position() + block.length() - 1);
            join.deleteChar();
        }
        c.endEditBlock();
        c.setPosition(block.position() + block.length() - 1);
        setTextCursor(c);
    }

    void insertFromMimeData(const QMimeData* source) override {
        // Pasted text arrives plain; each of its lines becomes a line of the caret's kind.
        if (!source || !source->hasText() || isReadOnly() || touchesKeptLine(textCursor())) return;
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        text.replace(QChar::ParagraphSeparator, u'\n');
        // Mentions only come from the menus: a pasted object character is dropped.
        text.remove(QChar::ObjectReplacementCharacter);
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        const QStringList parts = text.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) splitBlock(cursor);
            cursor.insertText(parts[i], withoutMention(cursor.charFormat()));
        }
        cursor.endEditBlock();
        setTextCursor(cursor);
    }

    // Copied text carries each mention written out ("@" and the name), not the object character.
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        const QTextCursor selection = textCursor();
        const DocMentions mentions = chips ? chips->directory : DocMentions();
        const int from = selection.selectionStart();
        const int to = selection.selectionEnd();
        QString text;
        for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
            if (b.position() > from) text += u'\n';
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int start = std::max(from, fragment.position());
                const int end = std::min(to, fragment.position() + fragment.length());
                if (start >= end) continue;
                const DocCharStyle style = styleOf(fragment.charFormat());
                if (style.mentionId) {
                    for (int k = start; k < end; ++k) text += mentionText(style, mentions);
                } else {
                    text += fragment.text().mid(start - fragment.position(), end - start);
                }
            }
        }
        text.replace(QChar::LineSeparator, u'\n');
        data->setText(text);
        return data;
    }

    void mousePressEvent(QMouseEvent* event) override {
        hideBubble();
        dragging = event->button() == Qt::LeftButton;
        if (event->button() == Qt::LeftButton) {
            if (const std::optional<QString> task = taskChipAt(event->position());
                task && editor && editor->m_options.onOpenTask) {
                editor->m_options.onOpenTask(*task);
                return;
            }
        }
        // A click on a tick box's marker ticks it.
        const QTextBlock block = markerBlockAt(event->position());
        if (block.isValid() && kindOf(block.blockFormat()) == DocBlockKind::check) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setProperty(kLineChecked, !format.boolProperty(kLineChecked));
            cursor.setBlockFormat(format);
            return;
        }
        QTextEdit::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QTextEdit::paintEvent(event);
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlTheme::of(this).colors();
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        const qreal margin = document()->documentMargin();
        QList<int> counters;
        p.setFont(tlFont(13.5, 400));
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            const DocBlockKind kind = kindOf(format);
            const int depth = std::max(0, format.intProperty(kLineDepth));
            if (counters.size() > depth + 1) counters.resize(depth + 1);
            if (counters.size() < depth + 1) counters.resize(depth + 1, 0);
            int number = 0;
            if (kind == DocBlockKind::numbered) {
                number = ++counters[depth];
            } else {
                counters[depth] = 0;
            }
            if (!docIsListKind(kind) && kind != DocBlockKind::quote && kind != DocBlockKind::callout) continue;
            const QRectF box = document()->documentLayout()->blockBoundingRect(block).translated(offset);
            if (box.bottom() < 0 || box.top() > viewport()->height()) continue;
            const qreal x = margin + depth * kIndentPerDepth;
            if (!docIsListKind(kind)) {
                p.fillRect(QRectF(x, box.top() + format.topMargin(), kQuoteBar,
                                  box.height() - format.topMargin() - format.bottomMargin()),
                           colors.border);
                continue;
            }
            const QTextLayout* layout = block.layout();
            if (!layout || layout->lineCount() == 0) continue;
            const QTextLine first = layout->lineAt(0);
            const qreal baseline = box.top() + first.y() + first.ascent();
            DocLineFields fields;
            fields.kind = kind;
            fields.checked = format.boolProperty(kLineChecked);
            p.setPen(colors.text2);
            p.drawText(QPointF(x, baseline), descriptionMarker(DocLine(fields), number));
        }
    }

private:
    QTextBlock markerBlockAt(const QPointF& pos) const {
        const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QPointF at = pos + offset;
        const qreal margin = document()->documentMargin();
        const QTextBlock block = document()->findBlock(document()->documentLayout()->hitTest(at, Qt::FuzzyHit));
        if (!block.isValid() || !docIsListKind(kindOf(block.blockFormat()))) return {};
        const qreal x = margin + std::max(0, block.blockFormat().intProperty(kLineDepth)) * kIndentPerDepth;
        if (at.x() < x || at.x() > x + kMarkerColumn) return {};
        return block;
    }

    // A new line after the caret: a fresh id, the same kind (a heading is followed by a paragraph), never
    // ticked. Return on an empty list item turns it into a paragraph instead.
    void newLine() {
        QTextCursor cursor = textCursor();
        const QTextBlock block = cursor.block();
        const DocBlockKind kind = kindOf(block.blockFormat());
        // Enter on an empty list item moves it out one level, then makes it a paragraph; on an empty quote or
        // callout it makes a paragraph at once.
        if (block.text().isEmpty() && !cursor.hasSelection() &&
            (docIsListKind(kind) || kind == DocBlockKind::quote || kind == DocBlockKind::callout)) {
            DocLineFields fields = fieldsOf(block);
            if (docIsListKind(kind) && fields.depth > 0) {
                indent(block, -1);
                return;
            }
            fields.kind = DocBlockKind::paragraph;
            cursor.setBlockFormat(blockFormatFor(fields, look));
            cursor.setBlockCharFormat(charFormatFor(DocCharStyle(), fields.kind, look));
            setTextCursor(cursor);
            return;
        }
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        splitBlock(cursor);
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
    }

    // The new line takes the kind of the line it was split from; a heading, quote or callout split at its end
    // is followed by a paragraph.
    void splitBlock(QTextCursor& cursor) {
        DocLineFields fields = fieldsOf(cursor.block());
        fields.id = newDocId();
        fields.checked = false;
        fields.start.reset();
        fields.language.reset();
        fields.keptBlock.reset();
        fields.keptContent.reset();
        const bool tailEmpty = cursor.atBlockEnd();
        if (fields.kind == DocBlockKind::divider || (!docIsListKind(fields.kind) && tailEmpty)) {
            fields.kind = DocBlockKind::paragraph;
        }
        QTextCharFormat typing = withoutMention(cursor.charFormat());
        if (fields.kind != kindOf(cursor.block().blockFormat())) {
            typing = charFormatFor(styleOf(typing), fields.kind, look);
        }
        cursor.insertBlock(blockFormatFor(fields, look), typing);
    }
};

// ---- the editor ----

DocEditor::DocEditor(DocEditorOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_tapRegion(this) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* toolbar = new QHBoxLayout();
    toolbar->setContentsMargins(6, 6, 6, 0);
    toolbar->setSpacing(2);
    m_kindChip = new DeskMenuChip(l10n.docsParagraph(), TlIcon(), false, {}, this);
    m_kindChip->setToolTip(l10n.docsTurnInto());
    m_kindChip->setAccessibleName(l10n.docsTurnInto());
    toolbar->addWidget(m_kindChip);
    m_toolControls.append(m_kindChip);
    toolbar->addSpacing(6);
    const auto addButton = [this, toolbar](const TlIcon& icon, const QString& tip, std::function<void()> run) {
        auto* button = new TlIconButton(icon, tip, 30, this);
        button->setStyle(TlIconButtonStyle::ghost);
        connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
        toolbar->addWidget(button);
        m_toolControls.append(button);
        return button;
    };
    for (DocMark mark : kDocBubbleMarks) {
        // Inline code is a mark of documents only.
        if (mark == DocMark::code && !m_options.documentMode) continue;
        m_markButtons.append(addButton(docMarkIcon(mark), docMarkLabel(l10n, mark), [this, mark] { toggleMark(mark); }));
    }
    addButton(kDocLinkIcon, l10n.docsEditLink(), [this] { editLink(); });
    addButton(kClearIcon, l10n.docsClearFormatting(), [this] { clearFormatting(); });
    toolbar->addStretch(1);
    column->addLayout(toolbar);

    m_edit = new DocTextEdit(this);
    m_edit->look = lookOf(this);
    m_edit->editor = this;
    m_chips = new DocMentionChips(this);
    m_chips->directory = m_options.mentions;
    m_edit->chips = m_chips;
    m_edit->document()->documentLayout()->registerHandler(DocMentionChips::kObjectType, m_chips);
    {
        const TlColors& colors = TlTheme::of(this).colors();
        m_chips->fill = colors.surface2;
        m_chips->border = colors.border;
        m_chips->text = colors.text2;
        m_chips->unavailableMember = l10n.docsUnavailableMember();
        m_chips->unavailableTask = l10n.docsUnavailableTask();
    }
    m_edit->setAccessibleName(l10n.docsPageBody());
    column->addWidget(m_edit);
    if (m_options.documentMode) {
        m_edit->setGutterWidth(DocEditorGutter::kWidth);
        m_gutter = new DocEditorGutter(this, m_edit);
    }
    setFocusProxy(m_edit);

    QList<DocLine> lines = m_options.initialLines.value_or(QList<DocLine>());
    if (lines.isEmpty()) lines.append(DocLine(DocLineFields{}));
    writeDocLines(*m_edit->document(), lines, m_edit->look);
    m_edit->document()->clearUndoRedoStacks();
    m_edit->lockKeptLines();
    connect(m_edit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { forgetReadLines(position, added); });
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &DocEditor::edited);
    // An undo or redo can change the caret's line kind without moving the caret.
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (currentKind() != m_shownKind) syncToolbar();
    });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &DocEditor::syncToolbar);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_applying) updateMenu();
    });

    const auto shortcut = [this](const QKeySequence& keys, std::function<void()> run) {
        auto* s = new QShortcut(keys, m_edit, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [run = std::move(run)] { run(); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0), [this] { setBlockKind(DocBlockKind::paragraph); });
    shortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2), [this] { setBlockKind(DocBlockKind::heading2); });
    shortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3), [this] { setBlockKind(DocBlockKind::heading3); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_8), [this] { setBlockKind(DocBlockKind::bullet); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_7), [this] { setBlockKind(DocBlockKind::numbered); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { toggleMark(DocMark::bold); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_I), [this] { toggleMark(DocMark::italic); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_U), [this] { toggleMark(DocMark::underline); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { toggleMark(DocMark::strike); });
    if (m_options.documentMode) shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { toggleMark(DocMark::code); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash), [this] { clearFormatting(); });
    syncToolbar();
}

DocEditor::~DocEditor() {
    qApp->removeEventFilter(this);
    delete m_gutter;  // it watches the text, which goes next
}

void DocEditor::setReadOnly(bool readOnly) {
    m_edit->locked = readOnly;
    m_edit->lockKeptLines();
}

bool DocEditor::isReadOnly() const {
    return m_edit->locked;
}

namespace {

// A block's line as last read; dropped as soon as the block's text or formats change.
struct ReadLine : QTextBlockUserData {
    explicit ReadLine(DocLine read) : line(std::move(read)) {}
    DocLine line;
};

}  // namespace

QList<DocLine> DocEditor::lines() const {
    // Only the blocks changed since the last call are read again: a keystroke reads one line, not all.
    const QTextDocument& doc = *m_edit->document();
    QList<DocLine> lines;
    lines.reserve(doc.blockCount());
    QSet<QString> seen;
    seen.reserve(doc.blockCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        auto* read = static_cast<ReadLine*>(block.userData());
        if (!read) {
            read = new ReadLine(readDocLine(block));
            block.setUserData(read);
        }
        DocLine line = read->line;
        if (seen.contains(line->id)) line = line.copyWith([](DocLineFields& f) { f.id = newDocId(); });
        seen.insert(line->id);
        lines.append(std::move(line));
    }
    return lines;
}

void DocEditor::forgetReadLines(int position, int length) {
    // Text or formats changed in [position, position + length]: the blocks there are read again.
    const QTextDocument* doc = m_edit->document();
    QTextBlock block = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(position + length);
    for (; block.isValid(); block = block.next()) {
        block.setUserData(nullptr);
        if (block == last) break;
    }
}

QTextEdit* DocEditor::textEdit() const {
    return m_edit;
}

QList<DocEditor::OutlineEntry> DocEditor::outline() const {
    QList<OutlineEntry> entries;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        const DocLineFields fields = fieldsOf(block);
        const int level = int(fields.kind);
        if (level < int(DocBlockKind::heading1) || level > int(DocBlockKind::heading3)) continue;
        QString label = block.text();
        label.remove(QChar::ObjectReplacementCharacter);
        label.replace(QChar::LineSeparator, u' ');
        entries.append({fields.id, label.simplified(), level});
    }
    return entries;
}

bool DocEditor::reveal(const QString& id) {
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        if (fieldsOf(block).id != id) continue;
        QTextCursor cursor(block);
        m_edit->setTextCursor(cursor);
        m_edit->ensureCursorVisible();
        m_edit->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

DocTextLook DocEditor::textLook() const {
    return m_edit->look;
}

void DocEditor::setTapRegion(QWidget* region) {
    m_tapRegion = region ? region : this;
}

void DocEditor::edited() {
    if (m_options.onChanged) m_options.onChanged(lines());
}

DocBlockKind DocEditor::currentKind() const {
    return kindOf(m_edit->textCursor().block().blockFormat());
}

void DocEditor::setBlockKind(DocBlockKind kind) {
    QTextCursor cursor = m_edit->textCursor();
    if (touchesKeptLine(cursor)) return;
    QTextDocument* doc = m_edit->document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    bool allAlready = true;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        allAlready = allAlready && kindOf(b.blockFormat()) == kind;
        if (b == last) break;
    }
    // A list kind chosen again turns the lines back into paragraphs.
    const DocBlockKind target = allAlready && docIsListKind(kind) ? DocBlockKind::paragraph : kind;
    const DocTextLook look = m_edit->look;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        DocLineFields fields = fieldsOf(b);
        fields.kind = target;
        QTextCursor at(b);
        at.setBlockFormat(blockFormatFor(fields, look));
        at.setBlockCharFormat(charFormatFor(DocCharStyle(), target, look));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCursor piece(doc);
            piece.setPosition(fragment.position());
            piece.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            piece.setCharFormat(charFormatFor(styleOf(fragment.charFormat()), target, look));
        }
        if (b == last) break;
    }
    edit.endEditBlock();
    syncToolbar();
}

namespace {

// Applies `change` to the style of every character of the cursor's selection.
void restyleSelection(QTextDocument* doc, const QTextCursor& cursor, const DocTextLook& look,
                      const std::function<DocCharStyle(DocCharStyle)>& change) {
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const DocBlockKind kind = kindOf(b.blockFormat());
        QList<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end) continue;
            pieces.append({{start, end}, charFormatFor(change(styleOf(fragment.charFormat())), kind, look)});
        }
        for (const auto& [range, format] : pieces) {
            QTextCursor piece(doc);
            piece.setPosition(range.first);
            piece.setPosition(range.second, QTextCursor::KeepAnchor);
            piece.setCharFormat(format);
        }
    }
    edit.endEditBlock();
}

}  // namespace

void DocEditor::toggleMark(DocMark mark) {
    QTextCursor cursor = m_edit->textCursor();
    if (touchesKeptLine(cursor)) return;
    const DocBlockKind kind = currentKind();
    if (kind == DocBlockKind::code || kind == DocBlockKind::divider) return;  // plain text only
    if (!cursor.hasSelection()) {
        // The mark of what is typed next.
        DocCharStyle style = styleOf(m_edit->currentCharFormat());
        style.marks ^= markBit(mark);
        m_edit->setCurrentCharFormat(charFormatFor(style, kind, m_edit->look));
        return;
    }
    bool all = true;
    {
        QTextDocument* doc = m_edit->document();
        const int from = cursor.selectionStart();
        const int to = cursor.selectionEnd();
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to && all; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (std::max(from, fragment.position()) >= std::min(to, fragment.position() + fragment.length())) continue;
                if (!styleOf(fragment.charFormat()).has(mark)) {
                    all = false;
                    break;
                }
            }
        }
    }
    restyleSelection(m_edit->document(), cursor, m_edit->look, [mark, all](DocCharStyle style) {
        if (all) {
            style.marks &= ~markBit(mark);
        } else {
            style.marks |= markBit(mark);
        }
        return style;
    });
}

bool DocEditor::setLink(const std::optional<QString>& href) {
    if (href && !isSafeExternalUrl(*href)) return false;
    QTextCursor cursor = m_edit->textCursor();
    if (touchesKeptLine(cursor)) return true;  // nothing to change there
    if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection()) {
        if (!href) return true;
        // Nothing to put the link on: the address itself becomes the linked text.
        DocCharStyle style = styleOf(cursor.charFormat());
        style.href = href->trimmed();
        cursor.insertText(href->trimmed(), charFormatFor(style, currentKind(), m_edit->look));
        return true;
    }
    const std::optional<QString> target = href ? std::optional<QString>(href->trimmed()) : std::nullopt;
    restyleSelection(m_edit->document(), cursor, m_edit->look, [target](DocCharStyle style) {
        style.href = target;
        return style;
    });
    return true;
}

void DocEditor::clearFormatting() {
    QTextCursor cursor = m_edit->textCursor();
    if (touchesKeptLine(cursor)) return;
    if (!cursor.hasSelection()) {
        DocCharStyle style = styleOf(m_edit->currentCharFormat());
        style.marks = 0;
        style.href.reset();
        m_edit->setCurrentCharFormat(charFormatFor(style, currentKind(), m_edit->look));
        return;
    }
    restyleSelection(m_edit->document(), cursor, m_edit->look, [](DocCharStyle style) {
        style.marks = 0;
        style.href.reset();
        return style;
    });
}

namespace {

// The style of the character at `position` of the document (the plain style past the end).
DocCharStyle styleAt(const QTextDocument* doc, int position) {
    if (position < 0 || position >= doc->characterCount() - 1) return {};
    const QTextBlock block = doc->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length()) {
            return styleOf(fragment.charFormat());
        }
    }
    return {};
}

// The link around a caret or a selection: the linked run of its line, as document positions.
std::optional<std::tuple<int, int, QString>> linkAround(const QTextCursor& cursor) {
    const QTextDocument* doc = cursor.document();
    const QTextBlock block = cursor.block();
    const int lineStart = block.position();
    const int lineEnd = block.position() + block.length() - 1;
    int at = cursor.selectionStart();
    std::optional<QString> href = at < lineEnd ? styleAt(doc, at).href : std::nullopt;
    if (!href && at > lineStart) href = styleAt(doc, --at).href;
    if (!href) return std::nullopt;
    int start = at;
    int end = at + 1;
    while (start > lineStart && styleAt(doc, start - 1).href == href) --start;
    while (end < lineEnd && styleAt(doc, end).href == href) ++end;
    return std::tuple<int, int, QString>{start, end, *href};
}

}  // namespace

void DocTextEdit::showBubble() {
    const QTextCursor cursor = textCursor();
    const DocBlockKind kind = kindOf(cursor.block().blockFormat());
    if (!editor || isReadOnly() || !isVisible() || !cursor.hasSelection() || kind == DocBlockKind::code ||
        kind == DocBlockKind::divider) {
        return;
    }
    QWidget* host = docPopupHost(this);
    if (!bubble || bubble->parentWidget() != host) {
        delete bubble;
        bubble = new DocFormatBubble(host);
        bubble->onMark = [this](DocMark mark) {
            hideBubble();
            editor->toggleMark(mark);
            setFocus(Qt::OtherFocusReason);
        };
        bubble->onLink = [this] {
            hideBubble();
            editor->editLink();
        };
    }
    // The marks every selected character has.
    int marks = ~0;
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (std::max(from, fragment.position()) >= std::min(to, fragment.position() + fragment.length())) continue;
            marks &= styleOf(fragment.charFormat()).marks;
        }
    }
    bubble->setState(marks == ~0 ? 0 : marks, linkAround(cursor).has_value());
    QTextCursor start(document());
    start.setPosition(from);
    QTextCursor end(document());
    end.setPosition(to);
    const QRect selected = cursorRect(start).united(cursorRect(end));
    bubbleMode = true;
    bubble->place(QRect(viewport()->mapTo(host, selected.topLeft()), selected.size()));
    bubble->show();
    bubble->raise();
}

DocFormatBubble* DocEditor::formatBubble() const {
    return m_edit->bubbleShown() ? m_edit->bubble.data() : nullptr;
}

void DocEditor::editLink() {
    QTextCursor cursor = m_edit->textCursor();
    if (m_edit->isReadOnly() || touchesKeptLine(cursor)) return;
    const DocBlockKind kind = currentKind();
    if (kind == DocBlockKind::code || kind == DocBlockKind::divider) return;
    if (cursor.block() != m_edit->document()->findBlock(cursor.selectionEnd())) return;  // one line at a time
    const auto link = linkAround(cursor);
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (!cursor.hasSelection() && link) {
        from = std::get<0>(*link);
        to = std::get<1>(*link);
    }
    const std::optional<QString> href = link ? std::optional<QString>(std::get<2>(*link)) : std::nullopt;
    const QString lineId = fieldsOf(cursor.block()).id;
    QPointer<DocEditor> self(this);
    closeMenu();
    runFor(this, showDocLinkDialog(this, href, from == to),
           [self, cursor, from, to, lineId](std::optional<DocLinkResult> result) {
               if (!self) return;
               // The line must still be there, where it was.
               const QTextBlock block = self->m_edit->document()->findBlock(from);
               if (!block.isValid() || fieldsOf(block).id != lineId || to > block.position() + block.length() - 1) return;
               self->m_edit->setTextCursor(cursor);
               self->m_edit->setFocus(Qt::OtherFocusReason);
               if (!result) return;
               const DocTextLook look = self->m_edit->look;
               const DocBlockKind kind = kindOf(block.blockFormat());
               QTextCursor range(self->m_edit->document());
               range.setPosition(from);
               range.setPosition(to, QTextCursor::KeepAnchor);
               if (!result->href) {
                   restyleSelection(self->m_edit->document(), range, look, [](DocCharStyle style) {
                       style.href.reset();
                       return style;
                   });
                   return;
               }
               const QString address = *result->href;
               if (from == to) {
                   DocCharStyle style;
                   style.href = address;
                   range.insertText(result->text.isEmpty() ? address : result->text, charFormatFor(style, kind, look));
                   self->m_edit->setTextCursor(range);
                   return;
               }
               restyleSelection(self->m_edit->document(), range, look, [address](DocCharStyle style) {
                   if (!style.mentionId) style.href = address;
                   return style;
               });
           });
}

QString docKindLabel(const AppLocalizations& l10n, DocBlockKind kind) {
    switch (kind) {
    case DocBlockKind::heading1: return l10n.docsHeading1();
    case DocBlockKind::heading2: return l10n.docsHeading2();
    case DocBlockKind::heading3: return l10n.docsHeading3();
    case DocBlockKind::bullet: return l10n.docsBulletList();
    case DocBlockKind::numbered: return l10n.docsNumberedList();
    case DocBlockKind::check: return l10n.docsTaskList();
    case DocBlockKind::quote: return l10n.docsQuote();
    case DocBlockKind::callout: return l10n.docsCallout();
    case DocBlockKind::code: return l10n.docsCode();
    case DocBlockKind::divider: return l10n.docsDivider();
    case DocBlockKind::paragraph: break;
    }
    return l10n.docsParagraph();
}

void DocEditor::syncToolbar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const DocBlockKind kind = currentKind();
    QList<DeskChoice> choices;
    for (DocBlockKind k : {DocBlockKind::paragraph, DocBlockKind::heading2, DocBlockKind::heading3,
                           DocBlockKind::bullet, DocBlockKind::numbered, DocBlockKind::check, DocBlockKind::quote,
                           DocBlockKind::code}) {
        // A description holds paragraphs, the two smaller headings and the two list kinds only.
        const bool inDescription = k != DocBlockKind::check && k != DocBlockKind::quote && k != DocBlockKind::code;
        if (!m_options.documentMode && !inDescription) continue;
        choices.append(DeskChoice{docKindLabel(l10n, k), k == kind, [this, k] {
                                      setBlockKind(k);
                                      m_edit->setFocus();
                                  }});
    }
    m_shownKind = kind;
    m_kindChip->setLabel(docKindLabel(l10n, kind));
    m_kindChip->setChildren(choices);
    // On a kept line the tools have nothing to change.
    const bool kept = touchesKeptLine(m_edit->textCursor());
    for (QWidget* control : m_toolControls) control->setEnabled(!kept);
}

void DocEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
    if (m_caretPlaced) return;
    m_caretPlaced = true;
    // The caret goes to the end of the last line once the editor has been laid out.
    QTimer::singleShot(0, this, [this] {
        QTextCursor cursor = m_edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
        m_edit->setFocus(Qt::OtherFocusReason);
    });
}

bool DocEditor::event(QEvent* event) {
    if (event->type() == QEvent::Hide) qApp->removeEventFilter(this);
    if (event->type() == TlThemeChangeEvent::eventType()) {
        // The colours of links and code follow the theme; the lines stay as they are.
        const QList<DocLine> current = lines();
        const QTextCursor cursor = m_edit->textCursor();
        const int position = cursor.position();
        m_edit->look = lookOf(this);
        const TlColors& colors = TlTheme::of(this).colors();
        m_chips->fill = colors.surface2;
        m_chips->border = colors.border;
        m_chips->text = colors.text2;
        const QSignalBlocker blocker(m_edit->document());
        m_edit->document()->clear();
        writeDocLines(*m_edit->document(), current, m_edit->look);
        QTextCursor restored(m_edit->document());
        restored.setPosition(std::min(position, m_edit->document()->characterCount() - 1));
        m_edit->setTextCursor(restored);
        m_edit->lockKeptLines();
    }
    return QWidget::event(event);
}

bool DocEditor::eventFilter(QObject* watched, QEvent* event) {
    // The bubble stays where it was put: a page scrolled or laid out anew under it hides it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_edit->bubbleShown() &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(m_edit)) {
        m_edit->hideBubble();
    }
    // An open menu stays by its trigger when the window changes size.
    if (event->type() == QEvent::Resize && m_open && (watched == window() || (m_menu && watched == m_menu->parentWidget()))) {
        QTimer::singleShot(0, this, [this] { placeMenu(); });
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !m_options.onTapOutside || !isVisible()) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target) return false;
    // A press travels up from the widget under the pointer; it counts once, at the first widget.
    auto* press = static_cast<QMouseEvent*>(event);
    if (press == m_lastPress && press->timestamp() == m_lastPressTime) return false;
    m_lastPress = press;
    m_lastPressTime = press->timestamp();
    if (target->window() != window()) return false;                                   // another window
    if (TlOverlayRoute::of(target) && !TlOverlayRoute::of(this)) return false;       // a dialog above
    QWidget* region = m_tapRegion ? m_tapRegion.data() : this;
    if (target == region || region->isAncestorOf(target)) return false;
    if (m_menu && (target == m_menu || m_menu->isAncestorOf(target))) return false;  // the suggestion menu
    // Reported after the press has been handled, so that the press itself still works.
    QTimer::singleShot(0, this, [this] {
        if (m_options.onTapOutside) m_options.onTapOutside();
    });
    return false;
}

// ---- suggestion menus and prefix shortcuts ----

namespace {

enum MenuKind { kSlash = 0, kMember = 1, kTask = 2 };

struct SlashKind {
    DocBlockKind kind;
    const char* words;
    bool inDescription;
};

const SlashKind kSlashKinds[] = {
    {DocBlockKind::paragraph, "text paragraph", true},
    {DocBlockKind::heading1, "heading title h1", false},
    {DocBlockKind::heading2, "heading subtitle h2", true},
    {DocBlockKind::heading3, "heading h3", true},
    {DocBlockKind::bullet, "bullet unordered list", true},
    {DocBlockKind::numbered, "numbered ordered list", true},
    {DocBlockKind::check, "todo task checklist checkbox", false},
    {DocBlockKind::quote, "quote blockquote", false},
    {DocBlockKind::code, "code preformatted", false},
    {DocBlockKind::divider, "divider horizontal rule separator", false},
    {DocBlockKind::callout, "callout note info", false},
};


constexpr int kMaxMentionItems = 8;

QList<DocMenuItem> matchingPeople(const QList<DocMenuItem>& people, const QString& filter) {
    QList<DocMenuItem> items;
    for (const DocMenuItem& person : people) {
        if (person.label.isEmpty() || !person.label.toLower().contains(filter)) continue;
        items.append(person);
        if (items.size() == kMaxMentionItems) break;
    }
    return items;
}

}  // namespace

void DocEditor::setMentions(const DocMentions& mentions) {
    m_chips->directory = mentions;
    QTextDocument* doc = m_edit->document();
    doc->markContentsDirty(0, doc->characterCount());
    m_edit->viewport()->update();
}

DocSuggestionMenu* DocEditor::suggestionMenu() const {
    return m_menu && m_menu->isVisible() ? m_menu : nullptr;
}

bool DocEditor::isMenuOpen() const {
    return m_open.has_value();
}

std::optional<DocEditor::Trigger> DocEditor::trigger() const {
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) return std::nullopt;
    const QTextBlock block = cursor.block();
    const DocLineFields fields = fieldsOf(block);
    if (isKeptLine(block)) return std::nullopt;
    const QString text = block.text();
    const int caret = cursor.positionInBlock();
    if (fields.kind == DocBlockKind::paragraph && fields.depth == 0 && text.startsWith(u'/') && caret > 0) {
        const QString query = text.mid(1, caret - 1);
        if (!query.contains(QChar::LineSeparator) && query.size() <= 30) return Trigger{kSlash, query, 0};
    }
    if (fields.kind == DocBlockKind::code || fields.kind == DocBlockKind::divider) return std::nullopt;
    if (!m_options.documentMode && !m_options.members && !m_options.loadPeople) return std::nullopt;
    for (int i = caret - 1; i >= 0 && i >= caret - 40; --i) {
        const QChar ch = text.at(i);
        if (ch == QChar::LineSeparator || ch == QChar::ObjectReplacementCharacter) return std::nullopt;
        const bool mark = ch == u'@' || (ch == u'#' && m_options.documentMode);
        if (!mark || (i > 0 && !text.at(i - 1).isSpace())) continue;
        const QString query = text.mid(i + 1, caret - i - 1);
        if (query.startsWith(u' ')) return std::nullopt;
        return Trigger{ch == u'@' ? kMember : kTask, query, i};
    }
    return std::nullopt;
}

void DocEditor::updateMenu() {
    if (!m_edit->hasFocus()) return;
    const std::optional<Trigger> found = trigger();
    if (!found) {
        m_dismissed.reset();
        closeMenu();
        return;
    }
    const QString lineId = fieldsOf(m_edit->textCursor().block()).id;
    if (m_dismissed && m_dismissed->first == lineId && m_dismissed->second == found->start) return;
    if (m_open && m_open->lineId == lineId && m_open->kind == found->kind && m_open->start == found->start) {
        if (m_open->query == found->query) return;
        m_open->query = found->query;
    } else {
        m_open = OpenMenu{.lineId = lineId, .kind = found->kind, .start = found->start, .query = found->query,
                          .generation = ++m_menuGeneration};
    }
    loadMenu();
}

void DocEditor::closeMenu() {
    m_open.reset();
    if (m_menu) m_menu->hide();
}

void DocEditor::loadMenu() {
    if (!m_open) return;
    const QString filter = m_open->query.trimmed().toLower();
    const int generation = m_open->generation;
    QPointer<DocEditor> self(this);
    switch (m_open->kind) {
    case kSlash: {
        const AppLocalizations& l10n = tlCatalogue(this);
        QList<DocMenuItem> items;
        for (const SlashKind& entry : kSlashKinds) {
            if (!m_options.documentMode && !entry.inDescription) continue;
            const QString label = docKindLabel(l10n, entry.kind);
            if (!(label + u' ' + QLatin1String(entry.words)).toLower().contains(filter)) continue;
            items.append({.block = entry.kind, .id = fieldText(entry.kind), .label = label});
        }
        m_open->items = items;
        m_open->index = 0;
        break;
    }
    case kMember:
        if (m_options.members) {
            m_open->items = matchingPeople(*m_options.members, filter);
            m_open->index = 0;
        } else if (!m_people && m_options.loadPeople) {
            m_open->loading = true;
            runFor(
                this, m_options.loadPeople(),
                [self, generation](QList<DocMenuItem> people) {
                    if (!self) return;
                    self->m_people = std::move(people);
                    if (!self->m_open || self->m_open->generation != generation) return;
                    self->m_open->loading = false;
                    self->loadMenu();
                },
                [self, generation](const AppException&) {
                    // Tried again by the next load.
                    if (!self || !self->m_open || self->m_open->generation != generation) return;
                    self->m_open->loading = false;
                    self->placeMenu();
                });
        } else {
            m_open->items = matchingPeople(m_people.value_or(QList<DocMenuItem>()), filter);
            m_open->index = 0;
        }
        break;
    case kTask: {
        const int seq = ++m_taskSeq;
        if (!m_options.searchTasks) {
            m_open->items.clear();
            break;
        }
        m_open->loading = true;
        const auto finish = [self, seq, generation](QList<DocMenuItem> tasks) {
            // Only the newest search may change the menu.
            if (!self || seq != self->m_taskSeq || !self->m_open || self->m_open->generation != generation) return;
            if (tasks.size() > kMaxMentionItems) tasks.resize(kMaxMentionItems);
            self->m_open->loading = false;
            self->m_open->items = std::move(tasks);
            self->m_open->index = 0;
            self->placeMenu();
        };
        runFor(this, m_options.searchTasks(m_open->query.trimmed()), finish,
               [finish](const AppException&) { finish({}); });
        break;
    }
    default: break;
    }
    placeMenu();
}

void DocEditor::placeMenu() {
    QWidget* host = docPopupHost(this);
    if (!m_open || !host) {
        if (m_menu) m_menu->hide();
        return;
    }
    if (m_open->kind != kSlash && m_open->items.isEmpty() && !m_open->loading) {
        if (m_menu) m_menu->hide();
        return;
    }
    if (!m_menu || m_menu->parentWidget() != host) {
        delete m_menu;
        m_menu = new DocSuggestionMenu(host);
        m_menu->onChoose = [this](int index) { chooseItem(index); };
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    std::optional<QString> hint;
    if (m_open->kind == kMember) hint = l10n.docsMenuMembers();
    if (m_open->kind == kTask) hint = l10n.docsMenuTasks();
    m_menu->setContent(m_open->kind == kSlash ? l10n.docsSlashMenu() : l10n.docsMentionMenu(), hint,
                       l10n.docsNoCommands(), m_open->loading, m_open->items, m_open->index);
    // Under the trigger character, or above its line when the window has no room below.
    const QTextBlock block = m_edit->textCursor().block();
    QTextCursor anchor(block);
    anchor.setPosition(block.position() + std::min(m_open->start, block.length() - 1));
    const QRect caret = m_edit->cursorRect(anchor);
    const QPoint bottomLeft = m_edit->viewport()->mapTo(host, caret.bottomLeft());
    const QPoint topLeft = m_edit->viewport()->mapTo(host, caret.topLeft());
    const int width = DocSuggestionMenu::kWidth;
    const int left = host->width() < width + 16 ? 8 : std::clamp(bottomLeft.x(), 8, host->width() - width - 8);
    // Above the line when the room below is short; on the side with more room, shortened to fit, when the
    // window is too low for the whole card either way.
    const int roomBelow = host->height() - bottomLeft.y() - 6 - 8;
    const int roomAbove = topLeft.y() - 6 - 8;
    bool below = host->height() - bottomLeft.y() > 316;
    int height = m_menu->sizeHint().height();
    if (!below && height > roomAbove && roomBelow > roomAbove) below = true;
    height = std::max(40, std::min(height, below ? roomBelow : roomAbove));
    m_menu->resize(DocSuggestionMenu::kWidth, height);
    const int top = below ? bottomLeft.y() + 6 : topLeft.y() - 6 - height;
    m_menu->move(left, top);
    m_menu->show();
    m_menu->raise();
}

bool DocEditor::menuKey(QKeyEvent* event) {
    if (!m_open) return false;
    if (fieldsOf(m_edit->textCursor().block()).id != m_open->lineId) return false;
    const int count = int(m_open->items.size());
    switch (event->key()) {
    case Qt::Key_Down:
        if (count > 0) m_open->index = (m_open->index + 1) % count;
        placeMenu();
        return true;
    case Qt::Key_Up:
        if (count > 0) m_open->index = (m_open->index - 1 + count) % count;
        placeMenu();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (count == 0) return false;
        chooseItem(m_open->index);
        return true;
    case Qt::Key_Escape:
        m_dismissed = std::pair<QString, int>(m_open->lineId, m_open->start);
        closeMenu();
        return true;
    default: return false;
    }
}

void DocEditor::chooseItem(int index) {
    if (!m_open || index < 0 || index >= m_open->items.size()) return;
    const OpenMenu menu = *m_open;
    const DocMenuItem item = menu.items[index];
    QTextCursor cursor = m_edit->textCursor();
    const QTextBlock block = cursor.block();
    if (fieldsOf(block).id != menu.lineId) return;
    const int caret = cursor.hasSelection() ? menu.start + int(menu.query.size()) + 1 : cursor.positionInBlock();
    closeMenu();
    const DocBlockKind kind = kindOf(block.blockFormat());
    const DocTextLook look = m_edit->look;
    m_applying = true;
    QTextCursor range(m_edit->document());
    range.beginEditBlock();
    range.setPosition(block.position() + menu.start);
    range.setPosition(block.position() + std::min(caret, block.length() - 1), QTextCursor::KeepAnchor);
    if (menu.kind == kSlash) {
        range.removeSelectedText();
        range.endEditBlock();
        m_edit->setTextCursor(range);
        turnLine(range.block(), item.block.value_or(DocBlockKind::paragraph));
    } else if (m_options.documentMode) {
        DocMentions learned;
        DocCharStyle mention;
        mention.mentionId = item.id;
        if (menu.kind == kMember) {
            learned.members.insert(item.id, DocMentionedMember{.name = item.label});
            mention.mentionKind = DocMentionKind::member;
        } else {
            learned.tasks.insert(item.id, DocMentionedTask{.name = item.label, .taskKey = item.detail});
            mention.mentionKind = DocMentionKind::task;
        }
        m_chips->directory = mergeDocMentions(m_chips->directory, learned);
        range.insertText(QString(QChar::ObjectReplacementCharacter), charFormatFor(mention, kind, look));
        range.insertText(QStringLiteral(" "), charFormatFor(DocCharStyle(), kind, look));
        range.endEditBlock();
        m_edit->setTextCursor(range);
        if (m_options.onMentionsLearned) m_options.onMentionsLearned(learned);
    } else {
        range.insertText(QStringLiteral("@") + item.label + u' ', charFormatFor(DocCharStyle(), kind, look));
        range.endEditBlock();
        m_edit->setTextCursor(range);
        if (m_options.onMemberMentioned) m_options.onMemberMentioned(item.id);
    }
    m_applying = false;
    m_edit->setFocus(Qt::OtherFocusReason);
    syncToolbar();
}

void DocEditor::turnLine(QTextBlock block, DocBlockKind kind, bool checked, std::optional<int> start) {
    if (!block.isValid() || isKeptLine(block)) return;
    QTextDocument* doc = m_edit->document();
    const DocTextLook look = m_edit->look;
    DocLineFields fields = fieldsOf(block);
    const DocBlockKind was = fields.kind;
    const int caret = m_edit->textCursor().block() == block ? m_edit->textCursor().positionInBlock() : 0;
    const bool wasLast = !block.next().isValid();
    const bool hadText = !block.text().isEmpty();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    fields.kind = kind;
    if (docIsListKind(kind)) {
        fields.checked = checked;
        fields.start = start;
        const auto sameList = [&](const QTextBlock& other) {
            return other.isValid() && kindOf(other.blockFormat()) == kind && fieldsOf(other).depth == fields.depth;
        };
        if (sameList(block.previous()) && fieldsOf(block.previous()).listId) {
            fields.listId = fieldsOf(block.previous()).listId;
        } else if (sameList(block.next()) && fieldsOf(block.next()).listId) {
            fields.listId = fieldsOf(block.next()).listId;
        } else {
            fields.listId = newDocId();
        }
    }
    if (kind == DocBlockKind::divider) {
        // The text moves to a new paragraph below the divider.
        QTextCursor at(block);
        if (hadText || wasLast) {
            // The block stays (empty, under its id) as the divider; its text goes to a new paragraph below.
            DocLineFields below;
            below.depth = fields.depth;
            at.insertBlock(blockFormatFor(below, look), charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
            QTextCursor(at.block().previous()).setBlockFormat(blockFormatFor(fields, look));
        } else {
            at.setBlockFormat(blockFormatFor(fields, look));
            at.movePosition(QTextCursor::NextBlock);
        }
        edit.endEditBlock();
        m_edit->setTextCursor(at);
        return;
    }
    QTextCursor at(block);
    at.setBlockFormat(blockFormatFor(fields, look));
    at.setBlockCharFormat(charFormatFor(DocCharStyle(), kind, look));
    if (kind == DocBlockKind::code) {
        m_edit->plainForCode(block);
    } else {
        QList<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const DocCharStyle style = was == DocBlockKind::code ? DocCharStyle() : styleOf(fragment.charFormat());
            pieces.append({{fragment.position(), fragment.position() + fragment.length()}, charFormatFor(style, kind, look)});
        }
        for (const auto& [range, format] : pieces) {
            QTextCursor piece(doc);
            piece.setPosition(range.first);
            piece.setPosition(range.second, QTextCursor::KeepAnchor);
            piece.setCharFormat(format);
        }
    }
    edit.endEditBlock();
    QTextCursor back(doc);
    back.setPosition(block.position() + std::min(caret, block.length() - 1));
    m_edit->setTextCursor(back);
    syncToolbar();
}

bool DocEditor::applyShortcut() {
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.hasSelection()) return false;
    const QTextBlock block = cursor.block();
    if (kindOf(block.blockFormat()) != DocBlockKind::paragraph || isKeptLine(block)) return false;
    const QString text = block.text();
    const int caret = cursor.positionInBlock();
    struct Prefix {
        const char* text;
        DocBlockKind kind;
        bool checked;
        bool inDescription;
    };
    static const Prefix kPrefixes[] = {
        {"# ", DocBlockKind::heading1, false, false},   {"## ", DocBlockKind::heading2, false, true},
        {"### ", DocBlockKind::heading3, false, true},  {"- ", DocBlockKind::bullet, false, true},
        {"* ", DocBlockKind::bullet, false, true},      {"+ ", DocBlockKind::bullet, false, true},
        {"[] ", DocBlockKind::check, false, false},     {"[ ] ", DocBlockKind::check, false, false},
        {"[x] ", DocBlockKind::check, true, false},     {"> ", DocBlockKind::quote, false, false},
        {"``` ", DocBlockKind::code, false, false},     {"---", DocBlockKind::divider, false, false},
    };
    const auto removeFirst = [&](int length) {
        QTextCursor range(block);
        range.setPosition(block.position() + length, QTextCursor::KeepAnchor);
        range.removeSelectedText();
    };
    for (const Prefix& prefix : kPrefixes) {
        if (!m_options.documentMode && !prefix.inDescription) continue;
        const QString head = QLatin1String(prefix.text);
        if (!text.startsWith(head) || caret != head.size()) continue;
        m_applying = true;
        QTextCursor edit(m_edit->document());
        edit.beginEditBlock();
        removeFirst(int(head.size()));
        turnLine(m_edit->document()->findBlock(block.position()), prefix.kind, prefix.checked);
        edit.endEditBlock();
        m_applying = false;
        return true;
    }
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,6})\\. "));
    const QRegularExpressionMatch match = numbered.match(text);
    if (!match.hasMatch() || caret != match.capturedEnd()) return false;
    m_applying = true;
    QTextCursor edit(m_edit->document());
    edit.beginEditBlock();
    removeFirst(int(match.capturedEnd()));
    turnLine(m_edit->document()->findBlock(block.position()), DocBlockKind::numbered, false, match.captured(1).toInt());
    edit.endEditBlock();
    m_applying = false;
    return true;
}

}  // namespace tallowen
