/*
 * Makes a QTextEdit work as a list of typed blocks, whose kind, depth and other fields live in the
 * block formats. Tab is caught in event(); other keys reach keyPressEvent(), which tries the menu,
 * kept lines, dividers, ticks and line breaks before the base class types. Edits are made on a
 * copy of the text cursor, so they end with setTextCursor where the caret has to follow, and key
 * edits then call afterEdit to let the editor react. List markers and quote bars are painted over
 * the text and are not part of it.
 */
#include "features/docs/presentation/doc_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/description_view.h"
#include "features/docs/presentation/doc_editor_host.h"
#include "features/docs/presentation/doc_format_bubble.h"
#include "features/docs/presentation/doc_mention_chips.h"
#include "features/docs/presentation/doc_text_format.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The check box of the to-do line under the caret, for assistive technology: it paints nothing (the text
// edit draws the marker) and takes neither the pointer nor the focus.
class DocTodoBox : public QWidget, public TlAccessibleControl {
public:
    // A child of the viewport, so its geometry shares the coordinates of the visible text. It
    // starts hidden until followCaretLine places it, and clicks fall through to the text edit,
    // which ticks the marker itself.
    explicit DocTodoBox(DocTextEdit* edit) : QWidget(edit->viewport()), m_edit(edit) {
        tlEnsureAccessibility();
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleNameText() const override { return tlCatalogue(this).docsToggleItem(); }
    // Read from the caret's block on request, so nothing here has to be kept in step with the
    // text.
    void accessibleState(QAccessible::State& state) const override {
        const QTextBlock block = m_edit->textCursor().block();
        state.checkable = true;
        state.checked = block.blockFormat().boolProperty(doc_text::kLineChecked);
        state.readOnly = m_edit->isReadOnly();
    }
    QStringList accessibleActions() const override { return {QAccessibleActionInterface::toggleAction()}; }
    // Goes through toggleCheck, so read-only texts and kept lines refuse it here as they do for
    // mouse and keyboard.
    void doAccessibleAction(const QString& name) override {
        if (name == QAccessibleActionInterface::toggleAction()) m_edit->toggleCheck(m_edit->textCursor().block());
    }

private:
    DocTextEdit* m_edit;
};

}  // namespace

DocTextEdit::DocTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // sizeHint follows the document's height, so the surrounding layout has to ask again when that
    // changes.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    // Both signals are needed: a selection can vanish while the caret stays where it is.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { lockKeptLines(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { lockKeptLines(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (!textCursor().hasSelection()) hideBubble();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideBubble(); });
    // Made before the connections below, whose handler uses it without a null check.
    m_todoBox = new DocTodoBox(this);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { followCaretLine(); });
    // The caret's line can change its kind or height without the caret moving, as when it becomes
    // a to-do.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { followCaretLine(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followCaretLine(); });
}

QWidget* DocTextEdit::todoBox() const {
    return m_todoBox;
}

// Returns false and changes nothing for a read-only text, an invalid block, another kind or a kept
// line. setBlockFormat replaces the whole format, so the tick is flipped in a copy of the present
// one.
bool DocTextEdit::toggleCheck(const QTextBlock& block) {
    if (isReadOnly() || !block.isValid() || doc_text::kindOf(block.blockFormat()) != DocBlockKind::check ||
        doc_text::isKeptLine(block))
        return false;
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(doc_text::kLineChecked, !format.boolProperty(doc_text::kLineChecked));
    cursor.setBlockFormat(format);
    if (block == textCursor().block()) {
        QAccessible::State changed;
        // Names the flag that changed, not its new value, so it is true after unticking as well.
        // Lines other than the caret's are not announced, because m_todoBox stands for the caret's
        // line.
        changed.checked = true;
        tlNotifyStateChanged(m_todoBox, changed);
    }
    return true;
}

