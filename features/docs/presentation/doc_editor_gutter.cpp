/*
 * Draws an insert button and a drag handle beside the hovered line, the caret's line and the line
 * whose menu is open, and turns presses, drags and keys into calls on the editor host. The strip
 * shares its vertical coordinates with the text viewport, so line lookups serve mouse events from
 * both. A press records line and slot, a move may turn it into a drag with a drop target, and the
 * release drops the block or opens a menu. Event filters on the text field and its viewport supply
 * hovering, resizing and shortcuts. Menu entries remember a line's id and look it up again when
 * chosen.
 */
#include "features/docs/presentation/doc_editor_gutter.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/presentation/doc_editor_host.h"
#include "features/docs/presentation/doc_suggestion_menu.h"
#include "features/docs/presentation/doc_text_format.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kTurnIntoIcon{0xe8d4};
constexpr TlIcon kDuplicateIcon{0xe14d};
// Horizontal plus vertical travel, in pixels, before a press on the handle counts as a drag. From
// (10, 10), a move to (13, 12) makes 5 and is still a click; (14, 12) makes 6 and starts dragging.
constexpr int kDragDistance = 6;
constexpr int kMenuSeparator = 8;


// A menu action on the line `id`, found again by id when chosen (the text may have changed while the menu was
// open); nothing when the editor or the line is gone.
auto onLine(DocEditorHost* editor, const QString& id, int hint) {
    // Works in two steps: onLine fixes the line, and the function it returns wraps an action into
    // a callback without arguments that a menu entry can hold. The host pointer is raw, so the
    // guarded pointer to its widget has to be tested before the host is touched.
    return [editor, alive = QPointer<QWidget>(editor->hostWidget()), id, hint](std::function<void(DocEditorHost*, int)> run) {
        return [editor, alive, id, hint, run = std::move(run)] {
            if (!alive) return;
            const int at = doc_text::lineWithId(editor->textDocument(), id, hint);
            if (at >= 0) run(editor, at);
        };
    };
}

}  // namespace

// The strip is a child of the text field, while the drop indicator is a child of the viewport, so
// that it can lie across the text.
DocEditorGutter::DocEditorGutter(DocEditorHost* editor, QTextEdit* edit)
    : QWidget(edit), m_editor(editor), m_edit(edit), m_indicator(new QWidget(edit->viewport())) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit);  // the focus a closing menu hands back goes to the text
    setAccessibleName(tlCatalogue(this).docsBlockActions());
    // The indicator lies over the text, so it must let mouse events through.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->setAutoFillBackground(true);
    m_indicator->hide();
    // Without tracking, the viewport reports moves only while a button is held, and hovering over
    // the text would not show the buttons.
    edit->viewport()->setMouseTracking(true);
    // Two filters are needed: keys and focus changes arrive at the field, mouse moves at its
    // viewport.
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    // The button positions are computed while painting, from the caret, the scroll position and
    // the layout, so a change in one of these has to trigger a repaint.
    connect(edit, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(edit->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            qOverload<>(&QWidget::update));
    place();
}

// Top and height must equal the viewport's: rowRect and lineAt work in viewport coordinates, and
// the strip's own mouse positions are passed to them unconverted.
void DocEditorGutter::place() {
    const QRect viewport = m_edit->viewport()->geometry();
    setGeometry(viewport.left() - kWidth, viewport.top(), kWidth, viewport.height());
}

// Converts from document to viewport coordinates: a block starting at 500 with the text scrolled
// by 420 gives a row at 80. A missing line gives an empty rectangle.
QRectF DocEditorGutter::rowRect(int line) const {
    const QTextBlock block = m_edit->document()->findBlockByNumber(line);
    if (!block.isValid()) return {};
    const QRectF box = m_edit->document()->documentLayout()->blockBoundingRect(block);
    return box.translated(0, -m_edit->verticalScrollBar()->value());
}

