/*
 * Lets a day be chosen from preset chips or a month calendar, and reports that day, or an empty
 * result for Clear. The sheet holds the picked day as a local midnight: a chip or a day cell leads
 * to pick, which turns the calendar to the right month and then refreshes chips, cells and the
 * Save button. The calendar has a child widget for each day of its month and builds them anew when
 * month, bounds or texts change. A change of selection just sets flags on the present cells, which
 * lets them fade from one look to the other. Frame, weekday names and the selected day's glow are
 * painted by the calendar, beneath the cells.
 */
#include "core/widgets/tl_date_sheet.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr qreal kCellRatio = 1.05;  // a cell's width over its height
constexpr int kRowGap = 4;
constexpr int kPadding = 12;        // inside the calendar's border
constexpr int kNavSize = 36;
constexpr int kHeaderGap = 10;      // between the month row and the weekday names
constexpr int kWeekdayHeight = 24;
constexpr int kCellRadius = 14;
// From this width on, cells stop growing and gridLeft centres the grid.
constexpr qreal kMaxCellWidth = 54;  // a desktop sheet is wider than the grid needs: the rest is margin
constexpr int kChangeMs = 220;

QDate firstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

// The locale of the surrounding localisation (its language's conventions: week start, names, formats).
QColor mixed(const QColor& from, const QColor& to, qreal t) {
    // A transparent end keeps the other end's hue, so a fill fades rather than darkens.
    const QColor a = from.alpha() == 0 ? QColor(to.red(), to.green(), to.blue(), 0) : from;
    const QColor b = to.alpha() == 0 ? QColor(from.red(), from.green(), from.blue(), 0) : to;
    // Rounds to the nearest step rather than cutting off: halfway from 0 to 255 is 128.
    const auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

// The glow under the selected day.
TlShadowList selectedGlow(const TlColors& c) {
    return {TlShadow{tlWithAlpha(c.accentBright, 0.7), QPointF(0, 6), 14, -6}};
}

// The sheet's scrolling content: as high as what it holds, so the sheet takes only the height it needs.
class DateSheetScroll : public QScrollArea {
public:
    DateSheetScroll() {
        setFrameShape(QFrame::NoFrame);
        // The content takes the viewport's width, so the chips wrap and the calendar scales
        // instead of running out sideways.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        viewport()->setAutoFillBackground(false);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Asks the content's layout directly; until there is content, the height is 0.
        return widget() && widget()->layout() ? widget()->layout()->heightForWidth(width) : 0;
    }
    QSize sizeHint() const override {
        // Measures at no less than 320 wide, as a narrower width would wrap the chips into more
        // lines and ask for a height the sheet does not need.
        return QSize(QScrollArea::sizeHint().width(), heightForWidth(qMax(width(), 320)));
    }
    // Lets the sheet become lower than its content, which then scrolls.
    QSize minimumSizeHint() const override { return QSize(0, 80); }
};

}  // namespace

// ---- calendar arithmetic ----

QDateTime localDay(const QDateTime& moment) {
    // The date is read after the change to local time: 23:30 UTC on 4 May becomes midnight of 5
    // May where the clock is two hours ahead.
    return QDateTime(moment.toLocalTime().date(), QTime(0, 0));
}

// The week's first day counted from Sunday as 0, the count that leadingBlankDays, weekdayNames and
// moveFocus work with.
int weekStartIndex(const QLocale& locale) {
    return int(locale.firstDayOfWeek()) % 7;  // Qt counts Monday 1 .. Sunday 7
}

int leadingBlankDays(const QDate& first, int weekStart) {
    const int weekday = first.dayOfWeek() % 7;  // Sunday 0
    // Adding 7 keeps the remainder from going negative: a month starting on Sunday (0) in a week
    // starting on Monday (1) has 6 blank cells before it, one starting on Wednesday has 2.
    return (weekday - weekStart + 7) % 7;
}

int monthLength(int year, int month) {
    // Years divisible by 100 have 28 days unless 400 divides them too: 2100 has 28, 2000 has 29.
    if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    // February's entry is never read, as the line above has answered for it; it keeps the other
    // months at their places.
    static constexpr int kLengths[] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[qBound(1, month, 12) - 1];
}

