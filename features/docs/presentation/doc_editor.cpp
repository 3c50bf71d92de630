/*
 * Wraps one text widget in a toolbar and shortcuts, and keeps its document as the working copy of
 * a list of lines, one text block per line. The starting lines are written into the document
 * before the change signals are connected; after that, an edit first drops the cached lines it
 * touched, then passes the full list to the onChanged callback. Formatting commands don't patch
 * formats: they read a piece's style, alter it and build a new format from style, line kind and
 * look. While shown, the editor also filters the application's events to notice presses outside it
 * and layout changes.
 */
#include "features/docs/presentation/doc_editor.h"

#include <QHBoxLayout>
#include <QSet>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/external_url.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/doc_editor_gutter.h"
#include "features/docs/presentation/doc_format_bubble.h"
#include "features/docs/presentation/doc_link_dialog.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/docs/presentation/doc_text_edit.h"
#include "features/docs/presentation/doc_text_format.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kClearIcon{0xe239};

}  // namespace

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
    // Starts with a placeholder label and no choices; the syncToolbar call that ends the
    // constructor fills in both.
    m_kindChip = new DeskMenuChip(l10n.docsParagraph(), TlIcon(), false, {}, this);
    m_kindChip->setToolTip(l10n.docsTurnInto());
    m_kindChip->setAccessibleName(l10n.docsTurnInto());
    toolbar->addWidget(m_kindChip);
    // Whatever is in m_toolControls is switched off together by syncToolbar when the selection
    // touches a kept line, so a new tool has to be added here too.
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
    m_edit->look = doc_text::lookOf(this);
    m_edit->editor = this;
    m_chips = new DocMentionChips(this);
    m_chips->directory = m_options.mentions;
    m_edit->chips = m_chips;
    // The layout asks the handler registered for an object type to measure and draw its inline
    // objects, so the handler is in place before the lines, which may hold such objects, are
    // written below.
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

    // No starting lines and an empty list end the same way: one line with default fields, so there
    // is a block that carries line fields to type into.
    QList<DocLine> lines = m_options.initialLines.value_or(QList<DocLine>());
    if (lines.isEmpty()) lines.append(DocLine(DocLineFields{}));
    writeDocLines(*m_edit->document(), lines, m_edit->look);
    // Loading must not be undoable, or the first undo could take the user back past the starting
    // lines.
    m_edit->document()->clearUndoRedoStacks();
    m_edit->lockKeptLines();
    // Order matters here. The document emits contentsChange before contentsChanged, so the stale
    // cached lines are gone by the time edited() calls lines(). Both are connected after the
    // starting lines are written, so loading is not reported as an edit.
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
        // The widget context makes a shortcut work only while the text itself has the focus, so
        // the same keys stay free in dialogs and other fields.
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
    // Follows the same condition as the toolbar's code button, so the mark cannot be set by
    // keyboard where the button is left out.
    if (m_options.documentMode) shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { toggleMark(DocMark::code); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash), [this] { clearFormatting(); });
    syncToolbar();
}

DocEditor::~DocEditor() {
    // Taken off before the teardown starts: deleting widgets can send events, and eventFilter
    // reads m_edit and the menu.
    qApp->removeEventFilter(this);
    delete m_gutter;  // it watches the text, which goes next
    // The text goes after this editor's own part: a focus it loses meanwhile must not reach back here.
    m_edit->editor = nullptr;
}

