/*
 * Shows task cells drawn by callbacks, edits a text in place and opens menus beside a widget. A
 * TaskCell holds one Content value, and painting, mouse, keyboard and accessibility calls all read
 * from it, with clicks ending in a hot spot's action or in `tap`. A TaskInlineField ends through
 * `commit` or `cancel`, which share `m_finished` so that one ending cannot set off another.
 * Callbacks may change or remove the widget that called them, so little is touched after they run.
 */
#include "desktop/widgets/task_cells.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolTip>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

// ---- TaskCell ----

TaskCell::TaskCell(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held, and the cursor could not follow
    // the hot spots.
    setMouseTracking(true);
}

void TaskCell::setContent(Content content) {
    m_content = std::move(content);
    // Forgets a press begun on the old content, so its release cannot run an action of the new
    // one.
    m_pressed = false;
    setToolTip(m_content.tooltip);
    setCursor(m_content.tap || !m_content.spots.isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TaskCell::tap() {
    if (m_content.tap) {
        const auto action = m_content.tap;  // the action may replace this cell's content
        action();
    }
}

QAccessible::Role TaskCell::accessibleRole() const {
    return m_content.tap ? QAccessible::Button : QAccessible::StaticText;
}

QStringList TaskCell::accessibleActions() const {
    if (!m_content.tap) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void TaskCell::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::pressAction()) tap();
}

// The first spot in the list wins where two overlap. The pointer leads into `m_content.spots` and
// is void once `setContent` runs.
const TaskCell::HotSpot* TaskCell::spotAt(const QPointF& pos) const {
    for (const HotSpot& spot : m_content.spots)
        if (spot.rect.contains(pos)) return &spot;
    return nullptr;
}

void TaskCell::paintEvent(QPaintEvent*) {
    if (!m_content.paint) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_content.opacity);
    m_content.paint(p, QRectF(rect()), TlContext::tl(this));
}

void TaskCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (spotAt(event->position()) || m_content.tap)) {
        m_pressed = true;
        event->accept();
        return;
    }
    event->ignore();  // the row selects
}

void TaskCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        // The press was not taken here, so its release is passed on to the parent as well.
        event->ignore();
        return;
    }
    m_pressed = false;
    // Dragging off the cell before letting go cancels the click.
    if (!rect().contains(event->position().toPoint())) return;
    // The spot under the release decides, not the one under the press; outside the spots the click
    // falls to the cell's own tap, if it has one.
    if (const HotSpot* spot = spotAt(event->position())) {
        // Copied because `spot` points into the content, which the action may replace while it
        // runs.
        const auto action = spot->action;
        action();
        return;
    }
    tap();
}

void TaskCell::mouseMoveEvent(QMouseEvent* event) {
    const HotSpot* spot = spotAt(event->position());
    setCursor(spot || m_content.tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Left unaccepted so that the parent receives the move too.
    event->ignore();
}

bool TaskCell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // A spot's own tooltip goes before the cell's; a spot without one falls through to the
        // tooltip set in `setContent`.
        if (const HotSpot* spot = spotAt(help->pos()); spot && !spot->tooltip.isEmpty()) {
            QToolTip::showText(help->globalPos(), spot->tooltip, this);
            return true;
        }
    }
    return QWidget::event(event);
}

