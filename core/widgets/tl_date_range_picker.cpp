/*
 * Draws a month of days by hand and turns clicks and keys into a first and a last day. The grid
 * keeps the month shown, the focused day and the hovered day, and reports a choice through picked.
 * The picker decides what the choice means and hands the range back through setRange, so the
 * grid's own copy serves drawing and accessibility. When the grid turns to another month it emits
 * monthChanged, and the picker's refresh rewrites title, summary and button states. tlPickDayRange
 * wraps the picker in a dialog and passes the days on when that closes with a result.
 */
#include "core/widgets/tl_date_range_picker.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Cells grow with the text (a larger desktop text size): 38 by 34 at the normal size.
const TlTextStyle kDayStyle = tlTextRoles().bodyEmphasis.withHeight(1.2);
// The text's line height plus 16, rounded up, with 34 as the floor: a line height of 20 gives 36.
qreal cellHeight() {
    return qMax<qreal>(34, std::ceil(kDayStyle.lineHeight() + 16));
}
// Four wider than high, so a line height of 20 gives cells of 40 by 36. Drawing and hit testing
// both use these functions, which keeps them in step.
qreal cellWidth() {
    return qMax<qreal>(38, cellHeight() + 4);
}
qreal headerHeight() {
    return qMax<qreal>(24, std::ceil(kDayStyle.lineHeight() + 6));
}

QLocale localeOf(const QWidget* widget) {
    return QLocale(tlCatalogue(widget).localeName());
}

QDate firstOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

}  // namespace

// Both bounds are inclusive, and the focused day is kept between them by clampDay.
TlMonthGrid::TlMonthGrid(const QDate& first, const QDate& last, QWidget* parent)
    : QWidget(parent), m_first(first), m_last(last) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive just while a button is held, and the hover would not follow
    // the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Today on the clock the grid finds once it stands in a window (see showEvent); the computer's until then.
    m_focus = clampDay(localToday(tlClock(this)));
    m_month = firstOfMonth(m_focus);
    updateAccessibleName();
}

void TlMonthGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A grid is made before it joins the window whose clock says what today is: it opens on that today.
    if (!m_onToday) return;
    // Cleared before anything else, so hiding and showing the grid again does not pull the focus
    // back to today.
    m_onToday = false;
    const QDate today = clampDay(localToday(tlClock(this)));
    if (today != m_focus) setFocusDay(today);
}

// Shows another month and takes the focus along. Choosing a month also ends the wait for the
// window's clock, so a later first show does not jump to today.
void TlMonthGrid::setMonth(const QDate& month) {
    m_onToday = false;
    const QDate first = firstOfMonth(month);
    if (first == m_month) return;
    m_month = first;
    // Keeps the day number where the month has it: from 31 January to April the focus lands on the
    // 30th. Clamping then moves it inside the bounds if they start or end within that month.
    if (firstOfMonth(m_focus) != m_month) m_focus = clampDay(QDate(m_month.year(), m_month.month(),
                                                                   qMin(m_focus.day(), m_month.daysInMonth())));
    updateAccessibleName();
    update();
    emit monthChanged(m_month);
}

// Focuses the nearest allowed day and turns to its month when that is not the one shown. The month
// is set before monthChanged goes out, because listeners read it from the grid.
void TlMonthGrid::setFocusDay(const QDate& day) {
    m_onToday = false;
    m_focus = clampDay(day);
    if (firstOfMonth(m_focus) != m_month) {
        m_month = firstOfMonth(m_focus);
        emit monthChanged(m_month);
    }
    updateAccessibleName();
    update();
}

// Takes the range as given, without checking order or bounds; it emits nothing, so the picker can
// call it from refresh without a loop.
void TlMonthGrid::setRange(const std::optional<QDate>& start, const std::optional<QDate>& end) {
    m_start = start;
    m_end = end;
    updateAccessibleName();
    update();
}

QDate TlMonthGrid::clampDay(const QDate& day) const {
    if (day < m_first) return m_first;
    if (day > m_last) return m_last;
    return day;
}

QDate TlMonthGrid::gridStart() const {
    const int weekStart = int(localeOf(this).firstDayOfWeek());
    // Counts the days back to the week's start; adding 7 keeps the remainder from going negative.
    // A month that begins on Wednesday (3) in a week that starts on Sunday (7) goes back 3 days.
    const int back = (m_month.dayOfWeek() - weekStart + 7) % 7;
    return m_month.addDays(-back);
}