// Lays the invisible check box over the marker of the caret's line, or hides it when that line is
// no to-do. Taking off the scroll values turns document coordinates into those of the viewport.
void DocTextEdit::followCaretLine() {
    const QTextBlock block = textCursor().block();
    const bool todo = doc_text::kindOf(block.blockFormat()) == DocBlockKind::check;
    if (todo) {
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        const QRectF box = document()->documentLayout()->blockBoundingRect(block).translated(offset);
        const qreal x = document()->documentMargin() +
                        std::max(0, block.blockFormat().intProperty(doc_text::kLineDepth)) * kIndentPerDepth +
                        offset.x();
        const QTextLayout* layout = block.layout();
        // The first text line counts, so that a wrapped item has its box beside the marker; until
        // the layout has lines, the block's own box stands in.
        const qreal lineHeight = layout && layout->lineCount() > 0 ? layout->lineAt(0).height() : box.height();
        const qreal top = box.top() + (layout && layout->lineCount() > 0 ? layout->lineAt(0).y() : 0);
        m_todoBox->setGeometry(QRectF(x, top, kMarkerColumn, lineHeight).toAlignedRect());
        m_todoBox->show();
    } else {
        m_todoBox->hide();
    }
    // True when the caret enters a to-do line, goes from one to another or leaves one, but not
    // while it stays inside. m_todoLine is stored before the focus check, so a move made without
    // focus is not announced late.
    const bool moved = todo ? block != m_todoLine : m_todoLine.isValid();
    m_todoLine = todo ? block : QTextBlock();
    if (!moved || !hasFocus()) return;
    // Onto a to-do line the caret meets its check box; off it, the text again.
    QAccessibleEvent focused(todo ? static_cast<QWidget*>(m_todoBox) : static_cast<QWidget*>(this), QAccessible::Focus);
    tlNotifyAccessible(&focused);
}

void DocTextEdit::hideBubble() {
    // From here the menu key opens the standard menu again, until the bubble is next shown.
    bubbleMode = false;
    if (bubble) bubble->hide();
}

void DocTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The base class has finished the selection by now. The release after a double click finds
    // dragging false and leaves the bubble to the timer set there.
    if (dragging && textCursor().hasSelection()) showBubble();
    dragging = false;
}

void DocTextEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    hideBubble();
    QTextEdit::mouseDoubleClickEvent(event);
    // Once the word is selected.
    if (event->button() == Qt::LeftButton) QTimer::singleShot(0, this, [this] { showBubble(); });
}

void DocTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    // A right click shows the standard text menu; the menu key shows the bubble while it is in use.
    if (event->reason() != QContextMenuEvent::Mouse && bubbleMode && textCursor().hasSelection()) {
        showBubble();
        return;
    }
    hideBubble();
    QTextEdit::contextMenuEvent(event);
}

// The text is read-only while locked is set or the selection touches a kept line, and editable
// again once neither holds. This runs on caret and selection changes, so it returns early when the
// state is already right.
void DocTextEdit::lockKeptLines() {
    const bool lock = locked || doc_text::touchesKeptLine(textCursor());
    if (lock == isReadOnly()) return;
    setReadOnly(lock);
    // setReadOnly leaves out selection by keyboard. Without that flag the arrow keys could not
    // move the caret off a kept line, which is what unlocks the text.
    if (lock) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QSize DocTextEdit::sizeHint() const {
    const int text = int(std::ceil(document()->size().height())) + frameWidth() * 2 + 2;
    // A document 200 high asks for 202, as there is no frame. Short texts get at least 96, and
    // beyond 420 the text scrolls.
    return {QTextEdit::sizeHint().width(), std::clamp(text, 96, 420)};
}

bool DocTextEdit::opensTaskAt(int position, QString* id) const {
    // The last character of a document is its closing paragraph separator, which can be no chip.
    if (!chips || position < 0 || position >= document()->characterCount() - 1) return false;
    if (document()->characterAt(position) != QChar::ObjectReplacementCharacter) return false;
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The mention's id lives in the format of the run that holds the position, so the search
        // goes run by run. The id is written only on success.
        if (position < fragment.position() || position >= fragment.position() + fragment.length()) continue;
        if (!chips->opensTask(fragment.charFormat())) return false;
        if (id) *id = fragment.charFormat().stringProperty(doc_text::kCharMentionId);
        return true;
    }
    return false;
}