QDate pagedMonth(const QDate& month, int step) {
    // Counts months in one number so that a step can cross the year: January 2024 is 24288, one
    // back is 24287, which divides into year 2023 and month 12.
    int index = month.year() * 12 + (month.month() - 1) + step;
    return QDate(index / 12, index % 12 + 1, 1);
}

// Today and selected compare local dates, but past compares moments. The reference therefore has
// to be the start of its day, as localDay gives it; with a time in the afternoon, today's own
// midnight would count as past too.
CalendarDayFlags calendarDayFlags(const QDateTime& day, const QDateTime& referenceDay,
                                  const std::optional<QDateTime>& selected) {
    const QDate date = day.toLocalTime().date();
    return CalendarDayFlags{
        .today = date == referenceDay.toLocalTime().date(),
        .selected = selected && date == selected->toLocalTime().date(),
        .past = day < referenceDay,
    };
}

// The order matters: DateSheet matches its chips, their dates and their labels by position in this
// list. The third entry is seven days on, the same weekday as the reference.
QList<DatePreset> datePresets(const AppLocalizations& l10n, const QDateTime& referenceDay) {
    // Whole calendar days, so on a day the clocks change "Tomorrow" is still the next day's midnight.
    return {DatePreset{l10n.today(), referenceDay}, DatePreset{l10n.tomorrow(), referenceDay.addDays(1)},
            DatePreset{l10n.nextWeek(), referenceDay.addDays(7)}};
}

// ---- day ----

TlCalendarDay::TlCalendarDay(const QDateTime& day, CalendarDayFlags flags, QWidget* parent)
    : TlButtonBase(1, parent), m_day(day), m_flags(flags), m_previous(flags), m_change(new TlTween(1, this)) {
    connect(m_change, &TlTween::changed, this, [this] {
        update();
        // The glow around a selected day is painted by the calendar and reaches outside the cell,
        // so the calendar has to repaint a margin around it at each step of the fade.
        if (parentWidget()) parentWidget()->update(geometry().adjusted(-24, -24, 24, 24));
    });
}

void TlCalendarDay::setFlags(CalendarDayFlags flags) {
    if (flags == m_flags) return;
    // Keeps the look being left, for paintEvent to blend from. If a fade is still running, the
    // next one starts from the look it was heading for.
    m_previous = m_flags;
    m_flags = flags;
    m_change->jumpTo(0);
    m_change->animateTo(1, TlMotion::of(this, kChangeMs), TlCurves::standard());
    update();
}

qreal TlCalendarDay::selectedAmount() const {
    const qreal t = m_change->value();
    // How strongly the day counts as selected during a fade. At a quarter of the way a newly
    // selected day gives 0.25 and one losing the selection 0.75; a day that stays selected gives 1
    // throughout.
    return (m_flags.selected ? t : 0) + (m_previous.selected ? 1 - t : 0);
}

void TlCalendarDay::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_flags.selected;
}

QString TlCalendarDay::accessibleNameText() const {
    return tlLocale(this).toString(m_day.date(), QLocale::LongFormat);
}

TlCalendarDay::Look TlCalendarDay::lookFor(CalendarDayFlags flags) const {
    const TlColors& c = TlContext::tl(this);
    // The order of these tests decides which look wins: a disabled day is faded even when
    // selected, and today loses its ring while it is selected.
    if (!isEnabled()) return Look{QColor(Qt::transparent), QColor(Qt::transparent), tlWithAlpha(c.text3, 0.45), 400};
    if (flags.selected) return Look{c.primary, QColor(Qt::transparent), c.onAccent, 600};
    if (flags.today) return Look{QColor(Qt::transparent), c.primary, c.primaryText, 600};
    if (flags.past) return Look{QColor(Qt::transparent), QColor(Qt::transparent), c.text3, 500};
    return Look{QColor(Qt::transparent), QColor(Qt::transparent), c.text, 600};
}