QRectF TlMonthGrid::cellRect(const QDate& day) const {
    const qint64 index = gridStart().daysTo(day);
    // Six rows of seven cells hold a full month even with six days before the 1st (6 + 31 = 37). A
    // day outside the 42 cells gets an empty rectangle.
    if (index < 0 || index >= 42) return {};
    return QRectF((index % 7) * cellWidth(), headerHeight() + (index / 7) * cellHeight(), cellWidth(), cellHeight());
}

std::optional<QDate> TlMonthGrid::dayAt(const QPoint& pos) const {
    if (pos.y() < headerHeight() || pos.x() < 0 || pos.x() >= 7 * cellWidth()) return std::nullopt;
    const int row = int((pos.y() - headerHeight()) / cellHeight());
    const int column = int(pos.x() / cellWidth());
    if (row >= 6) return std::nullopt;
    const QDate day = gridStart().addDays(row * 7 + column);
    // The first and last rows also cover days of the neighbouring months; those cells are left
    // blank and answer to nothing. Comparing the month number is enough, as 42 days cannot reach
    // the same month of another year.
    if (day.month() != m_month.month() || day < m_first || day > m_last) return std::nullopt;
    return day;
}

QSize TlMonthGrid::sizeHint() const {
    return QSize(int(7 * cellWidth()), int(headerHeight() + 6 * cellHeight()));
}

void TlMonthGrid::updateAccessibleName() {
    const QLocale locale = localeOf(this);
    QString name = locale.toString(m_focus, QLocale::LongFormat);
    setAccessibleName(name);
    // The description is filled when the focus stands on an end of the range and emptied
    // otherwise, so setRange has to come through here as well.
    const bool selected = (m_start && m_focus == *m_start) || (m_end && m_focus == *m_end);
    setAccessibleDescription(selected ? formatDateSkeleton(m_focus, "MMMd", locale) : QString());
}

