/*
 * Draws a period as rows of whole weeks, each day shaded by its number of tasks, and lists the
 * tasks of the picked day beside it, grouped by member. The calendar widget holds the data:
 * recompute() turns the members' tasks into day offsets and counts, and the grid reads those back
 * through count() and largestCount() while it paints. A click or key in the grid ends in
 * selectDay(), which moves the grid's focus day and makes rebuildPanel() filter the same offsets
 * into lines for a new day list. The stored spans are indices into the member list, so a new
 * member list needs recompute() before the grid or the panel reads anything.
 */
#include "desktop/pages/project/workload/desk_workload_calendar.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <optional>
#include <utility>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/insights/insights_parts.h"
#include "desktop/pages/project/workload/workload_parts.h"
#include "features/workload/domain/workload_period_rules.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Pixels: the weekday row, then one row per week. Painting, hit testing and the fixed height all
// derive from these two, so a period touching five weeks is 28 + 5 * 76 = 408 high.
constexpr int kHeader = 28;
constexpr int kCell = 76;

// The grid of weeks: paints the days, takes the focus, moves it with the arrows and picks with Space or
// Return (or a click on a day of the period).
class DayGrid : public QWidget {
public:
    // Reads the period and the counts from the calendar at once, so the calendar must have run
    // recompute() before it creates the grid.
    explicit DayGrid(DeskWorkloadCalendar* calendar) : m_calendar(calendar) {
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_focus = calendar->start();
        relayout();
    }
    // Needed after a change of members or language too, not just of dates: the accessible name
    // holds a translated task count.
    void relayout() {
        m_weeks = projectWlCalendarWeeks(m_calendar->start(), m_calendar->end());
        setFixedHeight(kHeader + int(m_weeks.size()) * kCell);
        updateName();
        update();
    }
    QDate focusDay() const { return m_focus; }
    // Moves the keyboard position only; the picked day changes through selectDay(). A day outside
    // the period is ignored, which keeps m_focus on a day that can be picked.
    void setFocusDay(QDate day) {
        if (day < m_calendar->start() || day > m_calendar->end()) return;
        m_focus = day;
        updateName();
        update();
    }
    // Offsets count from the first day of the first week, so `day` must not lie before it. Offset
    // 9 is column 2 of row 1, with its top at 28 + 76 = 104.
    QRectF cellRect(QDate day) const {
        if (m_weeks.isEmpty()) return {};
        const qint64 offset = m_weeks.front().daysTo(day);
        // Whole pixels: a cell's straight edges then fill as single runs, which keeps a year's grid cheap.
        const qint64 col = offset % 7;
        // Both edges are rounded from the same formula, so neighbours share an edge: at width 500
        // column 2 runs from 143 to 214 and column 3 starts at 214, without gap or overlap.
        const int left = int(std::lround(col * width() / 7.0));
        const int right = int(std::lround((col + 1) * width() / 7.0));
        return QRectF(left, kHeader + (offset / 7) * kCell, right - left, kCell);
    }
    QString cellName(QDate day) const {
        const QLocale locale = tlLocale(this);
        return formatDateSkeleton(day, "MMMEd", locale) + QStringLiteral(", ") +
               tlCatalogue(this).deskTaskCount(m_calendar->count(day));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlContext::tl(this);
        const QLocale locale = tlLocale(this);
        const qreal w = width() / 7.0;
        p.setFont(tlFont(11.5, 600));
        p.setPen(c.text3);
        // 1 January 2024 was a Monday, so these seven dates give the weekday names from Monday to
        // Sunday in the user's language, matching rows that start on a Monday.
        for (int i = 0; i < 7; ++i) {
            p.drawText(QRectF(i * w, 0, w, kHeader), Qt::AlignCenter,
                       locale.toString(QDate(2024, 1, 1 + i), QStringLiteral("ddd")));
        }
        const QDate today = m_calendar->today();
        const int largest = m_calendar->largestCount();
        const AppLocalizations& l10n = tlCatalogue(this);
        const QFont number = tlFont(12.5, 600);
        const QFont todayNumber = tlFont(12.5, 800);
        const QFont small = tlFont(11.5, 700);
        const QFontMetricsF smallMetrics(small);
        // Only the weeks in the exposed part: a year is 53 rows, a frame shows a dozen.
        const QRect exposed = event->rect();
        // An exposed part from y 200 to 400 gives rows (200 - 28) / 76 = 2 to (400 - 28) / 76 = 4.
        // A top inside the weekday row is clamped to row 0, and with no weeks the last row is -1,
        // so the loop does not run.
        const qsizetype firstWeek = std::max<qsizetype>(0, (exposed.top() - kHeader) / kCell);
        const qsizetype lastWeek =
            std::min<qsizetype>(m_weeks.size() - 1, std::max(0, exposed.bottom() - kHeader) / kCell);
        // The borders are stroked together after the cells: one pass of the rasteriser, not one per day.
        QPainterPath borders;
        // Remembered during the loop and stroked last, so that the thin borders and fills of later
        // cells cannot cover these thicker frames.
        std::optional<QRectF> selectedCell;
        std::optional<QRectF> focusCell;
        for (qsizetype week = firstWeek; week <= lastWeek; ++week) {
            const QDate monday = m_weeks.at(week);
            for (int i = 0; i < 7; ++i) {
                const QDate day = monday.addDays(i);
                const bool inPeriod = day >= m_calendar->start() && day <= m_calendar->end();
                // Days that only fill up the first or last week count as 0, so they get the muted
                // fill and no task label.
                const int count = inPeriod ? m_calendar->count(day) : 0;
                const QRectF cell = cellRect(day).adjusted(2, 2, -2, -2);
                QColor fill = Qt::transparent;
                if (count > 0) {
                    fill = c.primary;
                    // Opacity runs from just above 0.08 up to 0.40 on the busiest day: 1 task
                    // where the largest count is 4 gives 0.16. The largest count starts at 1 in
                    // recompute(), so this never divides by zero.
                    fill.setAlphaF(0.08 + 0.32 * count / double(largest));
                } else if (!inPeriod) {
                    fill = c.surface2;
                }
                // Days of the period without tasks keep the transparent fill and skip the drawing
                // call.
                if (fill.alpha() > 0) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(fill);
                    p.drawRoundedRect(cell, 8, 8);
                }
                // The picked day is left out of the shared border path, otherwise the thin border
                // would be stroked under its own frame.
                if (day == m_calendar->selectedDay()) {
                    selectedCell = cell;
                } else {
                    borders.addRoundedRect(cell, 8, 8);
                }
                if (hasFocus() && day == m_focus) focusCell = cell;
                p.setFont(day == today ? todayNumber : number);
                p.setPen(!inPeriod ? c.text3 : day == today ? c.text : c.text2);
                p.drawText(cell.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignTop,
                           QString::number(day.day()));
                if (count > 0) {
                    p.setFont(small);
                    p.setPen(c.text);
                    // Narrow cells keep little room at the right so that a count like "10 Aufgaben" fits.
                    const QRectF room = cell.adjusted(6, 6, -3, -6);
                    const QString label =
                        smallMetrics.elidedText(l10n.deskTaskCount(count), Qt::ElideRight, room.width());
                    p.drawText(room, Qt::AlignLeft | Qt::AlignBottom, label);
                }
            }
        }
        p.strokePath(borders, QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        if (selectedCell) {
            p.setPen(QPen(c.primary, 2));
            p.drawRoundedRect(*selectedCell, 8, 8);
        }
        // Inset by 3 pixels so that the dashed ring stays visible inside the solid frame when the
        // focused day is also the picked one.
        if (focusCell) {
            p.setPen(QPen(c.primary, 2, Qt::DashLine));
            p.drawRoundedRect(focusCell->adjusted(3, 3, -3, -3), 6, 6);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || m_weeks.isEmpty()) return;
        const QPointF pos = event->position();
        // Must come before the row is computed: int() truncates towards zero, so a click at y 10
        // would give (10 - 28) / 76 = 0 and pick a day of the first week.
        if (pos.y() < kHeader) return;
        // The clamp covers a release at or beyond the side edges, which still reaches this widget
        // after a press inside it.
        const int col = std::clamp(int(pos.x() / (width() / 7.0)), 0, 6);
        const int row = int((pos.y() - kHeader) / kCell);
        if (row < 0 || row >= m_weeks.size()) return;
        const QDate day = m_weeks[row].addDays(col);
        if (day < m_calendar->start() || day > m_calendar->end()) return;
        m_focus = day;
        m_calendar->selectDay(day);
    }
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        switch (event->key()) {
            case Qt::Key_Left:
                step = -1;
                break;
            case Qt::Key_Right:
                step = 1;
                break;
            case Qt::Key_Up:
                // One row is seven days, so Up and Down keep the weekday.
                step = -7;
                break;
            case Qt::Key_Down:
                step = 7;
                break;
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_calendar->selectDay(m_focus);
                return;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        const QDate next = m_focus.addDays(step);
        // A step that would leave the period is dropped, not shortened: with a period starting on
        // the 1st, Up on the 3rd stays on the 3rd.
        if (next >= m_calendar->start() && next <= m_calendar->end()) setFocusDay(next);
    }
    // The focus ring is painted only while the grid has the focus, so gaining or losing it needs a
    // repaint.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    // The grid is one widget to assistive technology, so moving between days is made known by
    // renaming it after the focused day. The change is announced only while the grid has the
    // focus; a refresh in the background stays silent.
    void updateName() {
        if (!m_focus.isValid()) return;
        setAccessibleName(cellName(m_focus));
        if (hasFocus()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }

    DeskWorkloadCalendar* m_calendar;
    QList<QDate> m_weeks;
    // The day the arrows have reached. It can differ from the picked day until Space, Return or a
    // click picks it.
    QDate m_focus;
};

// Returns a label without a parent; the layout it is added to hands it to the panel's content
// widget, which then owns it.
TlLabel* label(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* l = new TlLabel(text);
    l->setFixedStyle(style.withHeight(1.3), color);
    return l;
}

constexpr int kAvatar = 22;
constexpr int kGap = 6;         // between lines
constexpr int kHeadingTop = 6;  // above a heading that follows other lines
constexpr int kLinePad = 6;     // left and right inside a task line
constexpr int kLineVPad = 4;    // above and below a task line's text
constexpr int kDot = 8;

// setLines() measures with these styles and paintEvent() draws with them. Both must use the same
// ones, or the text no longer fits the stored line heights.
const TlTextStyle kNameStyle = tlTextRoles().bodyStrong;
const TlTextStyle kTaskStyle = tlTextRoles().body;

}  // namespace

