/*
 * Draws the schedule's cells and the task chips over them, and turns mouse, keyboard and drag
 * input into calls on the ScheduleSurface. The cells are one widget that paints the exposed part
 * of the grid; chips and the "more" button are widgets of their own. They keep positions in the
 * surface's lists, so those must be renewed through rebind when the lists are rebuilt. A dragged
 * chip travels as mime text to the cells, which look its task up again and pass the drop to the
 * surface. Edits leave through the surface's drop and its action callbacks, and no task is changed
 * here.
 */
#include "desktop/pages/planner/schedule_chip.h"

#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_cut_texts.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The chip's top line and the line of the hours under it in a taller chip.
constexpr qreal kChipLine = 22;
constexpr qreal kChipHoursLine = 18;

// The pattern asks for one decimal at most, so 8 hours show as 8 and 7.5 keeps its half. The
// locale is the catalogue's, so numbers match the language of the texts around them.
QString schedNumber(const QWidget* w, double value) {
    return patternNumber(value, QStringLiteral("0.#"), QLocale(tlCatalogue(w).localeName()));
}

QColor schedColor(const PlannerTask& task) {
    return colorFromHex(task.projectColor.value_or(QString()));
}

// Opens a menu under `anchor` (above it when there is no room below).
TlMenu* schedOpenMenu(QWidget* anchor, const QList<DeskChoice>& entries) {
    auto* menu = new TlMenu(entries, anchor);
    const QSize size = menu->sizeHint();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // For an anchor at global y 900 that is 24 px high, a menu of 200 px would start at 928
        // and end at 1128. On a screen area ending at 1079 it goes to 900 - 4 - 200 = 696 instead.
        if (at.y() + size.height() > area.bottom()) at.setY(anchor->mapToGlobal(QPoint(0, -4 - size.height())).y());
        // The inner qMax keeps the upper bound from falling below the lower one when the menu is
        // wider than the screen area; the menu then starts at the left edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    menu->setGeometry(QRect(at, size));
    menu->show();
    menu->setFocus(Qt::PopupFocusReason);
    return menu;
}

// A sideways handle on a chip's first or last day: whole days at the release, 150 px a day.
class SchedEdgeHandle : public QWidget {
public:
    SchedEdgeHandle(std::function<void(int)> done, QWidget* parent) : QWidget(parent), m_done(std::move(done)) {
        setCursor(Qt::SizeHorCursor);
        setFixedSize(6, 28);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        m_last = event->globalPosition().x();
        m_distance = 0;
        m_active = true;
        // The press stays with the handle; the chip underneath would take it as the start of its
        // own click or drag.
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_active) return;
        m_distance += event->globalPosition().x() - m_last;
        m_last = event->globalPosition().x();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_active || event->button() != Qt::LeftButton) return;
        m_active = false;
        // The days come from the whole travel, worked out once at the release. Nothing is reported
        // while the pointer moves, and a drag that comes back to its start changes nothing.
        const int days = scheduleEdgeDays(m_distance);
        m_distance = 0;
        if (days != 0) m_done(days);
    }

private:
    std::function<void(int)> m_done;
    qreal m_last = 0;
    qreal m_distance = 0;
    bool m_active = false;
};

// The bottom handle of a chip: a press starts the estimate drag at once, 12 px a step of 30 minutes.
class SchedEstimateHandle : public QWidget {
public:
    SchedEstimateHandle(std::function<void(int)> step, std::function<void()> end, QWidget* parent)
        : QWidget(parent), m_step(std::move(step)), m_end(std::move(end)) {
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Global positions matter here: each step resizes the chip and moves this handle with it,
        // so a position relative to the handle would shift without any movement of the pointer.
        m_last = event->globalPosition().y();
        m_distance = 0;
        m_steps = 0;
        m_active = true;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_active) return;
        m_distance += event->globalPosition().y() - m_last;
        m_last = event->globalPosition().y();
        const int steps = scheduleEstimateSteps(m_distance);
        // The count is the total since the press, not an increment, and is passed on only when it
        // changes. Going down two steps and back up one calls m_step with 1, 2 and then 1.
        if (steps == m_steps) return;
        m_steps = steps;
        m_step(steps);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_active || event->button() != Qt::LeftButton) return;
        m_active = false;
        // Runs even when no step was reached; commitEstimate then finds no live estimate and sends
        // nothing.
        m_end();
    }