void TlMonthGrid::keyPressEvent(QKeyEvent* event) {
    QDate next = m_focus;
    const QLocale locale = localeOf(this);
    const int weekStart = int(locale.firstDayOfWeek());
    switch (event->key()) {
    case Qt::Key_Left:
        next = m_focus.addDays(layoutDirection() == Qt::RightToLeft ? 1 : -1);
        break;
    case Qt::Key_Right:
        next = m_focus.addDays(layoutDirection() == Qt::RightToLeft ? -1 : 1);
        break;
    case Qt::Key_Up:
        next = m_focus.addDays(-7);
        break;
    case Qt::Key_Down:
        next = m_focus.addDays(7);
        break;
    case Qt::Key_PageUp:
        // addMonths shortens the day where needed: 31 March goes back to the last day of February.
        next = m_focus.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        next = m_focus.addMonths(1);
        break;
    case Qt::Key_Home:
        next = m_focus.addDays(-((m_focus.dayOfWeek() - weekStart + 7) % 7));
        break;
    case Qt::Key_End:
        // The remainder is the focused day's column, counted from 0: in column 2 the week ends 4
        // days later.
        next = m_focus.addDays(6 - (m_focus.dayOfWeek() - weekStart + 7) % 7);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key repeats; without this check it would start a range and end it on the same day
        // at once.
        if (!event->isAutoRepeat()) emit picked(m_focus);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The target may lie past a bound or in another month; setFocusDay clamps it and turns the
    // page.
    setFocusDay(next);
}

void TlMonthGrid::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QDate> day = dayAt(event->position().toPoint());
    // Repaints when the pointer reaches another day, not on each move within a cell.
    if (day != m_hover) {
        m_hover = day;
        update();
    }
    setCursor(day ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TlMonthGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<QDate> day = dayAt(event->position().toPoint());
    if (!day) return;
    // The day comes from dayAt, so it is in the month shown and within the bounds, and needs no
    // clamping. The repaint follows when the picker answers picked with setRange.
    m_focus = *day;
    updateAccessibleName();
    emit picked(*day);
}

void TlMonthGrid::leaveEvent(QEvent* event) {
    m_hover.reset();
    update();
    QWidget::leaveEvent(event);
}

void TlMonthGrid::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TlMonthGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TlMonthGrid::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const QLocale locale = localeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlTextStyle head = tlTextRoles().microStrong.withColor(c.text3).withHeight(1.2);
    const int weekStart = int(locale.firstDayOfWeek());
    for (int i = 0; i < 7; ++i) {
        // Runs through Qt's weekdays 1 to 7 from the week's start and wraps around: a start of 7
        // gives 7, 1, 2 and so on to 6.
        const int weekday = (weekStart - 1 + i) % 7 + 1;
        tlDrawTextLine(p, QRectF(i * cellWidth(), 0, cellWidth(), headerHeight()), head,
                       locale.standaloneDayName(weekday, QLocale::NarrowFormat), Qt::AlignHCenter);
    }
    // The range shown: the picked one, or from the start to the day under the pointer.
    std::optional<QDate> low = m_start;
    std::optional<QDate> high = m_end;
    // Previews the range while its end is still open. A day before the start gets no preview,
    // since picking it would begin a new range.
    if (m_start && !m_end && m_hover && *m_hover > *m_start) high = m_hover;
    const QDate today = localToday(tlClock(this));
    const TlTextStyle dayStyle = kDayStyle.withColor(c.text);
    for (QDate day = m_month; day.month() == m_month.month(); day = day.addDays(1)) {
        const QRectF cell = cellRect(day);
        const bool enabled = day >= m_first && day <= m_last;
        const bool inRange = low && high && day >= *low && day <= *high;
        const bool endpoint = (m_start && day == *m_start) || (m_end && day == *m_end);
        // A range of a single day has no band, just its dot. Otherwise the band runs from the
        // middle of the first cell to the middle of the last, so it comes out from behind the
        // round ends.
        if (inRange && *low != *high) {
            QRectF band = cell.adjusted(0, 3, 0, -3);
            if (day == *low) band.setLeft(cell.center().x());
            if (day == *high) band.setRight(cell.center().x());
            p.fillRect(band, c.primarySoft);
        }
        // The dot is as high as the band: a cell 34 high gives a radius of 14, leaving 3 pixels
        // above and below.
        const qreal radius = cellHeight() / 2 - 3;
        const QRectF dot(cell.center().x() - radius, cell.center().y() - radius, 2 * radius, 2 * radius);
        if (endpoint) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawEllipse(dot);
        } else if (m_hover && day == *m_hover && enabled) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.surface2);
            p.drawEllipse(dot);
        }
        if (day == today && !endpoint) {
            p.setPen(QPen(c.border, 1));
            p.setBrush(Qt::NoBrush);
            // Half a pixel in, so the 1 pixel line stays within the dot's outline.
            p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (day == m_focus && tlShowsFocusMark(this)) {
            QPainterPath ring;
            ring.addEllipse(dot.adjusted(-1, -1, 1, 1));
            tlPaintFocusMark(p, this, ring);
        }
        QColor color = endpoint ? c.onAccent : inRange ? c.primaryText : c.text;  // on the accent, as buttons
        // Comes last, so a day outside the bounds looks faded even where the range given covers
        // it.
        if (!enabled) color = tlWithAlpha(c.text3, 0.5);
        tlDrawTextLine(p, cell, dayStyle, QString::number(day.day()), Qt::AlignHCenter, color);
    }
}

// ---------------------------------------------------------------------------------------------------