std::optional<QString> DocTextEdit::taskChipAt(const QPointF& pos) const {
    const QPointF at = pos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
    // The hit test gives a caret position between two characters, and the chip may be on either
    // side of it.
    for (int position : {hit - 1, hit}) {
        QString id;
        if (!opensTaskAt(position, &id)) continue;
        const QTextBlock block = document()->findBlock(position);
        const QTextLayout* layout = block.layout();
        const QRectF box = document()->documentLayout()->blockBoundingRect(block);
        const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
        if (!line.isValid()) continue;
        // A fuzzy hit also answers for points well beside the text, so the point must lie within
        // the chip's own rectangle, from the caret position before its character to the one after
        // it.
        const qreal left = box.left() + line.cursorToX(position - block.position());
        const qreal right = box.left() + line.cursorToX(position - block.position() + 1);
        const qreal top = box.top() + line.y();
        if (at.x() >= left && at.x() <= right && at.y() >= top && at.y() <= top + line.height()) return id;
    }
    return std::nullopt;
}

bool DocTextEdit::event(QEvent* event) {
    // Ctrl+K belongs to the link dialog while the text has focus, ahead of the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_K && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // An accepted override comes back as an ordinary key press, which keyPressEvent turns
            // into editLink.
            event->accept();
            return true;
        }
    }
    // Tab picks from an open suggestion menu, and otherwise indents: it never moves the focus out of an
    // editable text.
    if (event->type() == QEvent::KeyPress && tabKey(static_cast<QKeyEvent*>(event))) return true;
    return QTextEdit::event(event);
}

void DocTextEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // The window going to the background keeps the menu; the focus moving elsewhere closes it.
    if (editor && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        editor->closeMenu();
        hideBubble();
    }
}

void DocTextEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The menu sees the key before the text does, so a key it uses edits nothing here.
    if (editor && editor->menuKey(event)) return;
    if (event->key() == Qt::Key_Escape && bubbleShown()) {
        hideBubble();
        return;
    }
    // The keypad flag is dropped, so that Enter on the number pad counts as having no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_K && mods == Qt::ControlModifier) {
        if (editor) editor->editLink();
        return;
    }
    // Joining a line onto a kept one, or a kept one onto it, would change the kept line as well.
    const QTextCursor caret = textCursor();
    // The caret itself is on an editable line here, so lockKeptLines does not prevent the join;
    // the key is swallowed instead.
    if (!caret.hasSelection() && ((event->key() == Qt::Key_Backspace && caret.atBlockStart() &&
                                   doc_text::isKeptLine(caret.block().previous())) ||
                                  (event->key() == Qt::Key_Delete && caret.atBlockEnd() &&
                                   doc_text::isKeptLine(caret.block().next())))) {
        event->accept();
        return;
    }
    const DocBlockKind kind = doc_text::kindOf(caret.block().blockFormat());
    if (kind == DocBlockKind::divider && !caret.hasSelection() && dividerKey(event)) {
        afterEdit(false);
        return;
    }
    // A to-do line ticks by Space at its start, or by Ctrl+Return anywhere in it.
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (kind == DocBlockKind::check &&
        ((event->key() == Qt::Key_Space && mods == Qt::NoModifier && !caret.hasSelection() && caret.atBlockStart()) ||
         (enterKey && mods == Qt::ControlModifier))) {
        toggleCheck(caret.block());
        return;
    }
    if (enterKey) {
        if (mods & (Qt::ControlModifier | Qt::MetaModifier)) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        QString task;
        // Return right before a task chip opens the task. If the editor declines, the key goes on
        // and breaks the line as usual.
        if (mods == Qt::NoModifier && !caret.hasSelection() && opensTaskAt(caret.position(), &task) && editor &&
            editor->openTaskChip(task)) {
            return;
        }
        if (kind == DocBlockKind::code) {
            codeEnter();
        } else if (mods & Qt::ShiftModifier) {
            // A line break inside the block.
            QTextCursor c = textCursor();
            // A line separator stays inside the block, so the text after it keeps the same kind,
            // depth and id.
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
    // This comes before the base class inserts, because the new character takes the caret's
    // format. afterEdit comes after it, so that applyShortcut finds the character in the text.
    if (typing) dropMentionFromTyping();
    QTextEdit::keyPressEvent(event);
    if (typing) afterEdit(true);
}

void DocTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed is not in the document yet, so just a commit counts as typing.
    if (!event->commitString().isEmpty()) dropMentionFromTyping();
    QTextEdit::inputMethodEvent(event);
    if (!event->commitString().isEmpty()) afterEdit(true);
}