private:
    std::function<void(int)> m_step;
    std::function<void()> m_end;
    qreal m_last = 0;
    qreal m_distance = 0;
    int m_steps = 0;
    bool m_active = false;
};

}  // namespace

// Cells ------------------------------------------------------------------------------------------------

ScheduleCells::ScheduleCells(ScheduleSurface* grid) : QWidget(grid->surfaceViewport()), m_grid(grid) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

// Only moves the mark and repaints. Scrolling the cell into view and naming it for assistive tools
// is left to keyPressEvent.
void ScheduleCells::setCurrent(int row, int day) {
    m_current = {row, day};
    update();
}

// Asks for a new task on the cell's day and member. It does so in the days zoom only, and an
// out-of-range row is ignored; `day` has to be a valid column.
void ScheduleCells::tap(int row, int day) {
    if (m_grid->input().zoom != ScheduleZoom::days || row < 0 || row >= m_grid->rows().size()) return;
    const QDate date = m_grid->index().days().at(day);
    const QString& member = m_grid->rows().at(row).id;
    const auto record = m_grid->input().capacity.find(member, date.toString(Qt::ISODate));
    // Only a recorded holiday or time off blocks the cell. A day outside the working days without
    // such a record can still be given a task.
    if (record && (record->isHoliday || record->isTimeOff)) return;
    if (m_grid->actions().addTask) m_grid->actions().addTask(date, member);
}

void ScheduleCells::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const TlColors& c = TlContext::tl(this);
    const AppLocalizations& l10n = tlCatalogue(this);
    const ScheduleGridInput& in = m_grid->input();
    const ScheduleIndex& index = m_grid->index();
    const QList<PlannerMember>& rows = m_grid->rows();
    const QList<QDate>& days = index.days();
    const QRect exposed = event->rect();
    const int w = m_grid->columnWidth();
    const int x0 = m_grid->scrollOffset().x();
    const int y0 = m_grid->scrollOffset().y();
    // Adding the scroll offset turns the exposed viewport pixels into grid pixels. With columns of
    // 150 px, an offset of 320 and an exposed span of 0 to 599, columns 320 / 150 = 2 to 919 / 150
    // = 6 are painted.
    const int firstDay = std::max(0, (exposed.left() + x0) / w);
    const int lastDay = std::min(int(days.size()) - 1, (exposed.right() + x0) / w);
    const QList<int>& tops = m_grid->rowTops();
    // Rows differ in height, so the first one is searched for: the last row whose top is not below
    // the exposed edge. With tops 0, 80 and 200 and an edge at 100, upper_bound gives 2 and the
    // row is 1. This needs the tops in ascending order, as does the break below.
    const int firstRow = std::max(0, int(std::upper_bound(tops.begin(), tops.end(), exposed.top() + y0) - tops.begin()) - 1);
    const QFont hoursFont = tlTextRoles().microStrong.font();
    const QFont noteFont = tlTextRoles().micro.font();
    const QFont weekFont = tlTextRoles().captionStrong.font();
    for (int r = firstRow; r < rows.size(); ++r) {
        const QString& member = rows.at(r).id;
        const int top = tops.at(r) - y0;
        if (top > exposed.bottom()) break;
        for (int d = firstDay; d <= lastDay; ++d) {
            const QDate day = days.at(d);
            const QRect box = m_grid->cellRect(r, d);
            const bool working = in.settings.workingDays.contains(day.dayOfWeek());
            const double booked = index.bookedOn(member, d);
            const double capacity = index.capacityOn(in.capacity, member, d);
            const ScheduleTone tone = scheduleCellTone(booked, capacity);
            const QColor ink = tone == ScheduleTone::over   ? c.redText
                               : tone == ScheduleTone::near ? c.amberText
                               : tone == ScheduleTone::none ? c.text3
                                                            : c.greenText;
            // The days zoom tints just today and days off, today winning where both apply, and
            // shows the load through the colour of the hours. In the weeks zoom the load fills the
            // cell, and a day off is visible only while nothing is booked.
            if (in.zoom == ScheduleZoom::days) {
                if (day == in.today) p.fillRect(box, tlWithAlpha(c.primarySoft, c.primarySoft.alphaF() * 0.35));
                else if (!working) p.fillRect(box, c.surface2);
            } else if (booked > 0) {
                p.fillRect(box, tone == ScheduleTone::over ? c.redSoft : tone == ScheduleTone::near ? c.amberSoft : c.greenSoft);
            } else if (!working) {
                p.fillRect(box, c.surface2);
            }
            // Each cell draws its right and bottom line inside its own box, so neighbours never
            // double a line. QRect::right() is the last pixel within: a box from 150 with width
            // 150 has its line at 299.
            p.fillRect(QRect(box.right(), box.top(), 1, box.height()), c.border);
            p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), c.border);
            if (in.zoom == ScheduleZoom::weeks && booked > 0) {
                p.setFont(weekFont);
                p.setPen(ink);
                p.drawText(box, Qt::AlignCenter, schedNumber(this, booked));
            }
            if (in.zoom != ScheduleZoom::days) continue;
            const bool hasTasks = !index.tasksOn(member, d).isEmpty();
            const auto record = in.capacity.find(member, index.dayText(d));
            QString note;
            if (record && record->isHoliday) note = l10n.deskSchHoliday();
            else if (record && record->isTimeOff) note = l10n.deskSchTimeOff();
            else if (!working) note = l10n.deskSchDayOff();
            // A holiday outranks time off, and both outrank a plain day off. The note gives way as
            // soon as the member has a task that day, and the booked hours are drawn instead.
            if (!note.isEmpty() && !hasTasks) {
                p.setFont(noteFont);
                p.setPen(c.text3);
                p.drawText(box, Qt::AlignCenter, note);
            } else if (booked > 0) {
                p.setFont(hoursFont);
                p.setPen(ink);
                p.drawText(box.adjusted(4, 4, -8, -6), Qt::AlignRight | Qt::AlignBottom,
                           l10n.deskSchHours(schedNumber(this, booked)));
            }
        }
    }
    if (m_hover.first >= 0) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(m_grid->cellRect(m_hover.first, m_hover.second)).adjusted(1, 1, -1, -1));
    }
    // m_current can outlive a reload that leaves fewer rows, so its row is checked before the
    // cell's box is asked for.
    if (hasFocus() && tlShowsFocusMark(this) && m_current.first < rows.size() && !days.isEmpty()) {
        QPainterPath path;
        path.addRect(QRectF(m_grid->cellRect(m_current.first, m_current.second)).adjusted(2, 2, -2, -2));
        tlPaintFocusMark(p, this, path);
    }
}