int DocEditorGutter::lineAt(qreal y) const {
    QTextDocument* doc = m_edit->document();
    const qreal at = y + m_edit->verticalScrollBar()->value();
    // A fuzzy hit returns the nearest text position even for a point beyond the text, so the row
    // check below decides whether y is really on that line. The x lies just inside the document's
    // margin.
    const int position = doc->documentLayout()->hitTest(QPointF(doc->documentMargin() + 1, at), Qt::FuzzyHit);
    const QTextBlock block = doc->findBlock(std::max(0, position));
    if (!block.isValid()) return -1;
    const QRectF row = rowRect(block.blockNumber());
    // The lower edge is excluded, so where two rows touch, the shared y belongs to the lower one.
    // A y below the last line gives -1.
    return y >= row.top() && y < row.bottom() ? block.blockNumber() : -1;
}

// Slot 0 is the insert button and slot 1 the handle, side by side and ending 2 pixels before the
// strip's right edge. An empty result means there is no button to show or hit, either because the
// line is missing or because its button is scrolled out of view.
QRect DocEditorGutter::buttonRect(int line, int slot) const {
    const QTextBlock block = m_edit->document()->findBlockByNumber(line);
    if (!block.isValid()) return {};
    const QRectF row = rowRect(line);
    if (row.isEmpty()) return {};
    // Centred on the line's first text line.
    qreal middle = row.center().y();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine first = layout->lineAt(0);
        // A wrapped paragraph keeps its buttons beside its first text line; the middle of the row
        // is used just when there is no text line to measure.
        middle =
            layout->position().y() + first.y() + first.height() / 2 - m_edit->verticalScrollBar()->value();
    }
    const int left = kWidth - 2 * kButtonWidth - 2 + slot * kButtonWidth;
    const QRect rect(left, int(std::lround(middle - kButtonHeight / 2.0)), kButtonWidth, kButtonHeight);
    return rect.intersects(this->rect()) ? rect : QRect();
}

QRect DocEditorGutter::insertButtonRect(int line) const {
    return buttonRect(line, 0);
}

QRect DocEditorGutter::handleRect(int line) const {
    return buttonRect(line, 1);
}

// The open menu's line stays in the list while the pointer is elsewhere, so the menu does not lose
// its buttons. These sources can name the same line, hence the check for duplicates. Read-only
// text shows no buttons.
QList<int> DocEditorGutter::shownLines() const {
    QList<int> lines;
    if (m_editor->isReadOnly()) return lines;
    const auto add = [&lines](int line) {
        if (line >= 0 && !lines.contains(line)) lines.append(line);
    };
    if (m_popover) add(m_menuLine);
    add(m_hovered);
    if (m_edit->hasFocus()) add(m_edit->textCursor().blockNumber());
    std::sort(lines.begin(), lines.end());
    return lines;
}

void DocEditorGutter::setHovered(int line) {
    if (line == m_hovered) return;
    m_hovered = line;
    update();
}

// Takes the first line whose middle is below y and drops before it; past the last middle, it drops
// after the last line considered. With rows 0-20, 20-40 and 40-60 and a block not among them, y 25
// gives "before the second" and y 55 "after the third".
std::optional<DocEditorGutter::Drop> DocEditorGutter::dropFor(int index, qreal y) const {
    const int end = m_editor->blockEnd(index);
    std::optional<Drop> candidate;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
        const int line = b.blockNumber();
        // The dragged block's own lines are no targets, as dropBlock refuses them. If the block is
        // the whole text, the result is empty.
        if (line >= index && line < end) continue;
        if (!b.layout() || b.layout()->lineCount() == 0) continue;  // not laid out
        const QRectF row = rowRect(line);
        if (y < row.top() + row.height() / 2) return Drop{line, false};
        candidate = Drop{line, true};
    }
    return candidate;
}

