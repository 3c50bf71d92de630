/*
 * Draws the roadmap's rows, bars, link handles and arrow buttons and turns mouse, keyboard and
 * drag input into callbacks. These widgets change no roadmap data themselves: a row gets its
 * appearance and a set of optional calls when it is built, and whoever supplied the calls does the
 * work. Dragging a row puts its id and group into mime data, which the row dropped on unpacks and
 * passes to its own drop call. A link handle reports a start, then steps of movement, then an end
 * or a cancel, with m_last marking a drag in progress.
 */
#include "desktop/pages/project/roadmap/roadmap_rows.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_cells.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

QFont roadmapFont(const TlTextStyle& style, bool strike = false) {
    QFont font = style.font();
    font.setStrikeOut(strike);
    return font;
}

}  // namespace

// The name is not a child widget: paintEvent() draws it into the space given by nameRect(), and
// the layout holds just the buttons and avatars around it. Calls may be left empty, and the
// handlers test them before use.
RoadmapNameRow::RoadmapNameRow(const Look& look, RoadmapRowCalls calls, bool droppable, std::optional<QString> dragId,
                               int group, QWidget* parent)
    : QWidget(parent), m_look(look), m_calls(std::move(calls)), m_dragId(std::move(dragId)), m_group(group) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(look.name.isEmpty() ? QStringLiteral("—") : look.name);
    // The flag is kept by Qt and read back in accepts(), so there is no separate member for it.
    setAcceptDrops(droppable);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.kind == subtask ? 52 : (look.kind == header ? 12 : 6), 0, 8, 0);
    row->setSpacing(6);
    if (look.kind == task && look.expandable) {
        auto* expand = new TlIconButton(look.expanded ? TlIcons::expandMore : TlIcons::chevronRight, QString(), 26);
        expand->setIconSize(18);
        // The buttons take no focus, so the row stays the one stop for the keyboard and its arrow
        // keys keep working after a click on a button.
        expand->setFocusPolicy(Qt::NoFocus);
        connect(expand, &TlIconButton::clicked, this, [this] {
            if (m_calls.toggle) m_calls.toggle();
        });
        row->addWidget(expand);
    } else if (look.kind == task) {
        // Takes the width of the expand button, so rows with and without one line up.
        row->addSpacing(26);
    }
    // The stretch pushes the avatars and the menu button to the right edge and leaves the middle
    // free for the painted name.
    row->addStretch(1);
    if (look.kind == task && !look.people.isEmpty()) {
        auto* stack = new TlAvatarStack(20, 2);
        QList<TlPerson> people;
        for (const auto& [name, url] : look.people) people.append({name, url});
        stack->setPeople(people);
        m_people = stack;
        row->addWidget(stack);
    }
    if (m_calls.menu && look.kind != subtask) {
        auto* more = new TlIconButton(TlIcons::moreHoriz, QString(), 26);
        more->setIconSize(18);
        more->setFocusPolicy(Qt::NoFocus);
        connect(more, &TlIconButton::clicked, this, [this] { openMenu(); });
        m_menuButton = more;
        row->addWidget(more);
        tlBindTexts(more, [more](const AppLocalizations& l10n) { more->setToolTip(l10n.moreActions()); });
    }
}

// The entries are asked for at each opening, so they fit the state at that moment. An empty list
// opens nothing.
void RoadmapNameRow::openMenu() {
    if (!m_calls.menu) return;
    const QList<DeskChoice> entries = m_calls.menu();
    if (entries.isEmpty()) return;
    // A row can have a menu call but no menu button, as a subtask does; the menu then opens at the
    // row itself.
    openTaskMenu(entries, m_menuButton ? m_menuButton : this);
}

// The left offsets repeat the constructor's margins and must change with them: a task has 6
// margin, 26 button and 6 gap, so 38; a header has 12 margin, 10 square and 8 gap, so 30. The
// avatars stand left of the menu button, so they are tested last and win. A task row 300 px wide
// with neither has its name from 38 to 292. Too narrow a row gives width 0, not a negative one.
QRectF RoadmapNameRow::nameRect() const {
    const int left = m_look.kind == subtask ? 52 : (m_look.kind == header ? 12 + 10 + 8 : 6 + 26 + 6);
    int right = width() - 8;
    if (m_menuButton) right = m_menuButton->geometry().left() - 6;
    if (m_people) right = m_people->geometry().left() - 6;
    return QRectF(left, 0, std::max(0, right - left), height());
}

void RoadmapNameRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While the row is being dragged it stays in place, dimmed.
    if (m_dragging) p.setOpacity(0.4);
    if (m_look.kind == header) p.fillRect(rect(), c.surface2);
    QRectF box = nameRect();
    if (m_look.kind == header) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.color);
        p.drawRoundedRect(QRectF(12, height() / 2.0 - 5, 10, 10), 3, 3);
        const QFont bold = roadmapFont(tlTextRoles().bodyStrong.withWeight(700));
        const QFont small = roadmapFont(tlTextRoles().micro);
        const QString name = m_look.name.isEmpty() ? QStringLiteral("—") : m_look.name;
        const qreal countWidth = QFontMetricsF(small).horizontalAdvance(m_look.count);
        // The count keeps its full width and the name gives way. In a 200 px box with a 20 px
        // count the name gets at most 172. Rounding up and adding 1 keeps a name that fits from
        // being shortened over a fraction of a pixel. The result can be negative in a very narrow
        // box, hence the max calls below.
        const qreal nameWidth = std::min(std::ceil(QFontMetricsF(bold).horizontalAdvance(name)) + 1, box.width() - countWidth - 8);
        p.setFont(bold);
        p.setPen(c.text);
        p.drawText(QRectF(box.left(), 0, std::max<qreal>(0, nameWidth), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(bold).elidedText(name, Qt::ElideRight, int(std::max<qreal>(0, nameWidth))));
        p.setFont(small);
        p.setPen(c.text3);
        p.drawText(QRectF(box.left() + std::max<qreal>(0, nameWidth) + 8, 0, countWidth + 2, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, m_look.count);
    } else {
        const bool sub = m_look.kind == subtask;
        // A finished task is struck out and greyed; a subtask looks the same whether done or not.
        const QFont f = roadmapFont(sub ? tlTextRoles().caption : tlTextRoles().body, m_look.done && !sub);
        p.setFont(f);
        p.setPen(sub ? c.text2 : (m_look.done ? c.text3 : c.text));
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(m_look.name, Qt::ElideRight, int(box.width())));
    }
    // Back to full opacity, so the drop line and the focus mark are not dimmed with a dragged row.
    p.setOpacity(1);
    if (m_dropHover) p.fillRect(QRectF(0, 0, width(), 2), c.primary);
    if (hasFocus()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        tlPaintFocusMark(p, this, shape);
    }
}