void TlCalendarDay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_change->value();
    const Look from = lookFor(m_previous);
    const Look to = lookFor(m_flags);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = tlRoundedPath(box, kCellRadius);
    const QColor fill = mixed(from.fill, to.fill, t);
    if (fill.alpha() > 0) p.fillPath(shape, fill);
    const QColor ring = mixed(from.ring, to.ring, t);
    if (ring.alpha() > 0) {
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so that the whole ring lies inside the box.
        p.drawPath(tlRoundedPath(box.adjusted(0.75, 0.75, -0.75, -0.75), kCellRadius - 0.75));
    }
    // Painted over the fill and ring but under the number, so the number stays clear.
    tlPaintInk(p, this, shape, inkState());
    // The weight is not blended like the colours; it switches halfway through the fade.
    const int weight = t < 0.5 ? from.weight : to.weight;
    const TlTextStyle number = tlTextRoles().bodyMedium.withTabular().withWeight(weight).withHeight(1.2);
    tlDrawTextLine(p, box, number, QString::number(m_day.date().day()), Qt::AlignHCenter,
                   mixed(from.number, to.number, t));
}

void TlCalendarDay::keyPressEvent(QKeyEvent* event) {
    // The calendar gets the plain key first and says whether it used it. Keys with a modifier, and
    // those it does not use, go on to the button.
    if (auto* calendar = qobject_cast<TlMonthCalendar*>(parentWidget());
        calendar && event->modifiers() == Qt::NoModifier && calendar->moveFocus(this, event->key())) {
        event->accept();
        return;
    }
    TlButtonBase::keyPressEvent(event);
}

// ---- calendar ----

TlMonthCalendar::TlMonthCalendar(const QDate& month, const QDateTime& referenceDay,
                                 const std::optional<QDateTime>& selected, std::function<void(const QDate&)> onMonth,
                                 std::function<void(const QDateTime&)> onPick, QWidget* parent)
    : QWidget(parent),
      m_month(firstOfMonth(month)),
      m_reference(referenceDay),
      m_selected(selected),
      m_onMonth(std::move(onMonth)),
      m_onPick(std::move(onPick)),
      m_title(new TlLabel(QString(), this)),
      m_previous(new TlIconButton(TlIcons::chevronLeft, QString(), kNavSize, this)),
      m_next(new TlIconButton(TlIcons::chevronRight, QString(), kNavSize, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_title->setFixedStyle(TlTheme::of(this).text().section, &TlColors::text);
    m_previous->setStyle(TlIconButtonStyle::fill);
    m_next->setStyle(TlIconButtonStyle::fill);
    m_previous->setFocusPolicy(Qt::StrongFocus);
    m_next->setFocusPolicy(Qt::StrongFocus);
    // When there is a month callback, paging just tells the owner, who must call setMonth for
    // anything to change; without one the calendar turns itself.
    const auto page = [this](int step) {
        const QDate next = pagedMonth(m_month, step);
        if (m_onMonth) m_onMonth(next);
        else setMonth(next);
    };
    connect(m_previous, &TlIconButton::clicked, this, [page] { page(-1); });
    connect(m_next, &TlIconButton::clicked, this, [page] { page(1); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_previous->setToolTip(l10n.deskPreviousMonth());
        m_previous->setAccessibleName(l10n.deskPreviousMonth());
        m_next->setToolTip(l10n.deskNextMonth());
        m_next->setAccessibleName(l10n.deskNextMonth());
        // The first weekday and the names depend on the language, so the days are laid out anew.
        // The constructor has no other call that builds them.
        rebuildDays();
    });
}

QLocale TlMonthCalendar::locale() const {
    return tlLocale(this);
}

void TlMonthCalendar::setMonth(const QDate& month) {
    const QDate first = firstOfMonth(month);
    // Leaving the cells alone for the same month matters: DateSheet calls this on every accepted
    // pick, and new cells would start without a fade.
    if (first == m_month) return;
    m_month = first;
    rebuildDays();
}

void TlMonthCalendar::setBounds(const std::optional<DateSheetBounds>& bounds) {
    if (bounds == m_bounds) return;
    m_bounds = bounds;
    // Which days are enabled is decided as the cells are made.
    rebuildDays();
}

void TlMonthCalendar::syncPaging() {
    // The step back compares whole months, the step forward the next month's first day. With
    // bounds from 10 March to 20 May, March cannot go back, April can go both ways and May cannot
    // go on.
    m_previous->setEnabled(!m_bounds || pagedMonth(m_month, -1) >= firstOfMonth(m_bounds->first));
    m_next->setEnabled(!m_bounds || pagedMonth(m_month, 1) <= m_bounds->last);
}

void TlMonthCalendar::setSelected(const std::optional<QDateTime>& selected) {
    m_selected = selected;
    for (TlCalendarDay* cell : std::as_const(m_days)) cell->setFlags(calendarDayFlags(cell->day(), m_reference, m_selected));
    updateTabStop();
}

TlCalendarDay* TlMonthCalendar::dayCell(int dayOfMonth) const {
    // Counted from 1; a day number the month does not have gives null, which is why callers check.
    return m_days.value(dayOfMonth - 1);
}

QStringList TlMonthCalendar::weekdayNames() const {
    const QLocale l = locale();
    const int start = weekStartIndex(l);
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        const int sundayBased = (start + i) % 7;
        // Qt numbers Sunday 7, where the count here has 0.
        names.append(l.standaloneDayName(sundayBased == 0 ? 7 : sundayBased, QLocale::NarrowFormat));
    }
    return names;
}

