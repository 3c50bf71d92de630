/*
 * Draws a member-by-day table whose header and member column stay fixed while the cells scroll.
 * setInput() turns new data into three lists that belong together (rows, heights, tops), and
 * relayout() then sets the scroll ranges and calls placeWidgets(), which fills the days zoom with
 * chips. Scrolling moves no pixels: positions are worked out again from the scroll bar values,
 * both for the widgets and in paintEvent(), which paints just the header and the member column.
 * Drops from the cells layer pass through accepts() to the move action, and the table itself
 * changes only with the next setInput().
 */
#include "desktop/pages/planner/schedule_grid.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/planner/schedule_chip.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

ScheduleGrid::ScheduleGrid(ScheduleGridActions actions, QWidget* parent)
    : QAbstractScrollArea(parent), m_actions(std::move(actions)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport fills no background of its own, so whatever lies behind it shows wherever
    // paintEvent() paints nothing.
    viewport()->setAutoFillBackground(false);
    m_cells = new ScheduleCells(this);
}

QPoint ScheduleGrid::scrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

ScheduleGrid::~ScheduleGrid() = default;

// Rows, heights and tops are rebuilt together, since the other methods index them with the same
// row number. relayout() comes last because it reads the finished tops and the new day count.
void ScheduleGrid::setInput(const ScheduleGridInput& input) {
    // Another zoom or window is a fresh table: it starts at its first day.
    const bool fresh = input.zoom != m_input.zoom || input.start != m_input.start;
    m_input = input;
    if (fresh) horizontalScrollBar()->setValue(0);
    const QList<QDate> days =
        scheduleVisibleDays(input.start, input.zoom, input.showWeekends, input.settings.workingDays);
    m_index = ScheduleIndex(input.tasks, days, input.settings);
    m_rows.clear();
    m_heights.clear();
    // Starts with 0 and gains one entry per row, so it has one more entry than m_rows: heights 60
    // and 90 give {0, 60, 150}. The last entry is the height of the whole table.
    m_tops = {0};
    for (const PlannerMember& m : input.members) {
        // An empty level filter lets everyone through; otherwise a member stays only when their
        // level for the given capacity is in the set.
        if (!input.levels.isEmpty() && !input.levels.contains(m_index.level(m.id, input.capacity))) continue;
        m_rows.append(m);
        m_heights.append(m_index.rowHeight(m.id, input.zoom));
        m_tops.append(m_tops.last() + m_heights.last());
    }
    auto [row, day] = m_cells->current();
    // The focused cell keeps its row and day numbers, not its member or date, and is pulled back
    // inside a smaller table. The inner max keeps the upper bound at 0 for an empty table, because
    // std::clamp needs low <= high.
    m_cells->setCurrent(std::clamp(row, 0, std::max(0, int(m_rows.size()) - 1)),
                        std::clamp(day, 0, std::max(0, int(days.size()) - 1)));
    relayout();
}

QList<ScheduleChip*> ScheduleGrid::chips() const {
    return m_cells->findChildren<ScheduleChip*>(Qt::FindDirectChildrenOnly);
}

// Takes a point in the cells layer's own coordinates and adds the scroll offset to get table
// coordinates. It is the reverse of cellRect().
std::pair<int, int> ScheduleGrid::cellAt(const QPoint& pos) const {
    const int x = pos.x() + horizontalScrollBar()->value();
    const int y = pos.y() + verticalScrollBar()->value();
    if (x < 0 || y < 0 || m_rows.isEmpty()) return {-1, -1};
    const int day = x / columnWidth();
    if (day >= m_index.days().size() || y >= contentHeight()) return {-1, -1};
    // upper_bound finds the first top beyond y, and the row is the one before it. With tops {0,
    // 60, 150}, y = 59 gives row 0 and y = 60 gives row 1. The height check above keeps y below
    // the last entry, so the result is a real row.
    const int row = int(std::upper_bound(m_tops.begin(), m_tops.end(), y) - m_tops.begin()) - 1;
    return {row, day};
}

// The result is relative to the cells layer and may lie partly or wholly outside it when the cell
// is scrolled away. The row must exist, as both the tops and the heights are read with it.
QRect ScheduleGrid::cellRect(int row, int day) const {
    const int w = columnWidth();
    return QRect(day * w - horizontalScrollBar()->value(), rowTop(row) - verticalScrollBar()->value(), w,
                 m_heights.at(row));
}