// The order of the tests matters, as several keys have a second meaning when a call is not set.
// Space toggles a row that can be toggled and otherwise opens the menu.
void RoadmapNameRow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Arrow keys can arrive with the keypad modifier set, which would defeat the exact comparisons
    // below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier && m_calls.moveTask) {
        m_calls.moveTask(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier && m_calls.moveFocus) {
        m_calls.moveFocus(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        openMenu();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_calls.open) {
        m_calls.open();
        return;
    }
    // Right expands and Left collapses, so each does nothing here when the row is already in that
    // state and goes on to the base class.
    if (m_calls.toggle && (key == Qt::Key_Space || (key == Qt::Key_Right && !m_look.expanded) ||
                           (key == Qt::Key_Left && m_look.expanded))) {
        m_calls.toggle();
        return;
    }
    // Reached by Return when there is no open call and by Space when there is no toggle call.
    if (key == Qt::Key_Return || key == Qt::Key_Space) {
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoadmapNameRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void RoadmapNameRow::mouseMoveEvent(QMouseEvent* event) {
    // A row without a drag id never starts a drag, yet its press is still remembered so that the
    // release can count as a click.
    if (!m_pressAt || !m_dragId || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag runs, so that a later release is not taken for a click and a further
    // move does not start a second drag.
    m_pressAt.reset();
    auto* mime = new QMimeData;
    // Id and group are joined by a line break and split at it again on drop, so an id must not
    // contain one. Id t7 from group 2 travels as t7, a line break and 2.
    mime->setData(QLatin1String(kRoadmapRowMime), (*m_dragId + u'\n' + QString::number(m_group)).toUtf8());
    // The dragged card: the task's name on the surface, radius 6, with a soft shadow.
    const TlColors& c = TlContext::tl(this);
    const QFont f = roadmapFont(tlTextRoles().body);
    // The 40 px on top of the text cover the 26 px of insets used when it is drawn: a 100 px name
    // gives a 140 px card with 114 px for text. From 280 px of text on, the card stays at 320 and
    // a longer name is shortened to 294.
    const QSize size(std::min(320, QFontMetrics(f).horizontalAdvance(m_look.name) + 40), 40);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels and then told its ratio, so drawing goes on in logical
    // units and stays sharp. At ratio 2 a card of 140 by 40 has 280 by 80 pixels.
    QPixmap card(size * dpr);
    card.setDevicePixelRatio(dpr);
    card.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixmap is handed
        // to the drag.
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tlWithAlpha(c.shade, 0.16));
        p.drawRoundedRect(QRectF(2, 4, size.width() - 4, size.height() - 6), 6, 6);
        p.setBrush(c.surface);
        p.drawRoundedRect(QRectF(2, 2, size.width() - 6, size.height() - 8), 6, 6);
        p.setFont(f);
        p.setPen(c.text);
        p.drawText(QRectF(14, 2, size.width() - 26, size.height() - 8), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_look.name, Qt::ElideRight, size.width() - 26));
    }
    // The drag takes over the mime data, and Qt deletes the drag object itself, so neither is
    // deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(card);
    drag->setHotSpot(QPoint(14, size.height() / 2));
    m_dragging = true;
    update();
    // exec() runs an event loop of its own until the drop, and the drop may rebuild the rows. The
    // guarded pointer tells whether this one still exists before its members are touched.
    QPointer<RoadmapNameRow> self(this);
    drag->exec(Qt::MoveAction);
    if (!self) return;
    m_dragging = false;
    update();
}

// A press that became a drag has already cleared m_pressAt, so it does not open the task. A click
// counts over the name's area and not on the free margins, and headers do not open.
void RoadmapNameRow::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressAt && event->button() == Qt::LeftButton;
    m_pressAt.reset();
    if (click && m_calls.open && m_look.kind != header && nameRect().contains(event->position())) m_calls.open();
}

// Used on enter, move and drop alike, so the highlight and the drop follow the same rule.
bool RoadmapNameRow::accepts(const QMimeData* mime) const {
    if (!acceptDrops() || !mime->hasFormat(QLatin1String(kRoadmapRowMime))) return false;
    const QString id = QString::fromUtf8(mime->data(QLatin1String(kRoadmapRowMime))).section(u'\n', 0, 0);
    // A task row refuses its own task; a header takes any.
    return !(m_look.kind == task && m_dragId && *m_dragId == id);
}

void RoadmapNameRow::dragEnterEvent(QDragEnterEvent* event) {
    if (!accepts(event->mimeData())) return;
    event->acceptProposedAction();
    m_dropHover = true;
    update();
}

void RoadmapNameRow::dragMoveEvent(QDragMoveEvent* event) {
    // Each move is answered anew, so the cursor keeps showing that the drop is possible.
    if (accepts(event->mimeData())) event->acceptProposedAction();
}

void RoadmapNameRow::dragLeaveEvent(QDragLeaveEvent*) {
    m_dropHover = false;
    update();
}

void RoadmapNameRow::dropEvent(QDropEvent* event) {
    // The line is removed first, so it also goes when the drop is refused.
    m_dropHover = false;
    update();
    if (!accepts(event->mimeData())) return;
    const QString data = QString::fromUtf8(event->mimeData()->data(QLatin1String(kRoadmapRowMime)));
    event->acceptProposedAction();
    // The row dropped on supplies the call, while the id and group are those of the dragged row. A
    // group that cannot be read as a number becomes 0.
    if (m_calls.drop) m_calls.drop(data.section(u'\n', 0, 0), data.section(u'\n', 1, 1).toInt());
}

void RoadmapNameRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void RoadmapNameRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

