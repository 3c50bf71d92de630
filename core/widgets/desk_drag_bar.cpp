/*
 * Places a draggable date-range bar on a day grid and turns pointer and key input into whole-day
 * changes. The range on screen comes from one place, shownRange(): a running drag wins, then a
 * range waiting to be stored, then the host's dates; geometry, chip and menu position follow from
 * it. Gestures change that state first and call layoutBar() afterwards. A release or an arrow key
 * ends in commit(), which shows a changed range dimmed and hands it to the host, and
 * clearPending() later gives the bar back to the host's dates.
 */
#include "core/widgets/desk_drag_bar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// At 2 px per day a single day would be 2 px wide; it is drawn at 6 px so it can still be seen and
// hit.
constexpr qreal kMinWidth = 6;
constexpr qreal kHandleWidth = 7;
constexpr qreal kHandleMinBar = 18;
constexpr qint64 kSettleMs = 4000;
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

TlTextStyle chipStyle() {
    return tlTextRoles().microStrong;
}

}  // namespace

QDateTime deskAddDays(const QDateTime& date, int days) {
    const QDate day = date.date().addDays(days);
    if (date.timeSpec() == Qt::UTC) return QDateTime(day, QTime(0, 0), Qt::UTC);
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

// The moved end is clamped to the fixed one, so a resize cannot turn the range round. With Mar 4
// to Mar 9, dragging the start by 7 days gives Mar 11, which is cut to Mar 9: a one-day range, as
// both ends are inclusive.
std::pair<QDateTime, QDateTime> deskDraggedDates(DeskDragMode mode, const QDateTime& start, const QDateTime& end,
                                                 int days) {
    switch (mode) {
    case DeskDragMode::move:
        return {deskAddDays(start, days), deskAddDays(end, days)};
    case DeskDragMode::start: {
        const QDateTime moved = deskAddDays(start, days);
        return {moved > end ? end : moved, end};
    }
    case DeskDragMode::end: {
        const QDateTime moved = deskAddDays(end, days);
        return {start, moved < start ? start : moved};
    }
    }
    return {start, end};
}

int deskDragDays(qreal dragDx, qreal dayWidth) {
    // Written as a negation so that NaN is caught along with zero and negative widths, before the
    // division.
    if (!(dayWidth > 0)) return 0;
    // At 20 px per day, 9 px is 0 days, 10 px is 1 and -30 px is -2.
    return int(std::round(dragDx / dayWidth));  // std::round takes halves away from zero
}

qint64 deskWholeDays(const QDateTime& from, const QDateTime& to) {
    return from.msecsTo(to) / kDayMs;  // integer division truncates toward zero
}

// ---------------------------------------------------------------------------------------------------

// The dates above a bar being dragged: "Mar 4 → Mar 9" on a dark chip. It lives in the window, so it
// may stand above the row, and lets the pointer through.
class DeskDragBar::DateChip : public QWidget {
public:
    explicit DateChip(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setText(const QString& text) {
        m_text = text;
        resize(sizeHint());
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const TlTextStyle style = chipStyle();
        // The 12 px are the 6 px inset paintEvent() leaves on each side, so change both together.
        return QSize(int(std::ceil(tlTextWidth(style, m_text) + 12)), int(std::ceil(style.lineHeight() + 4)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 4), c.text);
        tlDrawTextLine(p, QRectF(rect()).adjusted(6, 0, -6, 0), chipStyle(), m_text, Qt::AlignLeft, c.surface);
    }

private:
    QString m_text;
};

// The focus mark round the bar, over the host's face.
class DeskDragBar::FocusMark : public QWidget {
public:
    explicit FocusMark(DeskDragBar* bar) : QWidget(bar), m_bar(bar) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!tlShowsFocusMark(m_bar)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, m_bar, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
    }

private:
    DeskDragBar* m_bar;
};

DeskDragBar::DeskDragBar(QWidget* face, QWidget* parent) : QWidget(parent), m_face(face) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (face) {
        face->setParent(this);
        // The bar takes every press inside its rectangle, transparent parts of the face included.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->show();
    }
    // Created after the face and raised, so the mark is painted over it.
    m_mark = new FocusMark(this);
    m_mark->raise();
}