// Returns true when the key is used up, which keeps the base class from acting on it. In a
// read-only text it stands aside, and Tab then moves the focus as setTabChangesFocus asks.
bool DocTextEdit::tabKey(QKeyEvent* event) {
    if (isReadOnly() || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)) return false;
    const bool out = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    // Ctrl+Tab always moves the focus on (Ctrl+Shift+Tab back), as in every editable text of the desktop.
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier) {
        QWidget::focusNextPrevChild(!out);  // the text edit's own keeps the focus in an editable text
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (editor && editor->isMenuOpen() && event->key() == Qt::Key_Tab && editor->menuKey(event)) return true;
    QTextCursor caret = textCursor();
    // A field among a form's (a description, a message): Tab indents a list line that can go deeper and
    // Shift+Tab outdents a nested one; otherwise they move the focus on and back, so the keyboard is never
    // held in the field. A document page keeps Tab for its lines.
    if (editor && !editor->documentMode() && !caret.hasSelection()) {
        const QTextBlock block = caret.block();
        const bool list = docIsListKind(doc_text::kindOf(block.blockFormat()));
        // An item that cannot move, such as a first one with nothing above to nest under, makes
        // indent return false, and the focus moves instead.
        if (list && indent(block, out ? -1 : 1)) {
            afterEdit(false);
            return true;
        }
        QWidget::focusNextPrevChild(!out);  // the text edit's own keeps the focus in an editable text
        return true;
    }
    if (!out && doc_text::kindOf(caret.block().blockFormat()) == DocBlockKind::code) {
        caret.insertText(QStringLiteral("  "));
        setTextCursor(caret);
    } else {
        // The result is ignored: the key is used up even when the line cannot move, so the focus
        // does not jump at the last level.
        indent(caret.block(), out ? -1 : 1);
    }
    afterEdit(false);
    return true;
}