RoadmapBarFace::RoadmapBarFace(QColor color, bool faded, QString label, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_faded(faded), m_label(std::move(label)) {
    // The bar is just a picture: mouse events pass through to the widget beneath, which handles
    // clicks and drags.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoadmapBarFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QColor fill = tlWithAlpha(m_color, m_faded ? 0.35 : 0.85);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 6);
    p.fillPath(shape, fill);
    // A faint bar shows where it starts and ends by a rim, on the task rows' surface and on the group bands.
    tlPaintBarRim(p, shape, tlBarRim(fill, m_color, {c.surface, tlOver(tlWithAlpha(c.surface2, 0.5), c.surface)}));
    // A bar of 60 px or less stays without text. Above that the label has 6 px free on both sides,
    // so 100 px leaves 88; a longer label is cut off, not shortened with an ellipsis.
    if (width() <= 60) return;
    const QFont f = roadmapFont(tlTextRoles().microStrong.withWeight(600));
    p.setFont(f);
    p.setPen(TlContext::tl(this).text);
    p.setClipRect(rect());
    p.drawText(QRectF(6, 0, width() - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

// Begin, move and end are called without a test and have to be set; cancel may be empty.
RoadmapLinkHandle::RoadmapLinkHandle(std::function<void()> begin, std::function<void(QPointF)> move,
                                     std::function<void()> end, std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), m_begin(std::move(begin)), m_move(std::move(move)), m_end(std::move(end)), m_cancel(std::move(cancel)) {
    setFixedSize(16, 16);
    setCursor(Qt::CrossCursor);
    tlBindTexts(this, [this](const AppLocalizations& l10n) { setToolTip(l10n.rmeLinkHint()); });
}

RoadmapLinkHandle::~RoadmapLinkHandle() {
    // A handle dropped in the middle of a drag (its row left the view) ends the drawn line too.
    if (m_last && m_cancel) m_cancel();
}

void RoadmapLinkHandle::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.text3, 1.5));
    p.setBrush(c.surface);
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
}

void RoadmapLinkHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Global positions are used so that the steps stay right even if the handle itself shifts
    // under the pointer during the drag.
    m_last = event->globalPosition();
    // Takes the focus so that Escape reaches keyPressEvent() while the line is being drawn.
    setFocus(Qt::MouseFocusReason);
    m_begin();
}

void RoadmapLinkHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_last) return;
    const QPointF now = event->globalPosition();
    // Reports the step since the last event, not the distance from the start: from 100 to 104 to
    // 110 gives 4 and then 6, and the receiver adds them up.
    m_move(now - *m_last);
    m_last = now;
}

void RoadmapLinkHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_last || event->button() != Qt::LeftButton) return;
    // Cleared before the call, because ending may hide or delete this handle, and hideEvent() or
    // the destructor would then report a cancel as well. After Escape it is already empty, so the
    // release that follows is ignored.
    m_last.reset();
    m_end();
}

void RoadmapLinkHandle::keyPressEvent(QKeyEvent* event) {
    // Escape is taken just during a drag; otherwise it goes on, so that a parent can use it.
    if (event->key() == Qt::Key_Escape && m_last) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoadmapLinkHandle::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden handle can no longer finish its drag in view, so the line is given up.
    if (m_last) cancel();
}

void RoadmapLinkHandle::cancel() {
    // Cleared first for the same reason as on release: if the callback hides the handle, the
    // second pass finds no drag to cancel.
    m_last.reset();
    if (m_cancel) m_cancel();
}

RoadmapArrowCut::RoadmapArrowCut(const QString& tooltip, std::function<void()> tap, QWidget* parent)
    : QWidget(parent), m_tap(std::move(tap)) {
    setFixedSize(22, 22);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Nothing is drawn until the pointer is over it, so the arrow beneath stays visible, but the
// widget's whole 22 px square still takes the click.
void RoadmapArrowCut::paintEvent(QPaintEvent*) {
    if (!m_hover) return;
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.redText, 1));
    p.setBrush(c.surface);
    p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    TlIcons::close.paint(p, QRectF(4.5, 4.5, 13, 13), 13, c.redText);
}

void RoadmapArrowCut::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void RoadmapArrowCut::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

void RoadmapArrowCut::mouseReleaseEvent(QMouseEvent* event) {
    // Counts on release inside the square, so sliding off first leaves the link alone. The tap
    // call must be set, as it is not tested.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_tap();
}

}  // namespace tallowen

#include "moc_roadmap_rows.cpp"