void DocEditor::setReadOnly(bool readOnly) {
    // The flag is stored first and lockKeptLines then runs with it, just as it does after lines
    // are written. isReadOnly returns this flag, while editLink asks the text widget for its own
    // read-only state.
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
        // The cast is unchecked, so ReadLine must remain the only user data put on this document's
        // blocks. Anything else that needs per-block data has to go into that struct.
        auto* read = static_cast<ReadLine*>(block.userData());
        if (!read) {
            read = new ReadLine(readDocLine(block));
            // The block takes ownership and deletes the data when it is replaced or the block goes
            // away.
            block.setUserData(read);
        }
        DocLine line = read->line;
        // Ids are unique in the returned list: the first block with an id keeps it and a later one
        // gets a fresh id. Blocks with ids a, a, b come back as a, a new id, b. Only the copy is
        // altered, not the cached line.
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
    // A pure deletion arrives with length 0, and the block at the cut is still dropped. If the end
    // lies past the last block, `last` is invalid, matches no block in the loop, and everything
    // from `block` to the end is dropped.
    const QTextBlock last = doc->findBlock(position + length);
    for (; block.isValid(); block = block.next()) {
        // Setting null deletes the cached line, so the next call of lines() reads this block
        // afresh.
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
        const DocLineFields fields = doc_text::fieldsOf(block);
        // The enum value doubles as the outline level, so heading1 to heading3 must stay next to
        // each other and in this order in DocBlockKind.
        const int level = int(fields.kind);
        if (level < int(DocBlockKind::heading1) || level > int(DocBlockKind::heading3)) continue;
        QString label = block.text();
        // Inline objects such as mention chips appear in the block's text as this one character. A
        // heading made of "Ask", a chip and "now" becomes "Ask  now" here, and simplified() below
        // closes the gap to "Ask now".
        label.remove(QChar::ObjectReplacementCharacter);
        label.replace(QChar::LineSeparator, u' ');
        entries.append({fields.id, label.simplified(), level});
    }
    return entries;
}

bool DocEditor::reveal(const QString& id) {
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        // Compares the id stored on the block, the same one outline() hands out, so an outline
        // entry can be passed straight back. The first match wins; an unknown id leaves caret,
        // scroll position and focus alone.
        if (doc_text::fieldsOf(block).id != id) continue;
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
    // Null returns to the default, where only presses outside the editor itself count as outside.
    m_tapRegion = region ? region : this;
}

void DocEditor::edited() {
    if (m_options.onChanged) m_options.onChanged(lines());
}

DocBlockKind DocEditor::currentKind() const {
    return doc_text::kindOf(m_edit->textCursor().block().blockFormat());
}