DeskDragBar::~DeskDragBar() {
    // The chip is a child of the window and would outlive the bar. Both members are QPointers: one
    // whose object is already gone reads as null, and the delete does nothing.
    delete m_chip;
    delete m_menu;
}

void DeskDragBar::setConfig(const Config& config) {
    // Compared before m_config is overwritten. A rebuild with the same dates keeps the pending
    // range, so the bar does not jump back while a change is being stored.
    const bool newDates = config.startDay != m_config.startDay || config.endDay != m_config.endDay;
    m_config = config;
    if (newDates) clearPending();
    setToolTip(config.tooltip);
    setAccessibleName(config.tooltip);
    if (!config.onChanged && m_mode) cancelDrag();
    layoutBar();
    updateCursor(-1);
}

std::pair<QDateTime, QDateTime> DeskDragBar::shownRange() const {
    if (m_mode)
        return deskDraggedDates(*m_mode, m_config.startDay, m_config.endDay,
                                deskDragDays(m_dragDx, m_config.dayWidth));
    if (m_pending) return *m_pending;
    return {m_config.startDay, m_config.endDay};
}

QRectF DeskDragBar::barRect() const {
    const auto [start, end] = shownRange();
    const qreal left = qreal(deskWholeDays(m_config.origin, start)) * m_config.dayWidth;
    // The last day is inclusive, hence the + 1: Mar 4 to Mar 9 is 5 periods of 24 hours but 6
    // columns, 120 px at 20 px per day.
    const qreal width = qMax(qreal(deskWholeDays(start, end) + 1) * m_config.dayWidth, kMinWidth);
    return QRectF(left, m_config.top, width, m_config.height);
}

// At the minimum of 18 px the handles still leave 8 px of body between them (5 to 13). A narrower
// bar can only be moved.
bool DeskDragBar::hasHandles() const {
    return m_config.onChanged && barRect().width() >= kHandleMinBar;
}

QWidget* DeskDragBar::dateChip() const {
    return m_chip && m_chip->isVisible() ? m_chip.data() : nullptr;
}

QString DeskDragBar::chipText() const {
    const QLocale locale(tlCatalogue(this).localeName());
    const auto [start, end] = shownRange();
    return formatDateSkeleton(start.date(), "MMMd", locale) + QStringLiteral(" → ") +
           formatDateSkeleton(end.date(), "MMMd", locale);
}

void DeskDragBar::layoutBar() {
    const QRectF bar = barRect();
    // toAlignedRect() rounds outwards to whole pixels, so the face is placed by its offset from
    // the widget's edge, not at a fixed 2 px. It is placed even when this rectangle is unchanged,
    // since the fractional bar inside may have moved.
    const QRect outer = bar.adjusted(-kHandleReach, 0, kHandleReach, 0).toAlignedRect();
    if (geometry() != outer) setGeometry(outer);
    if (m_face) m_face->setGeometry(QRectF(bar.left() - outer.left(), 0, bar.width(), outer.height()).toRect());
    if (m_face) TlLayer::of(m_face)->setOpacity(m_pending ? 0.7 : 1);
    m_mark->setGeometry(rect());
    updateChip();
    update();
}

std::optional<DeskDragMode> DeskDragBar::zoneAt(qreal x) const {
    const QRectF bar = barRect();
    const qreal barX = x + geometry().left() - bar.left();  // x in the bar's own coordinates
    // Each handle is 7 px wide, 2 of them outside the bar. On a 100 px bar the start zone runs
    // from -2 up to 5, the end zone from 95 up to 102, and the rest moves the range. Without
    // handles the outer 2 px belong to no zone.
    if (hasHandles()) {
        if (barX >= -kHandleReach && barX < kHandleWidth - kHandleReach) return DeskDragMode::start;
        if (barX >= bar.width() - kHandleWidth + kHandleReach && barX < bar.width() + kHandleReach)
            return DeskDragMode::end;
    }
    if (barX >= 0 && barX < bar.width()) return DeskDragMode::move;
    return std::nullopt;
}