TlDateRangePicker::TlDateRangePicker(const QDate& first, const QDate& last, const std::optional<QDate>& initialStart,
                                     const std::optional<QDate>& initialEnd, QWidget* parent)
    : QWidget(parent),
      m_grid(new TlMonthGrid(first, last)),
      m_title(new TlLabel),
      m_summary(new TlLabel),
      m_previous(new TlIconButton(TlIcons::chevronLeft, QString(), 36)),
      m_next(new TlIconButton(TlIcons::chevronRight, QString(), 36)),
      m_cancel(new TlButton(QString(), TlButtonVariant::secondary)),
      m_save(new TlButton(QString(), TlButtonVariant::primary)),
      m_start(initialStart),
      m_end(initialStart ? initialEnd : std::nullopt) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_previous);
    m_title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    column->addWidget(m_grid, 0, Qt::AlignHCenter);
    m_summary->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text2);
    m_summary->setAlignment(Qt::AlignCenter);
    column->addWidget(m_summary);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel->setCompact(true);
    m_save->setCompact(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // Reachable with Tab, but a click on an arrow leaves the keyboard focus where it is, for
    // instance on the days.
    m_previous->setFocusPolicy(Qt::TabFocus);
    m_next->setFocusPolicy(Qt::TabFocus);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_grid);
    setTabOrder(m_grid, m_cancel);
    setTabOrder(m_cancel, m_save);
    setFocusProxy(m_grid);

    // Done before monthChanged is connected, so refresh does not run while the picker is half
    // built. It also keeps the grid from moving to today when first shown.
    if (m_start) m_grid->setFocusDay(*m_start);
    connect(m_previous, &TlIconButton::clicked, this, [this] { m_grid->setMonth(m_grid->month().addMonths(-1)); });
    connect(m_next, &TlIconButton::clicked, this, [this] { m_grid->setMonth(m_grid->month().addMonths(1)); });
    connect(m_grid, &TlMonthGrid::monthChanged, this, [this] { refresh(); });
    connect(m_grid, &TlMonthGrid::picked, this, &TlDateRangePicker::pick);
    connect(m_cancel, &TlButton::clicked, this, &TlDateRangePicker::cancelled);
    connect(m_save, &TlButton::clicked, this, [this] {
        // The button is disabled until both days are set; the check also guards the dereferences.
        if (m_start && m_end) emit accepted(*m_start, *m_end);
    });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_cancel->setText(l10n.cancel());
        m_save->setText(l10n.save());
        m_previous->setToolTip(l10n.deskPreviousMonth());
        m_previous->setAccessibleName(l10n.deskPreviousMonth());
        m_next->setToolTip(l10n.deskNextMonth());
        m_next->setAccessibleName(l10n.deskNextMonth());
        // Title and summary are written in the catalogue's locale, so they have to be made again
        // with the other texts.
        refresh();
    });
}

void TlDateRangePicker::pick(const QDate& day) {
    // With the 10th as an open start, the 8th starts again from there, while the 10th or later
    // ends the range; the same day twice is a range of one day. Once both ends are set, the next
    // pick begins a new range.
    if (!m_start || m_end || day < *m_start) {
        m_start = day;
        m_end.reset();
    } else {
        m_end = day;
    }
    refresh();
}

void TlDateRangePicker::refresh() {
    const QLocale locale(tlCatalogue(this).localeName());
    // The grid gets the range first; the rest is read from the picker's days and the grid's month.
    m_grid->setRange(m_start, m_end);
    m_title->setText(formatDateSkeleton(m_grid->month(), "yMMMM", locale));
    QString summary;
    if (m_start) summary = formatDateSkeleton(*m_start, "yMMMd", locale) + QStringLiteral(" – ");
    if (m_end) summary += formatDateSkeleton(*m_end, "yMMMd", locale);
    m_summary->setText(summary.isEmpty() ? QStringLiteral("–") : summary);
    m_save->setEnabled(m_start && m_end);
    m_previous->setEnabled(m_grid->month() > firstOfMonth(m_grid->first()));
    // The first day of the next month must still be allowed: with 1 January 2100 as the last day,
    // December 2099 can page on and January 2100 cannot.
    m_next->setEnabled(m_grid->month().addMonths(1) <= m_grid->last());
}

void tlPickDayRange(QWidget* context, const QString& title, const std::optional<QDate>& start,
                    const std::optional<QDate>& end, std::function<void(const QDate&, const QDate&)> chosen) {
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), start, end);
    TlOverlayRoute* route = tlOpenDeskDialog(context, new TlDialog(title, {.content = picker}));
    QObject::connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& first, const QDate& last) {
        route->close(QVariantList{first, last});
    });
    QObject::connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    QObject::connect(route, &TlOverlayRoute::closed, context, [chosen = std::move(chosen)](const QVariant& result) {
        const QVariantList days = result.toList();
        // Cancel closes the route without a value, which turns into an empty list here, and
        // `chosen` is not called.
        if (days.size() == 2) chosen(days.at(0).toDate(), days.at(1).toDate());
    });
    // Comes after the dialog is opened, so that the days can take the focus inside it.
    picker->grid()->setFocus(Qt::OtherFocusReason);
}

QString tlDayRangeText(const QDate& first, const QDate& last, const QLocale& locale) {
    return formatDateSkeleton(first, "yMMMd", locale) + QStringLiteral(" \u2013 ") + formatDateSkeleton(last, "yMMMd", locale);
}

}  // namespace tallowen