void TlMonthCalendar::rebuildDays() {
    // Asked before the old cells are hidden, since a hidden widget loses the focus.
    const bool hadFocus = std::any_of(m_days.begin(), m_days.end(), [](TlCalendarDay* d) { return d->hasFocus(); });
    // A key on a day can page the month: the old days go once their events are done.
    for (TlCalendarDay* cell : std::as_const(m_days)) {
        // Deletion waits for the event loop, so the old cells are hidden now to keep them from
        // showing among the new ones.
        cell->hide();
        cell->deleteLater();
    }
    m_days.clear();
    // Must be up to date before placeCells and heightForWidth use it to find rows and columns.
    m_leading = leadingBlankDays(m_month, weekStartIndex(locale()));
    const int count = monthLength(m_month.year(), m_month.month());
    for (int d = 1; d <= count; ++d) {
        const QDateTime day(QDate(m_month.year(), m_month.month(), d), QTime(0, 0));
        auto* cell = new TlCalendarDay(day, calendarDayFlags(day, m_reference, m_selected), this);
        cell->setEnabled(!m_bounds || m_bounds->contains(day.date()));
        connect(cell, &TlCalendarDay::clicked, this, [this, cell] {
            // Remembered before the callback runs: a pick comes back as setSelected, which chooses
            // the tab stop again, and that prefers this day.
            m_focus = cell->day().date();
            if (m_onPick) m_onPick(cell->day());
        });
        // Children added to a calendar already on screen stay hidden unless they are shown.
        cell->show();
        m_days.append(cell);
    }
    refreshTexts();
    syncPaging();
    placeCells();
    updateTabStop();
    if (hadFocus) {
        // A key that turned the page expects to carry on from a day, so the focus goes to the new
        // month's tab stop.
        if (TlCalendarDay* target = tabDay()) target->setFocus(Qt::OtherFocusReason);
    }
    // The new month may take another number of rows, from 4 to 6, and the layout has to ask for
    // the height again.
    updateGeometry();
    update();
}

void TlMonthCalendar::refreshTexts() {
    m_title->setText(formatDateSkeleton(m_month, "yMMMM", locale()));
}

// Picks the day that Tab leads to: the last one focused or clicked, else the selected one, else
// the reference day, as long as it is in this month and within the bounds. Failing these it is the
// first day offered, or the 1st.
TlCalendarDay* TlMonthCalendar::tabDay() const {
    const auto inMonth = [this](const QDate& d) {
        return d.year() == m_month.year() && d.month() == m_month.month() && (!m_bounds || m_bounds->contains(d));
    };
    if (m_focus && inMonth(*m_focus)) return dayCell(m_focus->day());
    if (m_selected && inMonth(m_selected->toLocalTime().date())) return dayCell(m_selected->toLocalTime().date().day());
    const QDate today = m_reference.toLocalTime().date();
    if (inMonth(today)) return dayCell(today.day());
    if (m_bounds && !m_bounds->contains(m_month)) {
        // The first day offered, in a month the bounds begin in.
        const QDate first = m_bounds->clamped(m_month);
        if (inMonth(first)) return dayCell(first.day());
    }
    return dayCell(1);
}