// Tooltips are made per cell on request, as the whole grid is a single widget. Returning true
// marks the request as handled.
bool ScheduleCells::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto [row, day] = m_grid->cellAt(help->pos());
    if (row < 0) {
        QToolTip::hideText();
        return true;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const ScheduleGridInput& in = m_grid->input();
    const ScheduleIndex& index = m_grid->index();
    const QString& member = m_grid->rows().at(row).id;
    const QDate date = index.days().at(day);
    const double booked = index.bookedOn(member, day);
    const double capacity = scheduleCapacityOn(in.capacity, member, date, in.settings);
    QStringList lines;
    // In the days zoom the cell itself already shows the note, so the booked hours against the
    // capacity are enough. A weeks cell has room for one number, so its tooltip also carries the
    // note and the task names.
    if (in.zoom == ScheduleZoom::days) {
        if (booked > 0) lines << l10n.deskSchOfCapacity(schedNumber(this, booked), schedNumber(this, capacity));
    } else {
        const auto record = in.capacity.find(member, date.toString(Qt::ISODate));
        if (record && record->isHoliday) lines << l10n.deskSchHoliday();
        else if (record && record->isTimeOff) lines << l10n.deskSchTimeOff();
        else if (!in.settings.workingDays.contains(date.dayOfWeek())) lines << l10n.deskSchDayOff();
        if (booked > 0) lines << l10n.deskSchOfCapacity(schedNumber(this, booked), schedNumber(this, capacity));
        for (int t : index.tasksOn(member, day)) lines << index.tasks().at(t).name;
    }
    // Hiding is needed when the pointer comes from a cell with a tooltip to one without. The
    // cell's box passed to showText makes Qt drop the tooltip once the pointer leaves that cell.
    if (lines.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), lines.join(u'\n'), this, m_grid->cellRect(row, day));
    return true;
}