// Scrolls by the least amount that shows the cell, and not at all when it is already in view. With
// columns of 120 in a view 779 wide at offset 0, day 8 ends at 1080, so the offset becomes 301. A
// changed value reaches placeWidgets() through scrollContentsBy().
void ScheduleGrid::ensureCellVisible(int row, int day) {
    if (row < 0 || row >= m_rows.size()) return;
    const int w = columnWidth();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int viewW = m_cells->width();
    const int viewH = m_cells->height();
    if (day * w < h->value()) h->setValue(day * w);
    else if ((day + 1) * w > h->value() + viewW) h->setValue((day + 1) * w - viewW);
    if (rowTop(row) < v->value()) v->setValue(rowTop(row));
    else if (rowTop(row) + m_heights.at(row) > v->value() + viewH) v->setValue(rowTop(row) + m_heights.at(row) - viewH);
}

bool ScheduleGrid::accepts(const ScheduleDrag& drag, int row, int day) const {
    // The negative checks catch the (-1, -1) that cellAt() gives outside the table. The day has no
    // upper check here, so callers must pass one that exists in the index.
    if (m_input.zoom != ScheduleZoom::days || row < 0 || day < 0 || row >= m_rows.size()) return false;
    // Member and day must both match for a refusal: the same member on another day, or another
    // member on the same day, is a valid target.
    return !(m_rows.at(row).id == drag.memberId && m_index.days().at(day) == drag.day);
}

void ScheduleGrid::drop(const ScheduleDrag& drag, int row, int day) {
    // The rule is checked again at the drop itself, and a grid built without a move action ignores
    // the drop.
    if (!accepts(drag, row, day) || !m_actions.move) return;
    m_actions.move(drag, m_rows.at(row).id, m_index.days().at(day));
}

void ScheduleGrid::relayout() {
    const QSize view = viewport()->size();
    const int tableW = int(m_index.days().size()) * columnWidth();
    // The extra 1 is the column of the vertical border that paintEvent() draws at kMemberWidth. A
    // viewport 1000 wide leaves 779 for the cells; a table of 1680 then scrolls from 0 to 901.
    const int cellsW = std::max(0, view.width() - kMemberWidth - 1);
    const int cellsH = std::max(0, view.height() - kHeaderHeight);
    horizontalScrollBar()->setRange(0, std::max(0, tableW - cellsW));
    horizontalScrollBar()->setPageStep(cellsW);
    horizontalScrollBar()->setSingleStep(columnWidth());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - cellsH));
    verticalScrollBar()->setPageStep(cellsH);
    verticalScrollBar()->setSingleStep(40);
    // The layer needs its new size before placeWidgets() runs, which reads its width and height to
    // decide which days and rows are in view.
    m_cells->setGeometry(kMemberWidth + 1, kHeaderHeight, cellsW, cellsH);
    placeWidgets();
    viewport()->update();
}

namespace {

// The first of `held` that `matches`, taken out of the list; null when none does.
template <class W, class Match>
W* takeHeld(QList<W*>& held, Match matches) {
    const auto it = std::find_if(held.begin(), held.end(), matches);
    if (it == held.end()) return nullptr;
    W* widget = *it;
    held.erase(it);
    return widget;
}

}  // namespace