void DocEditorGutter::setDrop(std::optional<Drop> drop) {
    if (drop == m_drop) return;
    m_drop = drop;
    if (!drop) {
        m_indicator->hide();
        return;
    }
    const QRectF row = rowRect(drop->target);
    // The bar is 2 pixels high, so for a drop after a line it starts 2 pixels above the row's end
    // and stays inside that row.
    const int y = drop->after ? int(std::lround(row.bottom())) - 2 : int(std::lround(row.top()));
    QPalette palette = m_indicator->palette();
    palette.setColor(QPalette::Window, TlTheme::of(this).colors().primary);
    m_indicator->setPalette(palette);
    m_indicator->setGeometry(0, y, m_edit->viewport()->width(), 2);
    m_indicator->show();
}

void DocEditorGutter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& colors = TlTheme::of(this).colors();
    p.fillRect(rect(), m_edit->viewport()->palette().color(m_edit->viewport()->backgroundRole()));
    // A paint event carries no pointer position, so it is taken from the global cursor.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    for (int line : shownLines()) {
        for (int slot = 0; slot < 2; ++slot) {
            const QRect button = buttonRect(line, slot);
            if (button.isEmpty()) continue;
            const bool active = (underMouse() && button.contains(mouse)) || (m_popover && m_menuLine == line);
            // While a menu is open and the pointer is outside the strip, both buttons of its line
            // count as active, but just the handle gets the highlight.
            if (active && (slot == 1 || !m_popover || underMouse())) {
                QPainterPath path;
                path.addRoundedRect(QRectF(button).adjusted(1, 1, -1, -1), 5, 5);
                p.fillPath(path, colors.surface2);
            }
            (slot == 0 ? TlIcons::add : TlIcons::dragIndicator).paint(p, button, 17, colors.text3);
        }
    }
}

// A press only records where it began; the action waits for the release. A line of -1 means no
// press is under way.
void DocEditorGutter::mousePressEvent(QMouseEvent* event) {
    m_pressLine = -1;
    m_dragging = false;
    if (event->button() != Qt::LeftButton || m_editor->isReadOnly()) return;
    const int line = lineAt(event->position().y());
    if (line < 0) return;
    for (int slot = 0; slot < 2; ++slot) {
        if (!buttonRect(line, slot).contains(event->position().toPoint())) continue;
        m_pressLine = line;
        m_pressSlot = slot;
        m_pressAt = event->position().toPoint();
    }
}

void DocEditorGutter::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only the handle can be dragged. While it is held, hovering and cursor shape stay as they
    // are, and a drag once begun stays one even if the pointer returns to its start.
    if (m_pressLine >= 0 && m_pressSlot == 1 && (event->buttons() & Qt::LeftButton)) {
        if (!m_dragging && (at - m_pressAt).manhattanLength() >= kDragDistance) m_dragging = true;
        if (m_dragging) setDrop(dropFor(m_pressLine, at.y()));
        return;
    }
    const int line = lineAt(at.y());
    setHovered(line);
    setCursor(line >= 0 && handleRect(line).contains(at)         ? Qt::OpenHandCursor
              : line >= 0 && insertButtonRect(line).contains(at) ? Qt::PointingHandCursor
                                                                 : Qt::ArrowCursor);
    update();
}

void DocEditorGutter::mouseReleaseEvent(QMouseEvent* event) {
    const int line = m_pressLine;
    const int slot = m_pressSlot;
    const bool dragged = m_dragging;
    // The press state is copied and cleared before an action runs, because dropping a block or
    // opening a menu calls into other code.
    m_pressLine = -1;
    m_dragging = false;
    if (line < 0 || event->button() != Qt::LeftButton) return;
    if (dragged) {
        // The target is copied first, since hiding the indicator through setDrop also clears
        // m_drop.
        const std::optional<Drop> drop = m_drop;
        setDrop(std::nullopt);
        if (drop) m_editor->dropBlock(line, drop->target, drop->after);
        return;
    }
    // Letting go outside the pressed button cancels the click.
    if (!buttonRect(line, slot).contains(event->position().toPoint())) return;
    if (slot == 0) {
        openInsertMenu(line);
    } else {
        openBlockMenu(line);
    }
}