void ScheduleCells::keyPressEvent(QKeyEvent* event) {
    auto [row, day] = m_current;
    const int rows = int(m_grid->rows().size());
    const int days = int(m_grid->index().days().size());
    // Without this return the upper limits below would be -1, and no cell could be looked up.
    if (rows == 0 || days == 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Left: day = std::max(0, day - 1); break;
        case Qt::Key_Right: day = std::min(days - 1, day + 1); break;
        case Qt::Key_Up: row = std::max(0, row - 1); break;
        case Qt::Key_Down: row = std::min(rows - 1, row + 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: tap(row, day); return;
        default: return QWidget::keyPressEvent(event);
    }
    setCurrent(row, day);
    m_grid->ensureCellVisible(row, day);
    // The cells are no accessible objects of their own, so the widget's name is changed to the
    // member and day the arrows reached.
    setAccessibleName(m_grid->rows().at(row).name + QStringLiteral(", ") +
                      formatDateSkeleton(m_grid->index().days().at(day), "MMMEd", QLocale(tlCatalogue(this).localeName())));
}

void ScheduleCells::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [row, day] = m_grid->cellAt(event->position().toPoint());
    if (row < 0) return;
    // A click also moves the keyboard's cell, so the arrow keys go on from the place that was
    // clicked.
    setCurrent(row, day);
    tap(row, day);
}

std::optional<ScheduleDrag> ScheduleCells::dragOf(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kScheduleChipMime))) return std::nullopt;
    const QList<QByteArray> parts = mime->data(QString::fromLatin1(kScheduleChipMime)).split('\n');
    // The parts are day, member id, list position and task id, in the order ScheduleChip::mimeData
    // writes them; both ends must change together. A line break within an id would give more than
    // four parts, and the drag would be refused.
    if (parts.size() != 4) return std::nullopt;
    const QDate day = QDate::fromString(QString::fromUtf8(parts.at(0)), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    // The chip names its task by id: a refresh during the drag may have rebuilt the list, so the position it
    // had is only a hint, and a task that is gone takes no drop.
    const QList<PlannerTask>& tasks = m_grid->index().tasks();
    const QString id = QString::fromUtf8(parts.at(3));
    const qsizetype hint = parts.at(2).toLongLong();
    // If a chip left with position 5 and a refresh put a task in front, position 5 now holds
    // another id and the search below finds the task at 6. Either way the drag carries the task as
    // the index has it now.
    if (hint >= 0 && hint < tasks.size() && tasks.at(hint).id == id)
        return ScheduleDrag{day, QString::fromUtf8(parts.at(1)), tasks.at(hint)};
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&id](const PlannerTask& t) { return t.id == id; });
    if (found == tasks.end()) return std::nullopt;
    return ScheduleDrag{day, QString::fromUtf8(parts.at(1)), *found};
}

// A row of -1 stands for no cell. Only the cell left and the cell entered are repainted, since
// move events arrive far more often than the cell changes.
void ScheduleCells::setHover(std::pair<int, int> cell) {
    if (cell == m_hover) return;
    if (m_hover.first >= 0) update(m_grid->cellRect(m_hover.first, m_hover.second));
    m_hover = cell;
    if (m_hover.first >= 0) update(m_grid->cellRect(m_hover.first, m_hover.second));
}

void ScheduleCells::dragEnterEvent(QDragEnterEvent* event) {
    // Any readable chip is accepted on entry, wherever it comes in, because Qt sends no move
    // events to a widget that refused the entry. The single cells are judged in dragMoveEvent.
    if (dragOf(event->mimeData())) event->acceptProposedAction();
}

void ScheduleCells::dragMoveEvent(QDragMoveEvent* event) {
    const auto drag = dragOf(event->mimeData());
    const auto cell = m_grid->cellAt(event->position().toPoint());
    if (drag && m_grid->accepts(*drag, cell.first, cell.second)) {
        setHover(cell);
        event->acceptProposedAction();
    } else {
        setHover({-1, -1});
        // This refuses the present position only; further moves still arrive, and the next cell
        // can accept.
        event->ignore();
    }
}

void ScheduleCells::dragLeaveEvent(QDragLeaveEvent*) {
    setHover({-1, -1});
}

void ScheduleCells::dropEvent(QDropEvent* event) {
    setHover({-1, -1});
    const auto drag = dragOf(event->mimeData());
    const auto [row, day] = m_grid->cellAt(event->position().toPoint());
    // Checked again at the drop, because a refresh since the last move may have removed the task
    // or changed the rows.
    if (!drag || !m_grid->accepts(*drag, row, day)) return event->ignore();
    event->acceptProposedAction();
    m_grid->drop(*drag, row, day);
}

void ScheduleCells::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ScheduleCells::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Chip -------------------------------------------------------------------------------------------------