void DocEditor::setBlockKind(DocBlockKind kind) {
    QTextCursor cursor = m_edit->textCursor();
    if (doc_text::touchesKeptLine(cursor)) return;
    QTextDocument* doc = m_edit->document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    // The line holding the selection's end is included even when the selection stops at its very
    // start. Without a selection, first and last are the same block, so just the caret's line
    // changes.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    bool allAlready = true;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // One differing line is enough to make this false. With bullet, bullet, paragraph
        // selected, choosing bullet makes all three bullets; choosing it again finds them all
        // alike and makes three paragraphs.
        allAlready = allAlready && doc_text::kindOf(b.blockFormat()) == kind;
        if (b == last) break;
    }
    // A list kind chosen again turns the lines back into paragraphs.
    const DocBlockKind target = allAlready && docIsListKind(kind) ? DocBlockKind::paragraph : kind;
    const DocTextLook look = m_edit->look;
    QTextCursor edit(doc);
    // Groups the changes of all lines into one undo step.
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        DocLineFields fields = doc_text::fieldsOf(b);
        fields.kind = target;
        QTextCursor at(b);
        // This replaces the whole block format, so the line's other fields, its id among them,
        // survive only because they were read with fieldsOf and are written back here.
        at.setBlockFormat(doc_text::blockFormatFor(fields, look));
        // Sets the format an empty line starts typing with; such a line has no fragments for the
        // loop below to restyle.
        at.setBlockCharFormat(doc_text::charFormatFor(DocCharStyle(), target, look));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCursor piece(doc);
            piece.setPosition(fragment.position());
            piece.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The character format depends on the line's kind as well as on the style, so the old
            // one can't stay: the style is read out of it and a format is built for the new kind.
            piece.setCharFormat(
                doc_text::charFormatFor(doc_text::styleOf(fragment.charFormat()), target, look));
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
    // The strict comparison leaves out a line that the selection merely reaches the start of,
    // unlike setBlockKind, which includes it.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const DocBlockKind kind = doc_text::kindOf(b.blockFormat());
        // Ranges and formats are collected first and applied afterwards, because setting a format
        // can split or join the fragments this iterator walks over.
        QList<std::pair<std::pair<int, int>, QTextCharFormat>> pieces;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection. For a selection from 4 to 12, fragments 0–6 and
            // 6–15 give the ranges 4–6 and 6–12, so text outside keeps its format.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end) continue;
            pieces.append(
                {{start, end},
                 doc_text::charFormatFor(change(doc_text::styleOf(fragment.charFormat())), kind, look)});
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
    if (doc_text::touchesKeptLine(cursor)) return;
    const DocBlockKind kind = currentKind();
    if (kind == DocBlockKind::code || kind == DocBlockKind::divider) return;  // plain text only
    if (!cursor.hasSelection()) {
        // The mark of what is typed next.
        DocCharStyle style = doc_text::styleOf(m_edit->currentCharFormat());
        // Flips this one bit and leaves the other marks as they are. No text changes: the format
        // applies to what is typed at the caret next.
        style.marks ^= markBit(mark);
        m_edit->setCurrentCharFormat(doc_text::charFormatFor(style, kind, m_edit->look));
        return;
    }
    // True only if every selected piece has the mark. With one bold and one plain word selected,
    // the first toggle makes both bold and the second makes both plain.
    bool all = true;
    {
        QTextDocument* doc = m_edit->document();
        const int from = cursor.selectionStart();
        const int to = cursor.selectionEnd();
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to && all; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Skips fragments outside the selection; otherwise an unselected plain word on the
                // same line would make the mark look missing.
                if (std::max(from, fragment.position()) >= std::min(to, fragment.position() + fragment.length())) continue;
                if (!doc_text::styleOf(fragment.charFormat()).has(mark)) {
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
    // The only case that returns false: an address that fails the check. The other paths return
    // true, even when there was nothing to change, so false tells the caller that the address was
    // refused.
    if (href && !isSafeExternalUrl(*href)) return false;
    QTextCursor cursor = m_edit->textCursor();
    if (doc_text::touchesKeptLine(cursor)) return true;  // nothing to change there
    // The cursor is a copy, so widening it to the word under the caret doesn't alter the selection
    // the user sees.
    if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection()) {
        if (!href) return true;
        // Nothing to put the link on: the address itself becomes the linked text.
        DocCharStyle style = doc_text::styleOf(cursor.charFormat());
        style.href = href->trimmed();
        cursor.insertText(href->trimmed(), doc_text::charFormatFor(style, currentKind(), m_edit->look));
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
    if (doc_text::touchesKeptLine(cursor)) return;
    if (!cursor.hasSelection()) {
        DocCharStyle style = doc_text::styleOf(m_edit->currentCharFormat());
        // Marks and link are the only parts of the style cleared, here and for a selection below.
        // A mention's id stays in the style, and the line keeps its kind.
        style.marks = 0;
        style.href.reset();
        m_edit->setCurrentCharFormat(doc_text::charFormatFor(style, currentKind(), m_edit->look));
        return;
    }
    restyleSelection(m_edit->document(), cursor, m_edit->look, [](DocCharStyle style) {
        style.marks = 0;
        style.href.reset();
        return style;
    });
}

DocFormatBubble* DocEditor::formatBubble() const {
    // Null whenever the bubble is not on screen, even if the object still exists.
    return m_edit->bubbleShown() ? m_edit->bubble.data() : nullptr;
}

void DocEditor::editLink() {
    QTextCursor cursor = m_edit->textCursor();
    if (m_edit->isReadOnly() || doc_text::touchesKeptLine(cursor)) return;
    const DocBlockKind kind = currentKind();
    if (kind == DocBlockKind::code || kind == DocBlockKind::divider) return;
    if (cursor.block() != m_edit->document()->findBlock(cursor.selectionEnd())) return;  // one line at a time
    const auto link = doc_text::linkAround(cursor);
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    // A bare caret inside a link stands for the whole link. A real selection is kept as it is,
    // even if the link around it is longer.
    if (!cursor.hasSelection() && link) {
        from = std::get<0>(*link);
        to = std::get<1>(*link);
    }
    const std::optional<QString> href = link ? std::optional<QString>(std::get<2>(*link)) : std::nullopt;
    // The text can change while the dialog is open, so the line's id is remembered along with the
    // positions and both are checked when the result comes back.
    const QString lineId = doc_text::fieldsOf(cursor.block()).id;
    // The editor may be destroyed before the dialog answers; the callback checks this guarded
    // pointer before it touches anything.
    QPointer<DocEditor> self(this);
    closeMenu();
    // The last argument tells the dialog that there is no text to carry the link. Only in that
    // case is the result's text used below.
    runFor(this, showDocLinkDialog(this, href, from == to),
           [self, cursor, from, to, lineId](std::optional<DocLinkResult> result) {
               if (!self) return;
               // The line must still be there, where it was.
               const QTextBlock block = self->m_edit->document()->findBlock(from);
               // A block's length counts its closing separator, hence the minus one. A line of 5
               // characters at position 20 has length 6, so `to` may be at most 25.
               if (!block.isValid() || doc_text::fieldsOf(block).id != lineId ||
                   to > block.position() + block.length() - 1)
                   return;
               // Done before the result is looked at, so cancelling also gives back the selection
               // and the focus.
               self->m_edit->setTextCursor(cursor);
               self->m_edit->setFocus(Qt::OtherFocusReason);
               if (!result) return;
               const DocTextLook look = self->m_edit->look;
               // Read again and not taken from the outer `kind`, since the line may have become
               // another kind while the dialog was open.
               const DocBlockKind kind = doc_text::kindOf(block.blockFormat());
               QTextCursor range(self->m_edit->document());
               range.setPosition(from);
               range.setPosition(to, QTextCursor::KeepAnchor);
               // An answer without an address means "remove the link"; a cancelled dialog gave no
               // answer at all and returned above.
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
                   // With no text given, the address serves as the text. The insertion moves
                   // `range` to the end of the new text, and the next statement puts the caret
                   // there.
                   range.insertText(result->text.isEmpty() ? address : result->text,
                                    doc_text::charFormatFor(style, kind, look));
                   self->m_edit->setTextCursor(range);
                   return;
               }
               restyleSelection(self->m_edit->document(), range, look, [address](DocCharStyle style) {
                   // A mention inside the range keeps its own style and gets no link; the text
                   // around it does.
                   if (!style.mentionId) style.href = address;
                   return style;
               });
           });
}

