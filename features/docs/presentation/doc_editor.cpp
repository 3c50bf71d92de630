#include "features/docs/presentation/doc_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDatabase>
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
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/external_url.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/description_view.h"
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
constexpr qreal kMarkerColumn = 22;
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteGap = 10;

constexpr TlIcon kBoldIcon{0xe238};
constexpr TlIcon kItalicIcon{0xe23f};
constexpr TlIcon kUnderlineIcon{0xe249};
constexpr TlIcon kStrikeIcon{0xe257};
constexpr TlIcon kCodeIcon{0xe86f};
constexpr TlIcon kLinkIcon{0xe157};
constexpr TlIcon kClearIcon{0xe239};

bool isListKind(DocBlockKind kind) {
    return kind == DocBlockKind::bullet || kind == DocBlockKind::numbered || kind == DocBlockKind::check;
}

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
    if (isListKind(line.kind)) left += kMarkerColumn;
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
    if (style.mentionId) format.setProperty(kCharMentionId, *style.mentionId);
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

}  // namespace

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
        DocLineFields line = fieldsOf(block);
        if (seen.contains(line.id)) line.id = newDocId();
        seen.insert(line.id);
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
        lines.append(DocLine(std::move(line)));
    }
    return lines;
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

    // As tall as the text, from about four lines up to a screenful; beyond that the text scrolls.
    QSize sizeHint() const override {
        const int text = int(std::ceil(document()->size().height())) + frameWidth() * 2 + 2;
        return {QTextEdit::sizeHint().width(), std::clamp(text, 96, 420)};
    }
    QSize minimumSizeHint() const override { return {120, 96}; }

    DocTextLook look;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (isReadOnly()) {
            QTextEdit::keyPressEvent(event);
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
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Shift+Return breaks the line inside a code block; everywhere else Return starts a new line.
            if ((event->modifiers() & Qt::ShiftModifier) && kindOf(textCursor().block().blockFormat()) == DocBlockKind::code) {
                textCursor().insertText(QString(QChar::LineSeparator));
                return;
            }
            newLine();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override {
        // Pasted text arrives plain; each of its lines becomes a line of the caret's kind.
        if (!source || !source->hasText() || isReadOnly() || touchesKeptLine(textCursor())) return;
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        text.replace(QChar::ParagraphSeparator, u'\n');
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        const QStringList parts = text.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) splitBlock(cursor);
            cursor.insertText(parts[i]);
        }
        cursor.endEditBlock();
        setTextCursor(cursor);
    }

    void mousePressEvent(QMouseEvent* event) override {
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
            if (!isListKind(kind) && kind != DocBlockKind::quote && kind != DocBlockKind::callout) continue;
            const QRectF box = document()->documentLayout()->blockBoundingRect(block).translated(offset);
            if (box.bottom() < 0 || box.top() > viewport()->height()) continue;
            const qreal x = margin + depth * kIndentPerDepth;
            if (!isListKind(kind)) {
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
        if (!block.isValid() || !isListKind(kindOf(block.blockFormat()))) return {};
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
        if (isListKind(kind) && block.text().isEmpty() && !cursor.hasSelection()) {
            DocLineFields fields = fieldsOf(block);
            fields.kind = DocBlockKind::paragraph;
            fields.depth = 0;
            cursor.setBlockFormat(blockFormatFor(fields, look));
            cursor.setBlockCharFormat(charFormatFor(DocCharStyle(), fields.kind, look));
            return;
        }
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        splitBlock(cursor);
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
    }

    void splitBlock(QTextCursor& cursor) {
        DocLineFields fields = fieldsOf(cursor.block());
        fields.id = newDocId();
        fields.checked = false;
        if (isHeadingKind(fields.kind) || fields.kind == DocBlockKind::divider) fields.kind = DocBlockKind::paragraph;
        QTextCharFormat typing = cursor.charFormat();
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
    m_markButtons.append(addButton(kBoldIcon, l10n.docsBold(), [this] { toggleMark(DocMark::bold); }));
    m_markButtons.append(addButton(kItalicIcon, l10n.docsItalic(), [this] { toggleMark(DocMark::italic); }));
    m_markButtons.append(addButton(kUnderlineIcon, l10n.docsUnderline(), [this] { toggleMark(DocMark::underline); }));
    m_markButtons.append(addButton(kStrikeIcon, l10n.docsStrike(), [this] { toggleMark(DocMark::strike); }));
    m_markButtons.append(addButton(kCodeIcon, l10n.docsInlineCode(), [this] { toggleMark(DocMark::code); }));
    addButton(kLinkIcon, l10n.docsEditLink(), [this] { askForLink(); });
    addButton(kClearIcon, l10n.docsClearFormatting(), [this] { clearFormatting(); });
    toolbar->addStretch(1);
    column->addLayout(toolbar);

    m_edit = new DocTextEdit(this);
    m_edit->look = lookOf(this);
    m_edit->setAccessibleName(l10n.docsPageBody());
    column->addWidget(m_edit);
    setFocusProxy(m_edit);

    QList<DocLine> lines = m_options.initialLines.value_or(QList<DocLine>());
    if (lines.isEmpty()) lines.append(DocLine(DocLineFields{}));
    writeDocLines(*m_edit->document(), lines, m_edit->look);
    m_edit->document()->clearUndoRedoStacks();
    m_edit->lockKeptLines();
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &DocEditor::edited);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &DocEditor::syncToolbar);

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
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), [this] { toggleMark(DocMark::strike); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { toggleMark(DocMark::code); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { askForLink(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash), [this] { clearFormatting(); });
    syncToolbar();
}

DocEditor::~DocEditor() {
    qApp->removeEventFilter(this);
}

void DocEditor::setReadOnly(bool readOnly) {
    m_edit->locked = readOnly;
    m_edit->lockKeptLines();
}

bool DocEditor::isReadOnly() const {
    return m_edit->locked;
}

QList<DocLine> DocEditor::lines() const {
    return readDocLines(*m_edit->document());
}

QTextEdit* DocEditor::textEdit() const {
    return m_edit;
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
    const DocBlockKind target = allAlready && isListKind(kind) ? DocBlockKind::paragraph : kind;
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

void DocEditor::askForLink() {
    if (touchesKeptLine(m_edit->textCursor())) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<QString> current = styleOf(m_edit->textCursor().charFormat()).href;
    QPointer<DocEditor> self(this);
    const QTextCursor saved = m_edit->textCursor();
    runFor(this,
           showTlTextDialog(this, l10n.save(), l10n.docsEditLink(),
                            {.hint = l10n.docsLinkUrl(), .initial = current.value_or(QString())}),
           [self, saved](std::optional<QString> href) {
               if (!self || !href) return;
               self->m_edit->setTextCursor(saved);
               if (!self->setLink(href)) showTlToast(self, tlCatalogue(self).docsInvalidLinkUrl());
               self->m_edit->setFocus();
           });
}

void DocEditor::syncToolbar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const DocBlockKind kind = currentKind();
    const auto name = [&l10n](DocBlockKind k) {
        switch (k) {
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
        default: return l10n.docsParagraph();
        }
    };
    QList<DeskChoice> choices;
    for (DocBlockKind k : {DocBlockKind::paragraph, DocBlockKind::heading2, DocBlockKind::heading3,
                           DocBlockKind::bullet, DocBlockKind::numbered, DocBlockKind::check, DocBlockKind::quote,
                           DocBlockKind::code}) {
        choices.append(DeskChoice{name(k), k == kind, [this, k] {
                                      setBlockKind(k);
                                      m_edit->setFocus();
                                  }});
    }
    m_kindChip->setLabel(name(kind));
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
    // Reported after the press has been handled, so that the press itself still works.
    QTimer::singleShot(0, this, [this] {
        if (m_options.onTapOutside) m_options.onTapOutside();
    });
    return false;
}

}  // namespace tallowen