ScheduleChip::ScheduleChip(ScheduleSurface* grid, int row, int day, int taskIndex, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_row(row), m_day(day), m_taskIndex(taskIndex),
      m_task(grid->index().tasks().at(taskIndex)), m_memberId(grid->rows().at(row).id),
      m_date(grid->index().days().at(day)), m_hours(grid->index().hoursOn(taskIndex, day)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    const PlannerTask& t = task();
    const AppLocalizations& l10n = tlCatalogue(grid->surfaceViewport());
    QStringList tip;
    if (t.parentTaskId) tip << l10n.deskSchSubtaskOf(t.parentTaskName.value_or(QString()));
    tip << t.name << t.projectName;
    if (t.statusName) tip << *t.statusName;
    tip << l10n.deskSchDragHint();
    setToolTip(tip.join(u'\n'));
    setAccessibleName(t.name);
    // The last tooltip line, the hint about dragging, is left out; the remaining lines are joined
    // into one sentence-like text.
    setAccessibleDescription(tip.mid(0, tip.size() - 1).join(QStringLiteral(", ")));
    tlSetAccessibleRole(this, QAccessible::Button);
    if (hasStartHandle()) {
        m_startHandle = new SchedEdgeHandle([this](int n) { resizeBy(n, 0); }, this);
        m_startHandle->setObjectName(QStringLiteral("chip-start-edge"));
    }
    if (hasEndHandle()) {
        m_endHandle = new SchedEdgeHandle([this](int n) { resizeBy(0, n); }, this);
        m_endHandle->setObjectName(QStringLiteral("chip-end-edge"));
    }
    if (hasEstimateHandle()) {
        m_estimateHandle =
            new SchedEstimateHandle([this](int steps) { estimateStep(steps); }, [this] { commitEstimate(); }, this);
        m_estimateHandle->setObjectName(QStringLiteral("chip-estimate-edge"));
    }
}

// Compares the ids and the date the chip keeps, not its positions, so a chip can be matched with a
// rebuilt index before rebind gives it new positions.
bool ScheduleChip::shows(const QString& taskId, const QString& memberId, const QDate& day) const {
    return m_task.id == taskId && m_memberId == memberId && m_date == day;
}

// Meant for a chip that still stands for the same task, member and day. The member id, date,
// tooltip, accessible texts and handles stay as the constructor made them.
void ScheduleChip::rebind(int row, int day, int taskIndex) {
    m_row = row;
    m_day = day;
    m_taskIndex = taskIndex;
    m_task = m_grid->index().tasks().at(taskIndex);
    m_hours = m_grid->index().hoursOn(taskIndex, day);
    update();
}

// A task from Monday to Wednesday has its start handle on Monday's chip, its end handle on
// Wednesday's and neither on Tuesday's; a one-day task has both on one chip. Dates are compared as
// ISO text, and a task lacking either date has no edge handles.
bool ScheduleChip::hasStartHandle() const {
    const PlannerTask& t = task();
    return t.end && t.start && *t.start == m_date.toString(Qt::ISODate);
}

bool ScheduleChip::hasEndHandle() const {
    const PlannerTask& t = task();
    return t.start && t.end && *t.end == m_date.toString(Qt::ISODate);
}

int ScheduleChip::chipHeight() const {
    double h = m_hours;
    // During an estimate drag the day's hours grow in proportion to the total. With 4 hours on
    // this day out of 480 minutes, a live estimate of 540 gives 4 * 540 / 480 = 4.5 hours. A total
    // of 0 keeps the hours and avoids the division.
    if (m_live && task().totalMinutes > 0) h = m_hours * *m_live / task().totalMinutes;
    return int(std::round(scheduleChipHeight(h)));
}

ScheduleDrag ScheduleChip::dragData() const {
    return ScheduleDrag{m_date, m_memberId, m_task};
}

// Depends on chipHeight, so it is also called after m_live changes: setting a fixed height equal
// to the present one sends no resize event. The side handles lie inside the painted box, which
// leaves 6 px free at either side.
void ScheduleChip::placeHandles() {
    const int h = chipHeight();
    if (m_startHandle) m_startHandle->move(6, 0);
    if (m_endHandle) m_endHandle->move(width() - 12, 0);
    // 6 px high, its lower edge 2 px below the chip's bottom.
    if (m_estimateHandle) m_estimateHandle->setGeometry(6, h - 4, width() - 12, 6);
}

void ScheduleChip::resizeEvent(QResizeEvent*) {
    placeHandles();
}

void ScheduleChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const PlannerTask& t = task();
    const QColor color = schedColor(t);
    if (m_dragging) p.setOpacity(0.4);
    const QRectF box(6, 0, width() - 12, chipHeight());
    const QPainterPath shape = tlRoundedPath(box, 6);
    p.fillPath(shape, tlWithAlpha(color, 0.14));
    p.save();
    // The clip rounds the corners of the colour stripe along with the chip. It is undone right
    // after, so it does not cut the text and the focus mark.
    p.setClipPath(shape);
    p.fillRect(QRectF(box.left(), box.top(), 3, box.height()), color);
    p.restore();
    // The top line: the name, then the hours 4 px after it; a chip of two lines or more gives the name the
    // whole top line and the hours the line under it.
    const qreal left = box.left() + 8 + (m_startHandle ? 4 : 0);
    const qreal right = box.right() - 6 - (m_endHandle ? 6 : 0);
    QString hours;
    QFont hoursFont;
    QColor hoursInk = c.text3;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (m_live) {
        // The live value is the estimate of the whole task in minutes, so 510 shows as 8.5 hours.
        // Outside a drag the chip shows only this day's share.
        hours = l10n.deskSchHours(schedNumber(this, *m_live / 60));
        hoursFont = tlTextRoles().microStrong.font();
        hoursInk = c.primary;
    } else if (m_hours > 0) {
        hours = l10n.deskSchHours(schedNumber(this, m_hours));
        hoursFont = tlTextRoles().micro.font();
    }
    const bool hoursBelow = !hours.isEmpty() && box.height() >= kChipLine + kChipHoursLine;
    // Only hours on the top line take width from the name, their own plus the 4 px gap. From a box
    // height of 22 + 18 = 40 px they move below and the name keeps the full line.
    const qreal hoursW = hours.isEmpty() || hoursBelow ? 0 : QFontMetricsF(hoursFont).horizontalAdvance(hours) + 4;
    QFont nameFont = tlTextRoles().microStrong.font();
    nameFont.setStrikeOut(t.isDone);
    p.setFont(nameFont);
    p.setPen(c.text);
    const QRectF nameBox(left, 0, std::max<qreal>(0, right - left - hoursW), kChipLine);
    const QString name = QFontMetrics(nameFont).elidedText(t.name, Qt::ElideRight, int(nameBox.width()));
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft, name);
    if (name != t.name) tlNoteCutText(p, nameBox, t.name);
    if (!hours.isEmpty()) {
        // The hours follow the end of a short name, or the end of the name's box when the name is
        // cut. In a box of 80 px, a name of 50 px puts them at 54 and one of 120 px at 84.
        const qreal nameW = std::min<qreal>(nameBox.width(), QFontMetricsF(nameFont).horizontalAdvance(t.name));
        p.setFont(hoursFont);
        p.setPen(hoursInk);
        const QRectF hoursBox = hoursBelow ? QRectF(left, kChipLine - 4, std::max<qreal>(0, right - left), kChipHoursLine)
                                           : QRectF(left + nameW + 4, 0, hoursW, kChipLine);
        p.drawText(hoursBox, Qt::AlignVCenter | Qt::AlignLeft, hours);
    }
    if (hasFocus() && tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

void ScheduleChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void ScheduleChip::mouseMoveEvent(QMouseEvent* event) {
    // The first move off the pressed pixel starts the drag, without waiting for the system's drag
    // distance. A press released in place is a click.
    if (!m_pressed || m_dragging || event->position().toPoint() == m_pressAt) return;
    startDrag();
}

void ScheduleChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    setCursor(Qt::OpenHandCursor);
    if (m_menu) m_menu->close();
    else openMenu();
}