// Moves a line and the deeper lines below it by delta levels as one undo step, or returns false
// without a change. The line's new depth must lie between 0 and kMaxDepth, and going deeper needs
// a line above to nest under.
bool DocTextEdit::indent(const QTextBlock& block, int delta) {
    if (!block.isValid() || doc_text::isKeptLine(block)) return false;
    const int depth = doc_text::fieldsOf(block).depth;
    if (depth + delta < 0 || depth + delta > doc_text::kMaxDepth) return false;
    if (delta > 0) {
        // Skips deeper lines to find the one to nest under. With depths 0 and 1 above a line at 0,
        // the 1 is passed over and the 0 becomes the parent.
        QTextBlock above = block.previous();
        while (above.isValid() && doc_text::fieldsOf(above).depth > depth) above = above.previous();
        if (!above.isValid() || doc_text::fieldsOf(above).depth != depth ||
            !canNest(doc_text::kindOf(above.blockFormat())))
            return false;
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    // depth still holds the value from before the edit, which is how the children are told from
    // the siblings. Outdenting the first of 1, 2, 1 gives 0, 1, 1: the third line ends the loop.
    for (QTextBlock b = block; b.isValid() && (b == block || doc_text::fieldsOf(b).depth > depth);
         b = b.next()) {
        DocLineFields fields = doc_text::fieldsOf(b);
        fields.depth += delta;
        setLineFields(b, fields);
    }
    edit.endEditBlock();
    return true;
}

bool DocTextEdit::dividerKey(QKeyEvent* event) {
    QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    if (tlIsPlainReturn(event)) {
        c.movePosition(QTextCursor::EndOfBlock);
        // Fresh fields, so the new paragraph takes nothing from the divider but its depth.
        DocLineFields below;
        below.depth = doc_text::fieldsOf(block).depth;
        c.insertBlock(doc_text::blockFormatFor(below, look),
                      doc_text::charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
        setTextCursor(c);
        return true;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        const bool backwards = event->key() == Qt::Key_Backspace && block.previous().isValid();
        const QTextBlock other = backwards ? block.previous() : block.next();
        if (!other.isValid()) return true;  // the only line stays
        // Worked out before the removal shifts the text. Going backwards the caret lands at the
        // end of the line above; otherwise the line below moves up to the divider's own position.
        const int target = backwards ? other.position() + other.length() - 1 : block.position();
        removeBlock(block);
        QTextCursor at(document());
        at.setPosition(std::min(target, document()->characterCount() - 1));
        setTextCursor(at);
        return true;
    }
    // Printable characters are swallowed, since a divider holds no text; arrows and the like go
    // back to the caller.
    return !event->text().isEmpty() && event->text().at(0).isPrint();
}

// A caret right after a chip has the chip's format, and a letter typed with it would carry the
// mention id as well. With a selection nothing is done, because setCharFormat would restyle the
// selected text.
void DocTextEdit::dropMentionFromTyping() {
    QTextCursor c = textCursor();
    if (c.hasSelection()) return;
    const QTextCharFormat format = c.charFormat();
    if (format.hasProperty(doc_text::kCharMentionId) || format.objectType() != QTextFormat::NoObject) {
        c.setCharFormat(doc_text::withoutMention(format));
        setTextCursor(c);
    }
}

void DocTextEdit::afterEdit(bool typed) {
    if (!editor) return;
    // The shortcut comes first, so that the menu is updated for the line as the shortcut leaves
    // it.
    if (typed) editor->applyShortcut();
    editor->updateMenu();
}

void DocTextEdit::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton) {
        viewport()->setCursor(taskChipAt(event->position()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
}

// Code keeps its lines in one block, parted by line separators. Return after a trailing separator
// leaves the block: that separator is removed and a paragraph of the same depth follows, as one
// undo step. So the first Return at the end adds an empty line and the second steps out.
void DocTextEdit::codeEnter() {
    QTextCursor c = textCursor();
    const QString text = c.block().text();
    if (!c.hasSelection() && c.atBlockEnd() && text.endsWith(QChar::LineSeparator)) {
        c.beginEditBlock();
        c.deletePreviousChar();
        DocLineFields fields;
        fields.depth = doc_text::fieldsOf(c.block()).depth;
        c.insertBlock(doc_text::blockFormatFor(fields, look),
                      doc_text::charFormatFor(DocCharStyle(), DocBlockKind::paragraph, look));
        c.endEditBlock();
        setTextCursor(c);
        return;
    }
    c.insertText(QString(QChar::LineSeparator));
    setTextCursor(c);
}

// Writes the complete format anew, so a caller changing one field has to start from fieldsOf, or
// the others are lost.
void DocTextEdit::setLineFields(QTextBlock block, const DocLineFields& fields) {
    QTextCursor at(block);
    at.setBlockFormat(doc_text::blockFormatFor(fields, look));
}

// Removes a block along with one paragraph separator, so that no empty line stays behind. The last
// block takes the separator before it. For the only block nothing is selected, and it stays.
void DocTextEdit::removeBlock(QTextBlock block) {
    QTextCursor c(block);
    if (block.next().isValid()) {
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else if (block.previous().isValid()) {
        // A block's length counts its separator, so position plus length minus one is the end of
        // its text.
        c.setPosition(block.previous().position() + block.previous().length() - 1);
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
}

// Rewrites a line as unstyled code text, with its mentions replaced by their text.
void DocTextEdit::plainForCode(QTextBlock block) {
    const DocMentions mentions = chips ? chips->directory : DocMentions();
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const DocCharStyle style = doc_text::styleOf(fragment.charFormat());
        if (!style.mentionId) {
            text += fragment.text();
            continue;
        }
        // Neighbouring mention characters of equal format share one fragment, so the text is added
        // once per character.
        for (int k = 0; k < fragment.length(); ++k) text += doc_text::mentionText(style, mentions);
    }
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text, doc_text::charFormatFor(DocCharStyle(), DocBlockKind::code, look));
}

// Backspace takes off one property at a time: other kinds become a paragraph first, a nested
// paragraph loses a level, and one at depth 0 joins the line above or removes a divider there. A
// code block changes only when it is empty.
void DocTextEdit::backspaceAtStart() {
    const QTextBlock block = textCursor().block();
    DocLineFields fields = doc_text::fieldsOf(block);
    const QTextBlock previous = block.previous();
    QTextCursor c = textCursor();
    c.beginEditBlock();
    switch (fields.kind) {
    case DocBlockKind::code:
        if (block.text().isEmpty() && editor) editor->turnLineTo(block, DocBlockKind::paragraph);
        break;
    case DocBlockKind::paragraph:
        if (fields.depth > 0) {
            indent(block, -1);
        } else if (!previous.isValid()) {
            // The first line: nothing to join.
        } else if (doc_text::kindOf(previous.blockFormat()) == DocBlockKind::divider) {
            removeBlock(previous);
        } else {
            // Styles and mentions have no place in code, so they are removed before the separator
            // goes.
            if (doc_text::kindOf(previous.blockFormat()) == DocBlockKind::code) plainForCode(block);
            QTextCursor join(document());
            join.setPosition(block.position());
            join.deletePreviousChar();
            // Rewriting the line pushes c behind the inserted text; this brings the caret back to
            // the seam.
            c.setPosition(join.position());
        }
        break;
    default:
        if (editor) editor->turnLineTo(block, DocBlockKind::paragraph);
        break;
    }
    c.endEditBlock();
    setTextCursor(c);
}

void DocTextEdit::deleteAtEnd() {
    const QTextBlock block = textCursor().block();
    const QTextBlock next = block.next();
    if (!next.isValid()) return;  // the last line: nothing to join
    QTextCursor c = textCursor();
    c.beginEditBlock();
    if (doc_text::kindOf(next.blockFormat()) == DocBlockKind::divider) {
        QTextCursor range(document());
        // Starts before the separator in front of the divider, so that it goes too and no empty
        // line is left.
        range.setPosition(next.position() - 1);
        range.setPosition(next.position() + next.length() - 1, QTextCursor::KeepAnchor);
        range.removeSelectedText();
    } else {
        const bool code = doc_text::kindOf(block.blockFormat()) == DocBlockKind::code ||
                          doc_text::kindOf(next.blockFormat()) == DocBlockKind::code;
        // Where either line is code, styles and mentions are taken out before the join.
        if (code) plainForCode(next);
        if (code && doc_text::kindOf(block.blockFormat()) != DocBlockKind::code) plainForCode(block);
        QTextCursor join(document());
        join.setPosition(block.position() + block.length() - 1);
        join.deleteChar();
    }
    c.endEditBlock();
    c.setPosition(block.position() + block.length() - 1);
    setTextCursor(c);
}

void DocTextEdit::insertFromMimeData(const QMimeData* source) {
    // Pasted text arrives plain; each of its lines becomes a line of the caret's kind.
    if (!source || !source->hasText() || isReadOnly() || doc_text::touchesKeptLine(textCursor())) return;
    QString text = source->text();
    // Pairs go first: replacing single carriage returns before them would turn one Windows line
    // end into two breaks.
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
        // The first part replaces the selection, and each later one starts a new line, so three
        // parts split twice. The edit block makes the whole paste one undo step.
        if (i > 0) splitBlock(cursor);
        cursor.insertText(parts[i], doc_text::withoutMention(cursor.charFormat()));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Builds the copied text by hand, because a mention is a lone object character in the document and
// would say nothing elsewhere. The caller takes ownership of the result.
QMimeData* DocTextEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor selection = textCursor();
    const DocMentions mentions = chips ? chips->directory : DocMentions();
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QString text;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        // The first block starts at or before from and adds no break. A selection ending at the
        // start of a line still includes the break before it.
        if (b.position() > from) text += u'\n';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the selection. For one at 10 with length 5 and a selection from
            // 12 to 20, start is 12 and end is 15, so mid(2, 3) is taken.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end) continue;
            const DocCharStyle style = doc_text::styleOf(fragment.charFormat());
            if (style.mentionId) {
                for (int k = start; k < end; ++k) text += doc_text::mentionText(style, mentions);
            } else {
                text += fragment.text().mid(start - fragment.position(), end - start);
            }
        }
    }
    text.replace(QChar::LineSeparator, u'\n');
    data->setText(text);
    return data;
}

void DocTextEdit::mousePressEvent(QMouseEvent* event) {
    hideBubble();
    dragging = event->button() == Qt::LeftButton;
    // A press on a chip that the editor opens goes no further, so the caret stays put. If the
    // editor declines, it is an ordinary press.
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QString> task = taskChipAt(event->position());
            task && editor && editor->openTaskChip(*task)) {
            return;
        }
    }
    // A click on a tick box's marker ticks it (unless the text is read only).
    const QTextBlock block = markerBlockAt(event->position());
    if (block.isValid() && doc_text::kindOf(block.blockFormat()) == DocBlockKind::check) {
        toggleCheck(block);
        return;
    }
    QTextEdit::mousePressEvent(event);
}