void DocEditorGutter::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // During a press the hovered line is kept, so the pressed button does not vanish when the
    // pointer leaves the strip.
    if (m_pressLine < 0) setHovered(-1);
    update();
}

bool DocEditorGutter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            setHovered(lineAt(static_cast<QMouseEvent*>(event)->position().y()));
        } else if (event->type() == QEvent::Leave) {
            setHovered(-1);
        } else if (event->type() == QEvent::Resize) {
            place();
        }
        // Viewport events are only watched; returning false lets the text handle them as usual.
        return false;
    }
    if (watched != m_edit || m_editor->isReadOnly()) return false;
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            place();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Arrow keys can arrive with the keypad modifier set, and the exact comparisons below
            // would then fail.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool move = mods == (Qt::AltModifier | Qt::ShiftModifier) &&
                              (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
            const bool menu = (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                              (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
            if (!move && !menu) break;
            key->accept();
            // Accepting the override makes Qt deliver the combination as a key press instead of
            // triggering a shortcut bound to it. The action itself runs on that key press, so it
            // happens once.
            if (event->type() == QEvent::ShortcutOverride) return true;
            const int line = m_editor->caretLine();
            if (move) {
                // The key is consumed even when the block cannot move, for instance Up on the
                // first line, so the text field does not also act on it.
                m_editor->moveBlock(line, key->key() == Qt::Key_Up);
            } else if (!m_popover) {
                // Scrolls first, so the line's handle is in view when openBlockMenu asks for its
                // rectangle.
                m_edit->ensureCursorVisible();
                openBlockMenu(line);
            }
            return true;
        }
        case QEvent::ContextMenu:
            // The menu key as the window system reports it.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                // The same keystroke may already have opened the menu through the key press above,
                // hence the test. A context menu asked for by mouse is left to the text field.
                if (!m_popover) openBlockMenu(m_editor->caretLine());
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

TlPopover* DocEditorGutter::openMenu() const {
    return qobject_cast<TlPopover*>(m_popover.data());
}

void DocEditorGutter::toggleMenu(int line, QWidget* (DocEditorGutter::*build)(int), QRect button) {
    if (m_popover) {
        // Must be read before close(), because the closed handler resets m_menuLine to -1. Only
        // the line is compared: with the block menu open, pressing the same line's insert button
        // closes it and opens nothing.
        const bool same = m_menuLine == line;
        openMenu()->close();
        if (same) return;
    }
    // The content is built only now, when a menu is really wanted; a builder returns null for a
    // missing line or read-only text, and nothing opens.
    if (QWidget* menu = (this->*build)(line)) showMenu(line, menu, button);
}

void DocEditorGutter::showMenu(int line, QWidget* content, const QRect& button) {
    m_menuLine = line;
    TlPopover* popover =
        TlPopover::open(this, content, QPoint(button.left(), button.bottom() + 2 - height()));
    m_popover = popover;
    if (!popover) return;
    connect(popover, &TlPopover::closed, this, [this] {
        m_menuLine = -1;
        update();
    });
    update();
}

void DocEditorGutter::openBlockMenu(int line) {
    const QRect handle = handleRect(line);
    // When the handle is out of view, the menu opens from the handle's column at the top of the
    // strip.
    toggleMenu(line, &DocEditorGutter::blockMenu,
               handle.isEmpty() ? QRect(kWidth - kButtonWidth - 2, 0, kButtonWidth, kButtonHeight) : handle);
}

QWidget* DocEditorGutter::blockMenu(int line) {
    QTextDocument* doc = m_edit->document();
    const QTextBlock block = doc->findBlockByNumber(line);
    if (!block.isValid() || m_editor->isReadOnly()) return nullptr;
    const auto on = onLine(m_editor, readDocLine(block)->id, line);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(220);
    // The submenu's builder can run after this function has returned, so it captures the line
    // action and a handle to the catalogue by value, not the local l10n reference.
    menu->addSubmenu(kTurnIntoIcon, l10n.docsTurnInto(), [on, l10nHandle = tlCatalogueHandle(this)] {
        auto* kinds = new TlPopoverMenu(200);
        for (DocBlockKind kind :
             {DocBlockKind::paragraph, DocBlockKind::heading1, DocBlockKind::heading2, DocBlockKind::heading3,
              DocBlockKind::bullet, DocBlockKind::numbered, DocBlockKind::check, DocBlockKind::quote,
              DocBlockKind::code, DocBlockKind::divider, DocBlockKind::callout}) {
            kinds->addItem(docKindIcon(kind), docKindLabel(*l10nHandle, kind),
                           on([kind](DocEditorHost* e, int at) { e->turnBlockInto(at, kind); }));
        }
        return kinds;
    });
    menu->addItem(kDuplicateIcon, l10n.docsDuplicate(),
                  on([](DocEditorHost* e, int at) { e->duplicateBlock(at); }));
    // Whether the block can move is judged as the menu is built, and an empty action is passed if
    // it cannot. moveBlock checks again when the entry is chosen.
    menu->addItem(TlIcons::arrowUpward, l10n.moveUp(),
                  m_editor->canMoveBlock(line, true)
                      ? on([](DocEditorHost* e, int at) { e->moveBlock(at, true); })
                      : std::function<void()>());
    menu->addItem(TlIcons::arrowDownward, l10n.moveDown(),
                  m_editor->canMoveBlock(line, false)
                      ? on([](DocEditorHost* e, int at) { e->moveBlock(at, false); })
                      : std::function<void()>());
    menu->addDivider(kMenuSeparator);
    // Goes through deleteBlock and not removeBlock, so the user is asked first.
    menu->addItem(TlIcons::deleteIcon, l10n.delete_(), on([](DocEditorHost* e, int at) { e->deleteBlock(at); }),
                  &TlColors::redText);
    return menu;
}

void DocEditorGutter::openInsertMenu(int line) {
    const QRect insert = insertButtonRect(line);
    toggleMenu(line, &DocEditorGutter::insertMenu,
               insert.isEmpty() ? QRect(2, 0, kButtonWidth, kButtonHeight) : insert);
}

QWidget* DocEditorGutter::insertMenu(int line) {
    QTextDocument* doc = m_edit->document();
    const QTextBlock block = doc->findBlockByNumber(line);
    if (!block.isValid() || m_editor->isReadOnly()) return nullptr;
    const auto on = onLine(m_editor, readDocLine(block)->id, line);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(220);
    // The groups hold the same eleven kinds as the turn-into submenu, so a kind added to one list
    // has to be added to the other as well.
    const struct {
        QString caption;
        QList<DocBlockKind> kinds;
    } groups[] = {
        {l10n.docsGroupText(),
         {DocBlockKind::paragraph, DocBlockKind::heading1, DocBlockKind::heading2, DocBlockKind::heading3}},
        {l10n.docsGroupLists(), {DocBlockKind::bullet, DocBlockKind::numbered, DocBlockKind::check}},
        {l10n.docsGroupBlocks(),
         {DocBlockKind::quote, DocBlockKind::code, DocBlockKind::divider, DocBlockKind::callout}},
    };
    bool first = true;
    for (const auto& group : groups) {
        if (!first) menu->addDivider(kMenuSeparator);
        first = false;
        auto* caption = new TlLabel(group.caption);
        caption->setStyleRole(&TlTextTheme::microStrong, &TlColors::text3);
        caption->setContentsMargins(10, 4, 10, 2);
        menu->addWidget(caption);
        for (DocBlockKind kind : group.kinds) {
            // The new line goes below the block's nested lines, not directly under the line whose
            // button was pressed.
            menu->addItem(docKindIcon(kind), docKindLabel(l10n, kind),
                          on([kind](DocEditorHost* e, int at) { e->insertBlockBelow(at, kind); }));
        }
    }
    return menu;
}

}  // namespace tallowen