void ScheduleChip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScheduleChip::startDrag() {
    // Cleared before the drag runs, so that a release at its end is not taken for a click that
    // opens the menu.
    m_pressed = false;
    m_dragging = true;
    update();
    const PlannerTask& t = task();
    // The card under the pointer: the chip's width, 28 px, the project colour and the name in white.
    const qreal dpr = devicePixelRatioF();
    // The bitmap is larger than the 28 px card to leave room for the shadow, which reaches down to
    // 35. Scaling by the pixel ratio keeps it sharp, while the drawing below still uses logical
    // pixels.
    QPixmap card(QSize(kScheduleChipWidth + 12, 40) * dpr);
    card.setDevicePixelRatio(dpr);
    card.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the pixmap is handed to the drag.
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(6, 4, kScheduleChipWidth, 28);
        const TlColors& c = TlContext::tl(this);
        p.fillPath(tlRoundedPath(box.translated(0, 3), 6), tlWithAlpha(c.shade, 0.16));
        p.fillPath(tlRoundedPath(box, 6), tlWithAlpha(schedColor(t), 0.9));
        const QFont font = tlTextRoles().microStrong.font();
        p.setFont(font);
        p.setPen(c.onAccent);
        const QRectF text = box.adjusted(10, 0, -8, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(t.name, Qt::ElideRight, int(text.width())));
    }
    QPointer<ScheduleChip> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData());
    drag->setPixmap(card);
    // The card hangs where the chip was gripped across its width, and always by its middle in
    // height. A press at x 20 gives 6 + 14 = 20; one at x 2, left of the painted box, is clamped
    // to 6.
    drag->setHotSpot(QPoint(6 + std::clamp(m_pressAt.x() - 6, 0, kScheduleChipWidth), 4 + 14));
    // exec runs its own event loop until the drop, and a refresh in that time can delete this
    // chip. The guard is therefore tested before any member is touched again.
    drag->exec(Qt::MoveAction);
    if (!self) return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    update();
}