// Draws over the finished text, in viewport coordinates. List numbers are not read from the blocks
// but counted from the top of the document on each paint.
void DocTextEdit::paintEvent(QPaintEvent* event) {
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
        const DocBlockKind kind = doc_text::kindOf(format);
        const int depth = std::max(0, format.intProperty(doc_text::kLineDepth));
        // There is one counter per depth. Cutting off the deeper ones at a shallower line lets the
        // next nested list start at 1 again, while the outer count goes on: 1, 2, nested 1 and 2,
        // then 3.
        if (counters.size() > depth + 1) counters.resize(depth + 1);
        if (counters.size() < depth + 1) counters.resize(depth + 1, 0);
        int number = 0;
        if (kind == DocBlockKind::numbered) {
            number = ++counters[depth];
        } else {
            // Another kind of line at the same depth ends the run, so the next numbered one starts
            // at 1.
            counters[depth] = 0;
        }
        if (!docIsListKind(kind) && kind != DocBlockKind::quote && kind != DocBlockKind::callout) continue;
        const QRectF box = document()->documentLayout()->blockBoundingRect(block).translated(offset);
        // Skipped only after counting, so that the numbers do not depend on the scroll position.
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
        // The marker shares the baseline of the first text line, so a wrapped item has it at the
        // top.
        const qreal baseline = box.top() + first.y() + first.ascent();
        DocLineFields fields;
        fields.kind = kind;
        fields.checked = format.boolProperty(doc_text::kLineChecked);
        p.setPen(colors.text2);
        p.drawText(QPointF(x, baseline), descriptionMarker(DocLine(fields), number));
    }
}