void TaskCell::keyPressEvent(QKeyEvent* event) {
    if (m_content.tap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- TaskInlineField ----

TaskInlineField::TaskInlineField(const QString& initial, const QString& hint, bool numeric, QWidget* parent)
    : QLineEdit(initial, parent) {
    setPlaceholderText(hint);
    setFrame(false);
    setTextMargins(6, 0, 6, 0);
    setFont(tlTextRoles().bodyStrong.font());
    if (numeric) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Limits the characters, not their order: "12a" is refused, but "1,5-" passes. Whether the
        // text reads as a number is left to the commit callback.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), this));
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    selectAll();
    // Watches the whole application, since a click elsewhere must end the edit even when it lands
    // on a widget that takes no focus. The destructor removes the filter.
    qApp->installEventFilter(this);
}

TaskInlineField::~TaskInlineField() {
    qApp->removeEventFilter(this);
}

void TaskInlineField::setActions(std::function<bool(const QString&)> commit, std::function<void()> cancel) {
    m_commit = std::move(commit);
    m_cancel = std::move(cancel);
}

void TaskInlineField::setError(const QString& message) {
    m_error = message;
    setToolTip(message);
    setAccessibleDescription(message);
    update();
}

void TaskInlineField::commit() {
    if (m_finished) return;
    // Set before the callback, because the callback may cause another `commit` or `cancel`, such
    // as by closing the field. No member is touched after the callback returns true.
    m_finished = true;
    const bool ended = !m_commit || m_commit(text());
    // A text that does not read keeps the field open for another try.
    if (!ended) m_finished = false;
}

void TaskInlineField::cancel() {
    if (m_finished) return;
    m_finished = true;
    if (m_cancel) m_cancel();
}

void TaskInlineField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    // The first key after a refused text clears the error; Return and Escape have returned above
    // and leave it alone.
    if (!m_error.isEmpty()) setError(QString());
    QLineEdit::keyPressEvent(event);
}

void TaskInlineField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    // Takes the focus on the first show only, so a field hidden and shown again does not steal it.
    if (!m_focused) {
        m_focused = true;
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

bool TaskInlineField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !m_finished && isVisible()) {
        auto* press = static_cast<QMouseEvent*>(event);
        // A press also passes through the filter for the QWindow, which is not a QWidget and is
        // skipped here.
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && !rect().contains(mapFromGlobal(press->globalPosition().toPoint())))
            commit();
    }
    // The press goes on to its target, so one click both ends the edit and acts where it landed.
    return false;
}

void TaskInlineField::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLineEdit starts its own on the same widget.
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 1 so that the 2-wide error outline, centred on the path, covers 0 to 2 and is
        // not cut at the edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.fillPath(tlRoundedPath(box, 6), c.surface);
        p.setPen(QPen(m_error.isEmpty() ? c.primary : c.red, m_error.isEmpty() ? 1.5 : 2));
        p.drawPath(tlRoundedPath(box, 6));
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, TlContext::tl(this).text);
    pal.setColor(QPalette::PlaceholderText, TlContext::tl(this).text3);
    // Setting a palette asks for a repaint, so doing it on each paint would keep the field
    // repainting. The transparent base keeps QLineEdit from covering the box.
    if (palette() != pal) setPalette(pal);
    QLineEdit::paintEvent(event);
}

TlMenu* openTaskMenu(const QList<DeskChoice>& entries, QWidget* anchor, std::optional<QPoint> globalPos) {
    auto* menu = new TlMenu(entries, anchor);
    QSize size = menu->sizeHint();
    QPoint at = globalPos ? *globalPos : anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (QScreen* screen = anchor->screen()) {
        // The menu stays inside the screen: above its anchor (or the point) when there is no room below,
        // and no taller than the screen.
        const QRect area = screen->availableGeometry();
        size.setHeight(qMin(size.height(), area.height()));
        // QRect's `bottom()` is the last pixel inside, hence the + 1. On a screen from 0 to 1079,
        // a 300-high menu at y 900 would end at 1200, past 1080, so it flips: to 600 for a given
        // point, or to 564 for an anchor whose top is at 868.
        if (at.y() + size.height() > area.bottom() + 1) {
            const int top = globalPos ? at.y() : anchor->mapToGlobal(QPoint(0, 0)).y() - 4;
            at.setY(top - size.height());
        }
        // Flipping may have pushed the top off the screen. The height was capped above, so the
        // upper bound cannot fall below the lower.
        at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - size.height()));
        // The width is not capped; for a menu wider than the screen, `qMax` keeps the bounds in
        // order and the left edge stays in view.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - size.width())));
    }
    menu->setGeometry(QRect(at, size));
    menu->show();
    menu->setFocus(Qt::PopupFocusReason);
    return menu;
}

}  // namespace tallowen

#include "moc_task_cells.cpp"