// The caller takes over the object; in startDrag that is the QDrag.
QMimeData* ScheduleChip::mimeData() const {
    auto* mime = new QMimeData;
    const ScheduleDrag data = dragData();
    mime->setData(QString::fromLatin1(kScheduleChipMime),
                  data.day.toString(Qt::ISODate).toUtf8() + '\n' + data.memberId.toUtf8() + '\n' +
                      QByteArray::number(m_taskIndex) + '\n' + data.task.id.toUtf8());
    return mime;
}

void ScheduleChip::openMenu() {
    if (m_menu) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const ScheduleGridActions& actions = m_grid->actions();
    // The first two entries hold copies of the task and the callback, so they do not need the
    // chip. The others act on the chip and go through the guarded pointer.
    const PlannerTask t = task();
    QList<DeskChoice> entries{
        DeskChoice{l10n.deskFilesOpenTask(), false, [a = actions.openTask, t] { if (a) a(t); }},
        DeskChoice{l10n.deskSchChangeDates(), false, [a = actions.changeDates, t] { if (a) a(t); }},
    };
    // The keyboard's way to every drag: to a day, to a person, an edge a day either way, the estimate.
    QPointer<ScheduleChip> self(this);
    entries << DeskChoice{l10n.deskSchMoveToDay(), false, [self] { if (self) self->openTwinMenu(false); }};
    if (m_grid->rows().size() > 1)
        entries << DeskChoice{l10n.deskSchMoveToPerson(), false, [self] { if (self) self->openTwinMenu(true); }};
    if (hasStartHandle()) {
        entries << DeskChoice{l10n.deskSchStartEarlier(), false, [self] { if (self) self->resizeBy(-1, 0); }};
        entries << DeskChoice{l10n.deskSchStartLater(), false, [self] { if (self) self->resizeBy(1, 0); }};
    }
    if (hasEndHandle()) {
        entries << DeskChoice{l10n.deskSchEndEarlier(), false, [self] { if (self) self->resizeBy(0, -1); }};
        entries << DeskChoice{l10n.deskSchEndLater(), false, [self] { if (self) self->resizeBy(0, 1); }};
    }
    if (hasEstimateHandle()) {
        for (int steps : {1, -1}) {
            entries << DeskChoice{steps > 0 ? l10n.deskSchEstimateMore() : l10n.deskSchEstimateLess(), false, [self, steps] {
                                      if (!self) return;
                                      // A menu step is previewed and committed in one go, so each
                                      // choice sends at most one change.
                                      self->estimateStep(steps);
                                      self->commitEstimate();
                                  }};
        }
    }
    m_menu = schedOpenMenu(this, entries);
}

// Offers the other rows on the same day, or the other days in the same row. A choice ends in the
// same drop call as a mouse drag, with the drag data captured when the menu opened.
void ScheduleChip::openTwinMenu(bool members) {
    QList<DeskChoice> entries;
    const ScheduleDrag data = dragData();
    QPointer<ScheduleChip> self(this);
    const QLocale locale(tlCatalogue(this).localeName());
    if (members) {
        for (int r = 0; r < m_grid->rows().size(); ++r) {
            if (r == m_row) continue;
            entries << DeskChoice{m_grid->rows().at(r).name, false, [self, data, r, day = m_day] {
                                      if (self) self->m_grid->drop(data, r, day);
                                  }};
        }
    } else {
        for (int d = 0; d < m_grid->index().days().size(); ++d) {
            if (d == m_day) continue;
            entries << DeskChoice{formatDateSkeleton(m_grid->index().days().at(d), "MMMEd", locale), false,
                                  [self, data, d, row = m_row] {
                                      if (self) self->m_grid->drop(data, row, d);
                                  }};
        }
    }
    if (entries.isEmpty()) return;
    m_menu = schedOpenMenu(this, entries);
}