// Gives the list line whose marker column holds the point, or an invalid block. The fuzzy hit test
// finds the nearest line even left of its text; the check on x then narrows it to the column that
// starts at the line's indent.
QTextBlock DocTextEdit::markerBlockAt(const QPointF& pos) const {
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF at = pos + offset;
    const qreal margin = document()->documentMargin();
    const QTextBlock block = document()->findBlock(document()->documentLayout()->hitTest(at, Qt::FuzzyHit));
    if (!block.isValid() || !docIsListKind(doc_text::kindOf(block.blockFormat()))) return {};
    const qreal x =
        margin + std::max(0, block.blockFormat().intProperty(doc_text::kLineDepth)) * kIndentPerDepth;
    if (at.x() < x || at.x() > x + kMarkerColumn) return {};
    return block;
}

void DocTextEdit::newLine() {
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const DocBlockKind kind = doc_text::kindOf(block.blockFormat());
    // Enter on an empty list item moves it out one level, then makes it a paragraph; on an empty quote or
    // callout it makes a paragraph at once.
    if (block.text().isEmpty() && !cursor.hasSelection() &&
        (docIsListKind(kind) || kind == DocBlockKind::quote || kind == DocBlockKind::callout)) {
        DocLineFields fields = doc_text::fieldsOf(block);
        if (docIsListKind(kind) && fields.depth > 0) {
            // An empty item at depth 2 thus takes two Returns to reach depth 0 and a third to
            // become a paragraph.
            indent(block, -1);
            return;
        }
        fields.kind = DocBlockKind::paragraph;
        cursor.setBlockFormat(doc_text::blockFormatFor(fields, look));
        // An empty line has no characters to carry a format, so the block's own is set for the
        // text typed next.
        cursor.setBlockCharFormat(doc_text::charFormatFor(DocCharStyle(), fields.kind, look));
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

// Splits at the cursor, which the caller passes inside its own edit block. Lists go on with
// another item. The end of another kind, such as a heading, is followed by a paragraph, while a
// split in its middle keeps the kind for the second half; a divider gives a paragraph in both
// cases.
void DocTextEdit::splitBlock(QTextCursor& cursor) {
    DocLineFields fields = doc_text::fieldsOf(cursor.block());
    // The new line is one of its own: with the old id, tick or kept content it would pass for a
    // second copy of the first.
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
    QTextCharFormat typing = doc_text::withoutMention(cursor.charFormat());
    if (fields.kind != doc_text::kindOf(cursor.block().blockFormat())) {
        // Marks such as bold carry on, put into the base format of the new kind.
        typing = doc_text::charFormatFor(doc_text::styleOf(typing), fields.kind, look);
    }
    cursor.insertBlock(doc_text::blockFormatFor(fields, look), typing);
}

void DocTextEdit::showBubble() {
    const QTextCursor cursor = textCursor();
    const DocBlockKind kind = doc_text::kindOf(cursor.block().blockFormat());
    if (!editor || isReadOnly() || !isVisible() || !cursor.hasSelection() || kind == DocBlockKind::code ||
        kind == DocBlockKind::divider) {
        return;
    }
    QWidget* host = docPopupHost(this);
    // The host can change when the text moves under another parent, so a bubble left in the old
    // one is replaced.
    if (!bubble || bubble->parentWidget() != host) {
        delete bubble;
        bubble = new DocFormatBubble(host);
        bubble->onMark = [this](DocMark mark) {
            // Hidden before the change, and the focus then goes to the text, so that typing
            // continues there.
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
            // Starting from all bits set, each run clears the marks it lacks: bold italic beside
            // bold leaves bold.
            marks &= doc_text::styleOf(fragment.charFormat()).marks;
        }
    }
    // Bits that are all still set mean that no text was met, which counts as no marks.
    bubble->setState(marks == ~0 ? 0 : marks, doc_text::linkAround(cursor).has_value());
    QTextCursor start(document());
    start.setPosition(from);
    QTextCursor end(document());
    end.setPosition(to);
    // Joins the caret rectangles at both ends, so it spans the lines from the first to the last.
    const QRect selected = cursorRect(start).united(cursorRect(end));
    bubbleMode = true;
    // The bubble is placed in its parent's coordinates, hence the mapping, and before show(), so
    // that it does not appear at its old spot first.
    bubble->place(QRect(viewport()->mapTo(host, selected.topLeft()), selected.size()));
    bubble->show();
    bubble->raise();
}

}  // namespace tallowen