bool DocEditor::openTaskChip(const QString& taskId) {
    // False tells the caller that nobody handles opening tasks, so nothing was opened.
    if (!m_options.onOpenTask) return false;
    m_options.onOpenTask(taskId);
    return true;
}

QTextDocument* DocEditor::textDocument() const {
    return m_edit->document();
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
        // Picking from the menu takes the focus away from the text, so the action gives it back
        // once the kind is set.
        choices.append(DeskChoice{docKindLabel(l10n, k), k == kind, [this, k] {
                                      setBlockKind(k);
                                      m_edit->setFocus();
                                  }});
    }
    // Remembered so that the contentsChanged handler rebuilds the toolbar only when the caret's
    // line has changed kind, not at each keystroke.
    m_shownKind = kind;
    // The label shows the line's real kind even if it is not among the choices. On a heading1 line
    // the chip names it, but no choice is marked as current.
    m_kindChip->setLabel(docKindLabel(l10n, kind));
    m_kindChip->setChildren(choices);
    // On a kept line the tools have nothing to change.
    const bool kept = doc_text::touchesKeptLine(m_edit->textCursor());
    for (QWidget* control : m_toolControls) control->setEnabled(!kept);
}

void DocEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Paired with the removal on Hide in event(), so a hidden editor doesn't look at the
    // application's events. Installing a filter that is already there doesn't make it run twice.
    qApp->installEventFilter(this);
    // The caret is placed on the first showing only; after being hidden and shown again the editor
    // keeps the user's position.
    if (m_caretPlaced) return;
    m_caretPlaced = true;
    // The caret goes to the end of the last line once the editor has been laid out.
    QTimer::singleShot(0, this, [this] {
        QTextCursor cursor = m_edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
        if (m_options.focusOnShow) m_edit->setFocus(Qt::OtherFocusReason);
    });
}