void ScheduleGrid::placeWidgets() {
    // Only the cells in view of the days zoom get widgets; they are made again when the view moves. A chip or a
    // "+n more" that holds a person's input (an estimate being dragged, an open menu) is kept, and takes its
    // place in the new layout when its task (its member's day) still shows there.
    const QList<QWidget*> old = m_cells->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Read before the loop below, because hiding a widget that has the focus makes it lose it.
    QWidget* focused = tlFocusIn(m_cells);
    QList<ScheduleChip*> held;
    QList<ScheduleMore*> heldMore;
    for (QWidget* w : old) {
        if (auto* chip = qobject_cast<ScheduleChip*>(w); chip && chip->holdsInput()) {
            held.append(chip);
            continue;
        }
        if (auto* more = qobject_cast<ScheduleMore*>(w); more && more->holdsInput()) {
            heldMore.append(more);
            continue;
        }
        w->hide();
        // Deletion waits for the event loop, since a refresh can start inside a handler of one of
        // these very widgets; hiding takes it off the screen at once.
        w->deleteLater();
    }
    // True only when the focus sat on a widget that was just dropped. A held chip or "+n more"
    // still has its focus, and the cells layer never lost its own.
    const bool hadFocus = focused && focused != m_cells && old.contains(focused) &&
                          !held.contains(qobject_cast<ScheduleChip*>(focused)) &&
                          !heldMore.contains(qobject_cast<ScheduleMore*>(focused));
    if (m_input.zoom != ScheduleZoom::days || m_rows.isEmpty()) return;
    const int w = columnWidth();
    const int x0 = horizontalScrollBar()->value();
    const int y0 = verticalScrollBar()->value();
    const int firstDay = std::max(0, x0 / w);
    // The division gives the column at the right edge, including one that is partly visible. With
    // columns of 120, offset 250 and a width of 779, days 2 to 8 get widgets.
    const int lastDay = std::min(int(m_index.days().size()) - 1, (x0 + m_cells->width()) / w);
    int firstRow = int(std::upper_bound(m_tops.begin(), m_tops.end(), y0) - m_tops.begin()) - 1;
    firstRow = std::max(0, firstRow);
    QWidget* first = nullptr;
    for (int r = firstRow; r < m_rows.size() && rowTop(r) < y0 + m_cells->height(); ++r) {
        const QString& member = m_rows.at(r).id;
        for (int d = firstDay; d <= lastDay; ++d) {
            const QList<int> on = m_index.tasksOn(member, d);
            if (on.isEmpty()) continue;
            const QRect cell = cellRect(r, d);
            int y = cell.top() + 4;
            // At most two tasks get a chip; the list from the third on goes to the "+n more" below
            // them.
            for (int i = 0; i < std::min<qsizetype>(2, on.size()); ++i) {
                const QString& taskId = m_index.tasks().at(on.at(i)).id;
                ScheduleChip* chip = takeHeld(held, [&](const ScheduleChip* c) {
                    return c->shows(taskId, member, m_index.days().at(d));
                });
                if (chip)
                    chip->rebind(r, d, on.at(i));
                else
                    chip = new ScheduleChip(this, r, d, on.at(i), m_cells);
                chip->setGeometry(cell.left() + 4, y, kScheduleChipWidth, chip->chipHeight() + 4);
                chip->show();
                if (!first) first = chip;
                // Each chip's widget is 4 taller than chipHeight() while the next starts 3 after
                // that height, so neighbours overlap by 1. A chip height of 40 puts the chips at 4
                // and 47 below the cell's top.
                y += chip->chipHeight() + 3;
            }
            if (on.size() > 2) {
                ScheduleMore* more =
                    takeHeld(heldMore, [&](const ScheduleMore* m) { return m->shows(member, m_index.days().at(d)); });
                if (more)
                    more->rebind(d, on.mid(2));
                else
                    more = new ScheduleMore(this, r, d, on.mid(2), m_cells);
                more->setGeometry(cell.left() + 10, y, more->sizeHint().width(), 20);
                more->show();
            }
        }
    }
    // Focus goes to the first chip in view, by row and then by day, so that the keyboard stays in
    // the table after its widget was replaced.
    if (hadFocus && first) first->setFocus(Qt::OtherFocusReason);
}

void ScheduleGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The deltas are not needed, as everything is placed from the current scroll bar values. The
// header follows only the horizontal bar and the member column only the vertical one, so the
// viewport cannot be shifted as one picture.
void ScheduleGrid::scrollContentsBy(int, int) {
    placeWidgets();
    viewport()->update();
    m_cells->update();
}