// Makes the days a single stop for Tab; from there the arrow keys move on. Other cells still take
// the focus by click, and a disabled day is no stop even if tabDay falls back to it.
void TlMonthCalendar::updateTabStop() {
    TlCalendarDay* stop = tabDay();
    for (TlCalendarDay* cell : std::as_const(m_days))
        cell->setFocusPolicy(cell == stop && cell->isEnabled() ? Qt::StrongFocus : Qt::ClickFocus);
    if (stop) QWidget::setTabOrder(m_next, stop);
}

void TlMonthCalendar::focusDay(const QDate& wanted) {
    // Keys can aim past the bounds; the focus then stops at the nearest day allowed.
    const QDate day = m_bounds ? m_bounds->clamped(wanted) : wanted;
    // Set before the month turns, because rebuildDays asks tabDay for the day to focus.
    m_focus = day;
    if (firstOfMonth(day) != m_month) {
        if (m_onMonth) m_onMonth(firstOfMonth(day));
        // Checked again, since the callback may have turned the month already, as DateSheet's
        // does; if it has not, the calendar does it here.
        if (firstOfMonth(day) != m_month) setMonth(day);
    }
    updateTabStop();
    if (TlCalendarDay* cell = dayCell(day.day())) cell->setFocus(Qt::TabFocusReason);
}

bool TlMonthCalendar::moveFocus(const TlCalendarDay* from, int key) {
    const QDate day = from->day().date();
    const int weekStart = weekStartIndex(locale());
    // The day's place in its week, from 0: a Wednesday in a week that starts on Monday is in
    // column 2, so Home goes back 2 days and End forward 4.
    const int column = (day.dayOfWeek() % 7 - weekStart + 7) % 7;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QDate target;
    switch (key) {
    case Qt::Key_Left: target = day.addDays(rtl ? 1 : -1); break;
    case Qt::Key_Right: target = day.addDays(rtl ? -1 : 1); break;
    case Qt::Key_Up: target = day.addDays(-7); break;
    case Qt::Key_Down: target = day.addDays(7); break;
    // addMonths shortens the day where needed, so Page Down on 31 January lands on the last day of
    // February.
    case Qt::Key_PageUp: target = day.addMonths(-1); break;
    case Qt::Key_PageDown: target = day.addMonths(1); break;
    case Qt::Key_Home: target = day.addDays(-column); break;
    case Qt::Key_End: target = day.addDays(6 - column); break;
    default: return false;
    }
    focusDay(target);
    return true;
}

qreal TlMonthCalendar::cellWidth(int width) const {
    // A seventh of the width inside the padding, between 28 and 54: a width of 320 gives about
    // 42.3, a width of 500 gives 54.
    return qBound<qreal>(28, (width - 2 * kPadding) / 7.0, kMaxCellWidth);
}

qreal TlMonthCalendar::gridLeft(int width) const {
    // Centres the grid once its cells have reached their largest size, as at 500 wide, where it
    // starts at 61. It never starts inside the padding.
    return qMax<qreal>(kPadding, (width - 7 * cellWidth(width)) / 2);
}

qreal TlMonthCalendar::gridTop() const {
    // Comes to 86: padding 12, month row 36, gap 10, weekday names 24 and a row gap of 4.
    return kPadding + kNavSize + kHeaderGap + kWeekdayHeight + kRowGap;
}

int TlMonthCalendar::heightForWidth(int width) const {
    const qreal cellHeight = cellWidth(width) / kCellRatio;
    // Rounds up to whole weeks: 28 days without blanks take 4 rows, 31 days after 6 blanks take 6.
    const int rows = (m_leading + int(m_days.size()) + 6) / 7;
    // There is one gap fewer than rows. At 320 wide, five rows make 316.
    return int(std::ceil(gridTop() + rows * cellHeight + (rows - 1) * kRowGap + kPadding));
}