DeskWorkloadDayList::DeskWorkloadDayList(std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent), m_openTask(std::move(openTask)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the hand cursor over
    // task lines would not appear on plain hovering.
    setMouseTracking(true);
    // The text's width is ignored, so a long task name is elided instead of widening the panel.
    // The height is set by setLines().
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Lays the lines out once, top to bottom; painting and hit testing rely on the ascending tops.
// With a name height of 20 and a task height of 28, a heading, a task and a second heading get
// tops 0, 28 and 62 and heights 22, 28 and 28.
void DeskWorkloadDayList::setLines(QList<Line> lines) {
    m_lines = std::move(lines);
    const int nameHeight = int(std::ceil(kNameStyle.lineHeight()));
    const int taskHeight = int(std::ceil(kTaskStyle.lineHeight())) + 2 * kLineVPad;
    int y = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        // The gap belongs to neither line, so lineAt() returns -1 there and a click on it opens
        // nothing.
        if (i > 0) y += kGap;
        line.top = y;
        // The extra space above a later heading is part of that heading's own height; paintEvent()
        // therefore places the avatar at the bottom of the line.
        line.height = line.heading ? std::max(kAvatar, nameHeight) + (i > 0 ? kHeadingTop : 0) : taskHeight;
        y += line.height;
    }
    setFixedHeight(y);
    m_current = step(-1, 1);
    updateName();
    update();
}