bool ScheduleGrid::viewportEvent(QEvent* event) {
    // The viewport also changes size when a scroll bar appears or goes while the grid keeps its
    // own size.
    if (event->type() == QEvent::Resize) relayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void ScheduleGrid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const TlColors& c = TlContext::tl(this);
    const QLocale locale(tlCatalogue(this).localeName());
    const int w = columnWidth();
    const int x0 = horizontalScrollBar()->value();
    const int y0 = verticalScrollBar()->value();
    const int viewW = viewport()->width();
    const int viewH = viewport()->height();
    const QString today = m_input.today.toString(Qt::ISODate);

    // The header of the day columns.
    p.save();
    // A half-scrolled first column begins left of the table: at offset 250 with columns of 120,
    // day 2 starts at x = 211. The clip keeps it out of the corner above the members.
    p.setClipRect(QRect(kMemberWidth + 1, 0, viewW, kHeaderHeight));
    const QList<QDate>& days = m_index.days();
    const int firstDay = std::max(0, x0 / w);
    for (int d = firstDay; d < days.size(); ++d) {
        const int x = kMemberWidth + 1 + d * w - x0;
        if (x > viewW) break;
        const QDate day = days.at(d);
        const QRect box(x, 0, w, kHeaderHeight);
        const bool isToday = day.toString(Qt::ISODate) == today;
        const bool working = m_input.settings.workingDays.contains(day.dayOfWeek());
        if (isToday) p.fillRect(box, c.primarySoft);
        else if (!working) p.fillRect(box, c.surface2);
        p.fillRect(QRect(box.right(), 0, 1, kHeaderHeight), c.border);
        p.fillRect(QRect(box.left(), kHeaderHeight - 1, w, 1), c.border);
        if (m_input.zoom == ScheduleZoom::months) {
            // Month columns carry a number on Mondays only; the tint and borders above are already
            // painted for each day.
            if (day.dayOfWeek() != 1) continue;
            p.setFont(tlTextRoles().microStrong.font());
            p.setPen(isToday ? c.primaryText : c.text2);
            p.drawText(box, Qt::AlignCenter, QString::number(day.day()));
            continue;
        }
        p.setFont(tlTextRoles().microStrong.font());
        p.setPen(isToday ? c.primaryText : c.text3);
        p.drawText(QRect(x, 6, w, 18), Qt::AlignCenter, formatDateSkeleton(day, "E", locale));
        p.setFont(tlTextRoles().bodyStrong.font());
        p.setPen(isToday ? c.primaryText : c.text2);
        p.drawText(QRect(x, 23, w, 20), Qt::AlignCenter, QString::number(day.day()));
    }
    p.restore();

    // The member column.
    p.fillRect(QRect(0, kHeaderHeight - 1, kMemberWidth, 1), c.border);
    p.fillRect(QRect(kMemberWidth, 0, 1, viewH), c.border);
    p.save();
    p.setClipRect(QRect(0, kHeaderHeight, kMemberWidth, viewH));
    int firstRow = int(std::upper_bound(m_tops.begin(), m_tops.end(), y0) - m_tops.begin()) - 1;
    const QFont nameFont = tlTextRoles().bodyStrong.font();
    TlImageCache* pictures = TlImageCache::of(this);
    // Asked for in device pixels so the picture stays sharp: a ratio of 1.5 gives 45 for the 30
    // wide avatar.
    const int pictureWidth = int(std::lround(devicePixelRatioF() * 30));
    for (int r = std::max(0, firstRow); r < m_rows.size(); ++r) {
        const int top = kHeaderHeight + rowTop(r) - y0;
        if (top > viewH) break;
        const int h = m_heights.at(r);
        const PlannerMember& m = m_rows.at(r);
        const QRectF avatar(16, top + (h - 30) / 2.0, 30, 30);
        // The member's picture where there is one: fetched once, the initials until it has arrived.
        QImage picture;
        if (pictures && m.avatarUrl && !m.avatarUrl->isEmpty()) {
            const QUrl url(*m.avatarUrl);
            picture = pictures->image(url, pictureWidth);
            // A failed address is not requested again, otherwise each repaint would start another
            // try. The arrival only triggers a repaint, which then finds the picture in the cache.
            if (picture.isNull() && !pictures->hasFailed(url)) pictures->request(url, this, [this] { update(); });
        }
        tlPaintAvatar(p, avatar, m.name, TlAvatar::colorFor(m.name), picture);
        p.setFont(nameFont);
        p.setPen(c.text);
        // Leaves 148 of the 220 for the name, after the margins, the avatar and the gap; longer
        // names end in an ellipsis.
        const QRect nameBox(16 + 30 + 10, top, kMemberWidth - 16 - 30 - 10 - 16, h);
        p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(nameFont).elidedText(m.name, Qt::ElideRight, nameBox.width()));
        p.fillRect(QRect(0, top + h - 1, kMemberWidth, 1), c.border);
    }
    p.restore();
}

}  // namespace tallowen

#include "moc_schedule_grid.cpp"