QSize TlMonthCalendar::sizeHint() const {
    // Room for cells of 52, which comes to 388; the minimum below uses the smallest cell, 28, and
    // comes to 220.
    const int width = 2 * kPadding + 7 * 52;
    return QSize(width, heightForWidth(width));
}

QSize TlMonthCalendar::minimumSizeHint() const {
    const int width = 2 * kPadding + 7 * 28;
    return QSize(width, heightForWidth(width));
}

QRectF TlMonthCalendar::cellBox(int index) const {
    const qreal w = cellWidth(width());
    const qreal h = w / kCellRatio;
    // The index counts days from 0. With 2 blanks, the 10th has index 9 and slot 11, which is the
    // fifth column of the second row.
    const int slot = m_leading + index;
    return QRectF(gridLeft(width()) + (slot % 7) * w, gridTop() + (slot / 7) * (h + kRowGap), w, h);
}

void TlMonthCalendar::placeCells() {
    // The month row spans the grid's width.
    const int navTop = kPadding;
    const int left = int(std::floor(gridLeft(width())));
    const int right = int(std::ceil(gridLeft(width()) + 7 * cellWidth(width())));
    // Set from the right: the next button ends at the grid's edge, the previous one stands 6
    // before it, and the title gets what remains, down to nothing.
    m_next->setGeometry(right - kNavSize, navTop, kNavSize, kNavSize);
    m_previous->setGeometry(m_next->x() - 6 - kNavSize, navTop, kNavSize, kNavSize);
    m_title->setGeometry(left + 4, navTop, qMax(0, m_previous->x() - left - 12), kNavSize);
    for (int i = 0; i < m_days.size(); ++i) m_days.at(i)->setGeometry(cellBox(i).toAlignedRect());
}

void TlMonthCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}

bool TlMonthCalendar::event(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) placeCells();
    return QWidget::event(event);
}

void TlMonthCalendar::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawPath(tlRoundedPath(frame, 18));

    // Weekday names: painted, so assistive technology reads the days' full dates instead.
    const QStringList names = weekdayNames();
    const qreal w = cellWidth(width());
    const TlTextStyle head = tlTextRoles().captionStrong.withColor(c.text3).withHeight(1.2);
    const qreal headTop = kPadding + kNavSize + kHeaderGap;
    for (int i = 0; i < 7; ++i)
        tlDrawTextLine(p, QRectF(gridLeft(width()) + i * w, headTop, w, kWeekdayHeight), head, names.at(i), Qt::AlignHCenter);

    // The glow of the selected day lies under its cell.
    for (TlCalendarDay* cell : std::as_const(m_days)) {
        // A cell cannot paint outside its own rectangle, so its glow is drawn here, faded along
        // with the cell's own look.
        const qreal amount = cell->selectedAmount();
        if (amount > 0)
            tlPaintShadows(p, QRectF(cell->geometry()).adjusted(1, 1, -1, -1), kCellRadius, selectedGlow(c),
                           amount);
    }
}

// ---- sheet ----