void DeskDragBar::updateCursor(qreal x) {
    if (!m_config.onChanged) {
        unsetCursor();
        return;
    }
    if (m_mode) {
        setCursor(*m_mode == DeskDragMode::move ? Qt::ClosedHandCursor : Qt::SizeHorCursor);
        return;
    }
    // A negative x stands for an unknown pointer position, as after a drag or a new config; the
    // body's cursor is shown until the next mouse move.
    const std::optional<DeskDragMode> zone = x < 0 ? std::optional(DeskDragMode::move) : zoneAt(x);
    if (zone == DeskDragMode::start || zone == DeskDragMode::end)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::OpenHandCursor);
}

void DeskDragBar::updateChip() {
    QWidget* host = window();
    if (!m_mode || !host || host == this || !isVisible()) {
        if (m_chip) m_chip->hide();
        return;
    }
    if (!m_chip) m_chip = new DateChip(host);
    m_chip->setText(chipText());
    const QRectF bar = barRect();
    // barRect() is in the parent's coordinates, the chip's position in the window's, so the corner
    // is mapped first.
    const QPoint barTopLeft = parentWidget() ? parentWidget()->mapTo(host, bar.topLeft().toPoint())
                                             : bar.topLeft().toPoint();
    m_chip->move(barTopLeft.x(), barTopLeft.y() - 4 - m_chip->height());
    m_chip->show();
    m_chip->raise();
}

// Mode and origin are set before the layout, which reads them through shownRange(). A pending
// range is left alone, so cancelling the drag shows it again.
void DeskDragBar::beginDrag(DeskDragMode mode, qreal globalX) {
    if (!m_config.onChanged) return;
    closeMenu();
    m_mode = mode;
    m_startX = globalX;
    m_dragDx = 0;
    updateCursor(-1);
    layoutBar();
}

void DeskDragBar::updateDrag(qreal globalX) {
    if (!m_mode) return;
    // Measured from the drag's start rather than added up per event, and kept in raw pixels;
    // shownRange() does the snapping.
    m_dragDx = globalX - m_startX;
    layoutBar();
}

void DeskDragBar::cancelDrag() {
    if (!m_mode) return;
    m_mode.reset();
    m_dragDx = 0;
    updateCursor(-1);
    layoutBar();
}

void DeskDragBar::endDrag() {
    if (!m_mode) return;
    finish(*m_mode, deskDragDays(m_dragDx, m_config.dayWidth));
}

void DeskDragBar::finish(DeskDragMode mode, int days) {
    const auto result = deskDraggedDates(mode, m_config.startDay, m_config.endDay, days);
    // The dates are compared with their times, and deskAddDays() yields midnights. The host should
    // pass midnights too, or a move by 0 days counts as a change.
    const bool changed = result.first != m_config.startDay || result.second != m_config.endDay;
    commit(result, changed);
}

void DeskDragBar::commit(const std::pair<QDateTime, QDateTime>& result, bool store) {
    // Judged against the host's range, not the shown one. If the host has Mar 4 to 9, Right makes
    // Mar 5 to 10 pending and Left leads back to Mar 4 to 9: nothing differs, so the pending range
    // is dropped, but the result is still reported because the earlier change was.
    const bool differs = result.first != m_config.startDay || result.second != m_config.endDay;
    m_mode.reset();
    m_dragDx = 0;
    if (differs)
        m_pending = result;
    else if (store)
        m_pending.reset();
    updateCursor(-1);
    layoutBar();
    // The drag is over and the bar laid out before the handler runs, so a handler that calls
    // setConfig() at once meets finished state.
    if (!store || !m_config.onChanged) return;
    runFor(
        this, m_config.onChanged(result.first, result.second),
        [this] {
            // Success keeps the pending range, since dropping it before the host passes its new
            // dates would flash the old ones. setConfig() with new dates ends the wait early.
            m_settle = tlClock(this).singleShot(kSettleMs, [this] {
                if (m_pending) clearPending();
            });
        },
        [this](const AppException&) { clearPending(); });
}