void ScheduleChip::estimateStep(int steps) {
    // Counted from the task's saved total, not from the last live value, so the growing step
    // counts of one drag do not add up.
    m_live = scheduleLiveEstimate(task().totalMinutes, steps);
    // The widget is 4 px taller than the painted chip, so the estimate handle, which reaches 2 px
    // below it, is not cut off.
    setFixedHeight(chipHeight() + 4);
    placeHandles();
    // A growing chip would otherwise slip under siblings stacked above it.
    raise();
    update();
}

void ScheduleChip::commitEstimate() {
    // The preview is cleared before the height is measured, so the chip falls back to the saved
    // estimate and grows again only when new data arrives.
    const std::optional<double> live = std::exchange(m_live, std::nullopt);
    setFixedHeight(chipHeight() + 4);
    placeHandles();
    update();
    // Nothing is sent if no step was made or the drag came back to the saved total.
    if (!live || *live == task().totalMinutes) return;
    if (m_grid->actions().estimate) m_grid->actions().estimate(task(), std::round(*live));
}

// The numbers are signed shifts of the two edges: -1, 0 starts the task a day earlier, and 0, 1
// ends it a day later.
void ScheduleChip::resizeBy(int startDays, int endDays) {
    if (m_grid->actions().resize) m_grid->actions().resize(task(), startDays, endDays);
}

// More -------------------------------------------------------------------------------------------------

ScheduleMore::ScheduleMore(ScheduleSurface* grid, int row, int day, QList<int> tasks, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_day(day), m_tasks(std::move(tasks)), m_memberId(grid->rows().at(row).id),
      m_date(grid->index().days().at(day)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    tlSetAccessibleRole(this, QAccessible::ButtonMenu);
    setAccessibleName(tlCatalogue(grid->surfaceViewport()).deskSchMore(int(m_tasks.size())));
}

// The list holds positions in the index's tasks, so it must be renewed after a rebuild, before the
// menu opens again. The member stays the one from the constructor.
void ScheduleMore::rebind(int day, QList<int> tasks) {
    m_day = day;
    m_tasks = std::move(tasks);
    setAccessibleName(tlCatalogue(m_grid->surfaceViewport()).deskSchMore(int(m_tasks.size())));
    update();
}

QSize ScheduleMore::sizeHint() const {
    const QFont font = tlTextRoles().microStrong.font();
    // The extra 8 px cover the 2 px inset at each side in paintEvent and the fraction lost by
    // int().
    return QSize(int(QFontMetricsF(font).horizontalAdvance(tlCatalogue(m_grid->surfaceViewport()).deskSchMore(int(m_tasks.size())))) + 8, 20);
}

void ScheduleMore::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlContext::tl(this);
    p.setFont(tlTextRoles().microStrong.font());
    p.setPen(c.primaryText);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, tlCatalogue(this).deskSchMore(int(m_tasks.size())));
    if (hasFocus() && tlShowsFocusMark(this)) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        tlPaintFocusMark(p, this, path);
    }
}

void ScheduleMore::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A click toggles the menu, while the keys below only open it.
    if (m_menu) m_menu->close();
    else openMenu();
}

void ScheduleMore::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScheduleMore::openMenu() {
    if (m_menu) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskChoice> entries;
    const auto open = m_grid->actions().openTask;
    for (int t : m_tasks) {
        const PlannerTask& task = m_grid->index().tasks().at(t);
        // These are the task's hours on this day, not its whole estimate.
        const QString hours = l10n.deskSchHours(schedNumber(this, m_grid->index().hoursOn(t, m_day)));
        // Callback and task are copied into the entry, so a choice still opens the right task if
        // the index is rebuilt while the menu is open.
        entries << DeskChoice{task.name + QStringLiteral(" · ") + hours, false, [open, task] { if (open) open(task); },
                              false, schedColor(task)};
    }
    m_menu = schedOpenMenu(this, entries);
}

}  // namespace tallowen

#include "moc_schedule_chip.cpp"