// An index out of range, including the -1 of "no current line", gives an empty rectangle, and
// update() with it repaints nothing.
QRect DeskWorkloadDayList::lineRect(int line) const {
    if (line < 0 || line >= m_lines.size()) return {};
    const Line& l = m_lines.at(line);
    return QRect(0, l.top, width(), l.height);
}

// A binary search over the ordered lines. With lines at 0 to 22 and 28 to 56, y 30 finds the
// second; y 24 also lands on the second, but its top is greater than 24, so the result is -1.
int DeskWorkloadDayList::lineAt(int y) const {
    // The first line whose bottom is below y.
    const auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                         [y](const Line& l) { return l.top + l.height <= y; });
    if (it == m_lines.cend() || it->top > y) return -1;
    return int(it - m_lines.cbegin());
}

// Finds the next task line strictly beyond `from`, skipping headings, or -1. `from` may lie just
// outside the list: -1 going forward finds the first task line, size() going backward the last.
int DeskWorkloadDayList::step(int from, int direction) const {
    for (int i = from + direction; i >= 0 && i < m_lines.size(); i += direction) {
        if (!m_lines.at(i).heading) return i;
    }
    return -1;
}

void DeskWorkloadDayList::setCurrent(int line) {
    if (line < 0 || line >= m_lines.size() || m_lines.at(line).heading) return;
    // An unchanged line skips the repaint and the renaming but is still scrolled into view below.
    if (line != m_current) {
        update(lineRect(m_current));
        m_current = line;
        update(lineRect(m_current));
        updateName();
    }
    // Bring the line into the page's view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(w);
        // Climbs to the nearest scroll area whose content holds this list; other ancestors are
        // passed over, and without such an area nothing scrolls.
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(this)) continue;
        const QRect r = lineRect(m_current);
        const QPoint centre = mapTo(scroll->widget(), r.center());
        // ensureVisible() takes a point and margins, so the line's centre with half its height
        // plus the gap shows the whole line: for a height of 28 that is 20 pixels above and below
        // the centre.
        scroll->ensureVisible(centre.x(), centre.y(), 0, r.height() / 2 + kGap);
        break;
    }
}