DateSheet::DateSheet(const QString& title, const std::optional<QDateTime>& current, const QDateTime& reference,
                     std::optional<DateSheetBounds> bounds, QWidget* parent)
    : QWidget(parent),
      m_current(current ? std::optional<QDateTime>(current->toLocalTime()) : std::nullopt),
      m_referenceDay(localDay(reference)),
      m_bounds(bounds),
      m_picked(current ? std::optional<QDateTime>(localDay(*current)) : std::nullopt) {
    // A date outside the bounds opens the nearer month within them; it stays picked until another is.
    const QDate opening = (m_picked ? *m_picked : m_referenceDay).date();
    m_month = firstOfMonth(m_bounds ? m_bounds->clamped(opening) : opening);
    const AppLocalizations& l10n = tlCatalogue(parent);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* presets = new QWidget;
    auto* wrap = new TlWrapLayout(presets, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const DatePreset& preset : datePresets(l10n, m_referenceDay)) {
        auto* chip = new TlChip(preset.label);
        const QDateTime date = preset.date;
        // A preset out of bounds is hidden rather than left out, so that chips and labels still
        // match by position.
        chip->setVisible(!m_bounds || m_bounds->contains(date.date()));  // a day outside is not offered
        connect(chip, &TlChip::clicked, this, [this, date] { pick(date); });
        wrap->addWidget(chip);
        m_chips.append(chip);
        m_presetDates.append(date);
    }
    column->addWidget(presets);
    m_calendar = new TlMonthCalendar(
        m_month, m_referenceDay, m_picked,
        [this](const QDate& month) {
            m_month = month;
            // The calendar leaves paging to this callback, so without this call its arrows would
            // do nothing.
            m_calendar->setMonth(month);
        },
        [this](const QDateTime& day) { pick(day); });
    m_calendar->setBounds(m_bounds);
    column->addWidget(m_calendar);
    auto* scroll = new DateSheetScroll;
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // the sheet's surface shows through

    // Clear is there just when the sheet opened with a date; elsewhere m_clear has to be checked
    // before use.
    if (m_current) {
        m_clear = new TlButton(l10n.clear(), TlButtonVariant::ghost);
        m_clear->setCompact(true);
        m_clear->setMinimumButtonHeight(36);
        m_clear->setForeground(TlContext::tl(this).redText);
        // A result without a date stands for Clear; Save gives one that holds the picked day.
        connect(m_clear, &TlButton::clicked, this, [this] { finish(DateSheetResult{}); });
    }
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setExpand(true);
    connect(m_save, &TlButton::clicked, this, [this] {
        if (m_picked) finish(DateSheetResult{m_picked});
    });

    auto* sheet = new TlSheet(title, {.trailing = m_clear, .child = scroll, .footer = m_save});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);

    tlBindTexts(this, [this](const AppLocalizations& texts) {
        for (int i = 0; i < m_chips.size(); ++i)
            m_chips.at(i)->setText(datePresets(texts, m_referenceDay).at(i).label);
        if (m_clear) m_clear->setText(texts.clear());
        // The Save button's text contains a formatted date, so it is made again here along with
        // the plain labels.
        refresh();
    });
}

bool DateSheet::event(QEvent* event) {
    // The button was given a fixed colour, which has to be fetched again when the theme changes.
    if (event->type() == TlThemeChangeEvent::eventType() && m_clear) m_clear->setForeground(TlContext::tl(this).redText);
    return QWidget::event(event);
}

QLocale DateSheet::locale() const {
    return tlLocale(this);
}

int DateSheet::heightForWidth(int width) const {
    return layout()->heightForWidth(width);
}

void DateSheet::pick(const QDateTime& day) {
    // Days out of bounds are ignored, and the earlier pick stays.
    if (m_bounds && !m_bounds->contains(day.toLocalTime().date())) return;
    m_picked = day;
    m_month = firstOfMonth(day.toLocalTime().date());
    // The month turns before refresh, so that the selection is set on cells of the right month:
    // seven days on from the 28th is usually in the next one.
    m_calendar->setMonth(m_month);
    refresh();
}

void DateSheet::refresh() {
    // Compares exact moments, which works because picked days and presets are both local
    // midnights.
    for (int i = 0; i < m_chips.size(); ++i) m_chips.at(i)->setSelected(m_picked && *m_picked == m_presetDates.at(i));
    m_calendar->setSelected(m_picked);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_save->setText(m_picked ? l10n.setDateTo(formatSkeleton(*m_picked, "MMMEd", locale())) : l10n.save());
    // Without a picked day there is nothing to save.
    m_save->setEnabled(m_picked.has_value());
    if (m_clear) m_clear->setForeground(TlContext::tl(this).redText);
}

void DateSheet::finish(const DateSheetResult& result) {
    // The signal goes out before the route is closed. A sheet that stands in no route just emits
    // it and stays open.
    emit finished(result);
    if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant::fromValue(result));
}

QCoro::Task<std::optional<DateSheetResult>> showDateSheet(QWidget* context, std::optional<QDateTime> current,
                                                          QDateTime reference, QString title,
                                                          std::optional<DateSheetBounds> bounds) {
    return showTlSheet<DateSheetResult>(context, new DateSheet(title, current, reference, bounds));
}

}  // namespace tallowen