void DeskDragBar::clearPending() {
    m_settle.cancel();
    if (!m_pending) return;
    m_pending.reset();
    layoutBar();
}

void DeskDragBar::tap() {
    if (m_config.onTap) {
        m_config.onTap();
        return;
    }
    if (m_config.menu.isEmpty()) return;
    if (menu())
        closeMenu();
    else
        openMenu();
}

void DeskDragBar::openMenu() {
    if (menu() || m_config.menu.isEmpty()) return;
    m_menu = new TlMenu(m_config.menu, this);
    const QSize size = m_menu->sizeHint();
    const QRectF bar = barRect();
    QPoint at = mapToGlobal(QPoint(int(bar.left() - geometry().left()), height() + 4));
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + size.height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, -4 - size.height())).y());
        // The inner qMax keeps the upper bound from falling below the lower one when the menu is
        // wider than the screen. With an area from 0 to 1919 and a 200 px menu, a bar at 1800
        // opens its menu at 1719.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    m_menu->setGeometry(QRect(at, size));
    m_menu->show();
    m_menu->setFocus(Qt::PopupFocusReason);
}

void DeskDragBar::closeMenu() {
    if (m_menu) m_menu->close();
}

void DeskDragBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The zone is fixed at the press, so moving off a handle before the drag starts does not
    // change the gesture. A press outside every zone is ignored and goes on to the parent.
    m_pressZone = zoneAt(event->position().x());
    if (!m_pressZone) {
        event->ignore();
        return;
    }
    m_pressGlobal = event->globalPosition();
}

void DeskDragBar::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !m_pressZone) {
        updateCursor(event->position().x());
        return;
    }
    // With a drag distance of 10, a press at 300 stays a possible tap until the pointer reaches
    // 290 or 310; the drag then starts with those 10 px already counted.
    if (!m_mode && m_config.onChanged &&
        std::abs(event->globalPosition().x() - m_pressGlobal.x()) >= QApplication::startDragDistance()) {
        // The drag begins where the pointer went down.
        beginDrag(*m_pressZone, m_pressGlobal.x());
    }
    updateDrag(event->globalPosition().x());
}

void DeskDragBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressZone) return;
    m_pressZone.reset();
    if (m_mode) {
        // A release that ended a drag is never a tap as well, and a press released outside the
        // widget does nothing.
        endDrag();
    } else if (rect().contains(event->position().toPoint())) {
        tap();
    }
}

void DeskDragBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape && m_mode) {
        cancelDrag();
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_config.onChanged && !m_mode) {
        // The keyboard's drag: one day per press; Shift moves the end, Alt the start.
        const int days = key == Qt::Key_Left ? -1 : 1;
        DeskDragMode mode = DeskDragMode::move;
        // Shift is tested first, so Shift and Alt together move the end.
        if (event->modifiers() & Qt::ShiftModifier)
            mode = DeskDragMode::end;
        else if (event->modifiers() & Qt::AltModifier)
            mode = DeskDragMode::start;
        // From the range shown, so presses add up while a change is being stored.
        const auto shown = shownRange();
        const auto result = deskDraggedDates(mode, shown.first, shown.second, days);
        // A resize stopped by the other end leaves the range as shown, and nothing is reported.
        if (result != shown) commit(result, true);
        return;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A held key would otherwise open and close the menu in turn.
        if (!event->isAutoRepeat()) tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskDragBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_face) {
        const QRectF bar = barRect();
        m_face->setGeometry(QRectF(bar.left() - geometry().left(), 0, bar.width(), height()).toRect());
    }
    m_mark->setGeometry(rect());
}

void DeskDragBar::hideEvent(QHideEvent* event) {
    // The chip belongs to the window and does not vanish with the bar, so it is hidden here
    // explicitly.
    cancelDrag();
    if (m_chip) m_chip->hide();
    QWidget::hideEvent(event);
}

void DeskDragBar::focusInEvent(QFocusEvent* event) {
    m_mark->update();
    QWidget::focusInEvent(event);
}

void DeskDragBar::focusOutEvent(QFocusEvent* event) {
    m_mark->update();
    QWidget::focusOutEvent(event);
}

}  // namespace tallowen