void DeskWorkloadDayList::updateName() {
    if (m_current < 0) {
        setAccessibleName(QString());
        setAccessibleDescription(QString());
    } else {
        const Line& line = m_lines.at(m_current);
        setAccessibleName(line.text);
        // The same task can stand under several members, so the member's name is given as the
        // description to tell these lines apart.
        setAccessibleDescription(line.member);
    }
    if (hasFocus()) {
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        QAccessibleEvent description(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

void DeskWorkloadDayList::paintEvent(QPaintEvent* event) {
    if (m_lines.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    const QFont nameFont = kNameStyle.font();
    const QFont taskFont = kTaskStyle.font();
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF taskMetrics(taskFont);
    const QRect exposed = event->rect();
    TlImageCache* cache = TlImageCache::of(this);
    const qreal ratio = devicePixelRatioF();
    // Only the lines that meet the exposed rectangle.
    int first = lineAt(exposed.top());
    // The exposed part can begin in a gap, where lineAt() gives -1. Painting then starts at the
    // first line ending below that point, or nowhere when there is none.
    if (first < 0)
        first = int(std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                         [&](const Line& l) { return l.top + l.height <= exposed.top(); }) -
                    m_lines.cbegin());
    // Tops ascend, so the first line starting below the exposed part ends the loop.
    for (int i = first; i < m_lines.size() && m_lines.at(i).top <= exposed.bottom(); ++i) {
        const Line& line = m_lines.at(i);
        const QRectF r(0, line.top, width(), line.height);
        if (line.heading) {
            const QRectF avatar(0, r.bottom() - kAvatar, kAvatar, kAvatar);
            QImage picture;
            if (cache && !line.avatarUrl.isEmpty()) {
                const QUrl url(line.avatarUrl);
                // The picture is asked for in device pixels: at a ratio of 1.5 the avatar of 22
                // needs 33.
                picture = cache->image(url, int(std::lround(ratio * kAvatar)));
                // While the picture is missing, a null image goes to tlPaintAvatar() along with
                // the name and its colour; the callback repaints the list.
                if (picture.isNull()) cache->request(url, this, [this] { update(); });
            }
            tlPaintAvatar(p, avatar, line.text, TlAvatar::colorFor(line.text), picture);
            const QRectF text(kAvatar + 8, avatar.top(), r.width() - kAvatar - 8, kAvatar);
            p.setFont(nameFont);
            p.setPen(c.text);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                       nameMetrics.elidedText(line.text, Qt::ElideRight, text.width()));
            continue;
        }
        if (i == m_current && hasFocus()) {
            p.setPen(QPen(c.primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(line.color);
        p.drawEllipse(QRectF(kLinePad, r.center().y() - kDot / 2.0, kDot, kDot));
        // The text starts after the padding, the dot and a gap, and stops one padding short of the
        // right edge: at width 288 it runs from 22 to 282.
        const QRectF text(kLinePad + kDot + 8, r.top() + kLineVPad, r.width() - 2 * kLinePad - kDot - 8,
                          r.height() - 2 * kLineVPad);
        p.setFont(taskFont);
        p.setPen(c.text2);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   taskMetrics.elidedText(line.text, Qt::ElideRight, text.width()));
    }
}

void DeskWorkloadDayList::mouseMoveEvent(QMouseEvent* event) {
    const int line = lineAt(int(event->position().y()));
    const bool onTask = line >= 0 && !m_lines.at(line).heading;
    if (onTask) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void DeskWorkloadDayList::mouseReleaseEvent(QMouseEvent* event) {
    const int line = event->button() == Qt::LeftButton ? lineAt(int(event->position().y())) : -1;
    // lineAt() looks only at y, so the rectangle check is what stops a press that was dragged off
    // sideways from opening a task.
    if (line < 0 || m_lines.at(line).heading || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Made current first, so the keyboard continues from the clicked task.
    setCurrent(line);
    if (m_openTask) m_openTask(m_lines.at(line).id);
}

void DeskWorkloadDayList::keyPressEvent(QKeyEvent* event) {
    int next = -1;
    switch (event->key()) {
        case Qt::Key_Up:
            next = step(m_current, -1);
            break;
        case Qt::Key_Down:
            next = step(m_current, 1);
            break;
        case Qt::Key_Home:
            next = step(-1, 1);
            break;
        case Qt::Key_End:
            // Starts one past the last line, so the last line itself is considered.
            next = step(int(m_lines.size()), -1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The key counts as handled even when there is no task line to open.
            if (m_current >= 0 && m_openTask) m_openTask(m_lines.at(m_current).id);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // At either end step() gives -1 and the current line stays; the movement does not wrap around.
    if (next >= 0) setCurrent(next);
}

void DeskWorkloadDayList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A name set while the list was unfocused was not announced, so it is announced on arrival.
    updateName();
    update(lineRect(m_current));
}

void DeskWorkloadDayList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(lineRect(m_current));
}

DeskWorkloadCalendar::DeskWorkloadCalendar(QList<WorkloadMember> members, QDate start, QDate end,
                                           std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent),
      m_members(std::move(members)),
      m_start(start),
      m_end(end),
      m_openTask(std::move(openTask)) {
    // Has to precede the grid, whose constructor already asks for the count of the first day.
    recompute();
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_grid = new DayGrid(this);
    m_grid->setObjectName(QStringLiteral("workloadDays"));
    // Only the grid stretches; next to the panel it takes the width left over by the fixed 320
    // pixels.
    m_layout->addWidget(m_grid, 1, Qt::AlignTop);
    m_panel = new InsightsBox;
    m_panel->setFixedWidth(320);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(16, 16, 16, 16);
    m_layout->addWidget(m_panel, 0, Qt::AlignTop);
    // The grid's accessible name and the panel's labels hold translated text, so both are made
    // again from the catalogue.
    tlBindTexts(this, [this](const AppLocalizations&) {
        static_cast<DayGrid*>(m_grid)->relayout();
        rebuildPanel();
    });
}

void DeskWorkloadCalendar::recompute() {
    m_counts.clear();
    m_spans.clear();
    // Starts at 1, not 0, because the grid divides by it even if no day has a task.
    m_largest = 1;
    // Both ends count: the 1st to the 7th is 6 + 1 = 7 days. An invalid or reversed period gives
    // no days; the counts then stay empty and count() answers 0.
    const qint64 span = m_start.isValid() && m_end.isValid() ? m_start.daysTo(m_end) + 1 : 0;
    if (span <= 0) return;
    // The grid needs only a count per day (a year of 200 members with 300 tasks each has hundreds of
    // thousands of task days): each task's range is read once and the counts are summed from the
    // ranges' edges. The tasks of a day are gathered from the ranges when that day is picked.
    QList<int> edges(span + 1, 0);
    for (qsizetype m = 0; m < m_members.size(); ++m) {
        const QList<WorkloadTask>& tasks = m_members.at(m).tasks;
        for (qsizetype t = 0; t < tasks.size(); ++t) {
            const auto days = workloadTaskSpan(tasks.at(t), m_start, m_end);
            // A task without days in the period adds no span, so it appears neither in the counts
            // nor in the panel.
            if (!days) continue;
            const qint64 from = m_start.daysTo(days->first);
            const qint64 to = m_start.daysTo(days->second);
            // Stores positions in m_members instead of copies of the tasks; they hold only until
            // that list is replaced.
            m_spans.push_back({m, t, from, to});
            ++edges[from];
            // The entry is taken off on the day after its last one. For a task running to the
            // period's end that is one past the last day, which is why `edges` has span + 1 slots.
            --edges[to + 1];
        }
    }
    m_counts.resize(span);
    // Five days with tasks on days 0 to 2 and 2 to 4 give the edges 1, 0, 1, -1, 0 (and -1 past
    // the end), which sum to the counts 1, 1, 2, 1, 1 and a largest count of 2.
    int running = 0;
    for (qint64 i = 0; i < span; ++i) {
        running += edges.at(i);
        m_counts[i] = running;
        m_largest = std::max(m_largest, running);
    }
}

// Scans all spans for those covering the day, after count() has ruled out empty days cheaply. The
// result holds copies, so it outlives a later setMembers().
QHash<QString, QList<WorkloadTask>> DeskWorkloadCalendar::tasksOn(QDate day) const {
    QHash<QString, QList<WorkloadTask>> tasks;
    if (day < m_start || day > m_end || count(day) == 0) return tasks;
    const qint64 at = m_start.daysTo(day);
    for (const TaskSpan& span : m_spans) {
        if (at < span.from || at > span.to) continue;
        const WorkloadMember& member = m_members.at(span.member);
        tasks[member.id].append(member.tasks.at(span.task));
    }
    return tasks;
}

int DeskWorkloadCalendar::count(QDate day) const {
    if (day < m_start || day > m_end) return 0;
    return m_counts.value(m_start.daysTo(day));
}

// The period and the picked day stay as they are. recompute() goes first, since the grid's name
// and the panel's lines are made from the new spans.
void DeskWorkloadCalendar::setMembers(QList<WorkloadMember> members) {
    m_members = std::move(members);
    recompute();
    static_cast<DayGrid*>(m_grid)->relayout();
    rebuildPanel();
}

void DeskWorkloadCalendar::selectDay(QDate day) {
    // A day outside the period leaves the earlier pick and the panel untouched.
    if (day < m_start || day > m_end) return;
    m_selected = day;
    static_cast<DayGrid*>(m_grid)->setFocusDay(day);
    m_grid->update();
    rebuildPanel();
}

// Only the grid's day numbers depend on today, so neither the counts nor the panel are made again.
void DeskWorkloadCalendar::setToday(QDate day) {
    m_today = day;
    m_grid->update();
}

void DeskWorkloadCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // From 900 pixels the panel stands at the right of the grid; below that it moves under it and
    // may use the full width.
    const bool wide = event->size().width() >= 900;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setSpacing(wide ? 16 : 12);
    m_panel->setFixedWidth(wide ? 320 : QWIDGETSIZE_MAX);
    // setFixedWidth() sets the minimum as well as the maximum, so in the stacked layout the
    // minimum has to be released again or the panel would demand an enormous width.
    if (!wide) m_panel->setMinimumWidth(0);
}

void DeskWorkloadCalendar::rebuildPanel() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // A refresh keeps the keyboard on the task line it was on.
    const bool hadFocus = m_dayList && m_dayList->hasFocus();
    // Remembers the line by member name and task id, as its index can shift when the data changes.
    // The strings are copied here because the old list is discarded below.
    std::optional<std::pair<QString, QString>> currentLine;
    if (m_dayList && m_dayList->current() >= 0) {
        const DeskWorkloadDayList::Line& line = m_dayList->lines().at(m_dayList->current());
        currentLine = std::pair{line.member, line.id};
    }
    if (m_panelContent) {
        m_panelLayout->removeWidget(m_panelContent);
        // deleteLater() leaves the old content alive until control returns to the event loop, so
        // it is hidden at once; a list whose own event handler led here can still finish that
        // handler.
        m_panelContent->hide();
        m_panelContent->deleteLater();
    }
    // The old list still exists at this point, so the pointer is cleared by hand; it stays null
    // when no day is picked or the day is empty.
    m_dayList = nullptr;
    m_panelContent = new QWidget;
    auto* column = new QVBoxLayout(m_panelContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_selected.isValid()) {
        auto* pick = label(l10n.deskPwCalPick(), tlTextRoles().body, &TlColors::text3);
        pick->setWrapping(true);
        column->addWidget(pick);
    } else {
        auto* title = label(formatDateSkeleton(m_selected, "yMMMMEEEEd", tlLocale(this)), tlTextRoles().section, &TlColors::text);
        title->setWrapping(true);
        column->addWidget(title);
        column->addSpacing(10);
        // The spans are in member order and, within a member, in task order: the day's lines come
        // out grouped under each member's heading.
        QList<DeskWorkloadDayList::Line> lines;
        const qint64 at = m_start.daysTo(m_selected);
        const QColor fallback = TlContext::tl(this).text3;
        // The member whose heading was added last; -1 matches none, so the first task always opens
        // a heading. Comparing positions instead of names keeps two members of the same name
        // apart.
        qsizetype heading = -1;
        // An upper bound: each task entry of the day plus at most one heading per member.
        lines.reserve(count(m_selected) + m_members.size());
        QHash<QString, QColor> colors;  // a project has a handful of status colours
        for (const TaskSpan& span : m_spans) {
            if (at < span.from || at > span.to) continue;
            const WorkloadMember& member = m_members.at(span.member);
            if (span.member != heading) {
                heading = span.member;
                lines.push_back(
                    {true, member.id, member.shownName(), member.shownName(), {}, member.avatarUrl.value_or(QString())});
            }
            const WorkloadTask& task = member.tasks.at(span.task);
            const QString hex = task.statusColor.value_or(QString());
            auto color = colors.constFind(hex);
            // Each distinct colour text is parsed once per rebuild.
            if (color == colors.cend()) color = colors.insert(hex, colorFromHex(hex, fallback));
            lines.push_back({false, task.id, task.name, member.shownName(), *color, {}});
        }
        if (lines.isEmpty()) {
            column->addWidget(label(l10n.deskPwCalNone(), tlTextRoles().body, &TlColors::text3));
        } else {
            m_dayList = new DeskWorkloadDayList(m_openTask);
            m_dayList->setObjectName(QStringLiteral("workloadDayTasks"));
            m_dayList->setLines(std::move(lines));
            column->addWidget(m_dayList);
        }
    }
    m_panelLayout->addWidget(m_panelContent);
    // Done once the list sits in the panel, because setCurrent() searches its parents for the
    // scroll area. If the remembered task is gone from the day, the first task line chosen by
    // setLines() stays current.
    if (m_dayList && currentLine) {
        const QList<DeskWorkloadDayList::Line>& lines = m_dayList->lines();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).heading && lines.at(i).member == currentLine->first &&
                lines.at(i).id == currentLine->second) {
                m_dayList->setCurrent(int(i));
                break;
            }
        }
    }
    // Only a list that had the focus passes it on; when a day is picked in the grid, the focus
    // stays there and the arrows keep working.
    if (m_dayList && hadFocus) m_dayList->setFocus();
}

}  // namespace tallowen

#include "moc_desk_workload_calendar.cpp"