bool DocEditor::event(QEvent* event) {
    if (event->type() == QEvent::Hide) qApp->removeEventFilter(this);
    if (event->type() == TlThemeChangeEvent::eventType()) {
        // The colours of links and code follow the theme; the lines stay as they are.
        const QList<DocLine> current = lines();
        const QTextCursor cursor = m_edit->textCursor();
        const int position = cursor.position();
        m_edit->look = doc_text::lookOf(this);
        const TlColors& colors = TlTheme::of(this).colors();
        m_chips->fill = colors.surface2;
        m_chips->border = colors.border;
        m_chips->text = colors.text2;
        // Rewriting the lines is not an edit. With the document's signals blocked until the end of
        // this branch, edited() doesn't run and onChanged is not called for a theme switch.
        const QSignalBlocker blocker(m_edit->document());
        m_edit->document()->clear();
        writeDocLines(*m_edit->document(), current, m_edit->look);
        QTextCursor restored(m_edit->document());
        // The character count includes the closing separator, so the last valid position is one
        // less: "abc" counts 4 and allows positions 0 to 3. The limit keeps the old position valid
        // if the rewritten document is shorter.
        restored.setPosition(std::min(position, m_edit->document()->characterCount() - 1));
        m_edit->setTextCursor(restored);
        // The blocks are new, so the kept lines are locked again, as after the first write in the
        // constructor.
        m_edit->lockKeptLines();
    }
    return QWidget::event(event);
}

// Receives the events of the whole application, so each path returns false: it only observes, and
// the event goes on to its receiver.
bool DocEditor::eventFilter(QObject* watched, QEvent* event) {
    // The bubble stays where it was put: a page scrolled or laid out anew under it hides it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_edit->bubbleShown() &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(m_edit)) {
        m_edit->hideBubble();
    }
    // An open menu stays by its trigger when the window changes size.
    if (event->type() == QEvent::Resize && m_open && (watched == window() || (m_menu && watched == m_menu->parentWidget()))) {
        // Put off to the next turn of the event loop, so that the resize has been handled before
        // the menu is placed from the new geometry.
        QTimer::singleShot(0, this, [this] { placeMenu(); });
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !m_options.onTapOutside || !isVisible()) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Presses are also delivered to objects that are not widgets, such as native window objects;
    // those can't be compared with the region.
    if (!target) return false;
    // A press travels up from the widget under the pointer; it counts once, at the first widget.
    auto* press = static_cast<QMouseEvent*>(event);
    // The address alone can't identify a press, because a later event may be created at the same
    // one; the timestamp tells them apart.
    if (press == m_lastPress && press->timestamp() == m_lastPressTime) return false;
    m_lastPress = press;
    m_lastPressTime = press->timestamp();
    if (target->window() != window()) return false;                                   // another window
    if (TlOverlayRoute::of(target) && !TlOverlayRoute::of(this)) return false;       // a dialog above
    // If the region set by setTapRegion has been destroyed, the guarded pointer is null and the
    // editor itself takes its place.
    QWidget* region = m_tapRegion ? m_tapRegion.data() : this;
    if (target == region || region->isAncestorOf(target)) return false;
    if (m_menu && (target == m_menu || m_menu->isAncestorOf(target))) return false;  // the suggestion menu
    // Reported after the press has been handled, so that the press itself still works.
    QTimer::singleShot(0, this, [this] {
        // The editor is the timer's context object, so this doesn't run if handling the press
        // destroyed it.
        if (m_options.onTapOutside) m_options.onTapOutside();
    });
    return false;
}

}  // namespace tallowen
