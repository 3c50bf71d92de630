/*
 * Computes and paints the two-row header of a time chart. The zoom level fixes the pixels per day;
 * from that, deskTimeScaleCells() lays out calendar cells along a run of UTC days, and the widget
 * sizes itself with the same day width so that cells and widget end together. Cells are not
 * stored: each paint builds them again from the first day, day count and zoom, then draws those
 * that touch the exposed area.
 */
#include "core/widgets/desk_time_scale.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/desk_drag_bar.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Holds for every day because the scale counts in UTC, which has no daylight saving shifts; adding
// multiples of it to a midnight lands on a midnight.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

QDateTime utcDay(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

}  // namespace

qreal deskZoomDayWidth(DeskTimeZoom zoom) {
    switch (zoom) {
    case DeskTimeZoom::days:
        return 40;
    case DeskTimeZoom::weeks:
        return 34;
    case DeskTimeZoom::months:
        return 3;
    case DeskTimeZoom::quarters:
        return 1.5;
    case DeskTimeZoom::years:
        return 0.36;
    }
    // Reached only by a value outside the enumerators; like the two day-count functions below, it
    // falls back to the figure for days.
    return 40;
}

// Each end is limited on one side only. With today 2024-05-10, a first day in year 1 becomes
// 2004-05-10, while a last day of 2025-01-01 stays as it is.
std::pair<QDate, QDate> deskTimeReach(const QDate& first, const QDate& last, const QDate& today) {
    return {std::max(first, today.addYears(-kDeskTimeReachYears)), std::min(last, today.addYears(kDeskTimeReachYears))};
}

// Together with deskZoomDaysAfter() and the day width this sets the default chart width: months
// span 1095 days at 3 px and quarters 2190 days at 1.5 px, both 3285 px.
int deskZoomDaysBefore(DeskTimeZoom zoom) {
    switch (zoom) {
    case DeskTimeZoom::days:
        return 30;
    case DeskTimeZoom::weeks:
        return 60;
    case DeskTimeZoom::months:
        return 365;
    case DeskTimeZoom::quarters:
        return 730;
    case DeskTimeZoom::years:
        return 1825;
    }
    return 30;
}

int deskZoomDaysAfter(DeskTimeZoom zoom) {
    switch (zoom) {
    case DeskTimeZoom::days:
        return 120;
    case DeskTimeZoom::weeks:
        return 240;
    case DeskTimeZoom::months:
        return 730;
    case DeskTimeZoom::quarters:
        return 1460;
    case DeskTimeZoom::years:
        return 3650;
    }
    return 120;
}

QString deskTimeZoomLabel(const AppLocalizations& l10n, DeskTimeZoom zoom) {
    switch (zoom) {
    case DeskTimeZoom::days:
        return l10n.deskSchZoomDays();
    case DeskTimeZoom::weeks:
        return l10n.deskSchZoomWeeks();
    case DeskTimeZoom::months:
        return l10n.deskSchZoomMonths();
    case DeskTimeZoom::quarters:
        return l10n.deskTlZoomQuarters();
    case DeskTimeZoom::years:
        return l10n.deskTlZoomYears();
    }
    return {};
}

QList<DeskScaleCell> deskTimeScaleCells(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom,
                                        const QLocale& locale) {
    QList<DeskScaleCell> upper;
    QList<DeskScaleCell> lower;
    const qreal dayWidth = deskZoomDayWidth(zoom);
    const int rowHeight = DeskTimeScale::kRowHeight;
    const bool byYear = zoom == DeskTimeZoom::years;
    const QDate first = firstDay.date();
    const QDateTime end = firstDay.addMSecs(qint64(qMax(dayCount, 0)) * kDayMs);
    // Starts at the month or year that contains the first day, so a period cut by the window's
    // left edge still gets a title. Example at days: 30 days from 20 March give a March cell of 12
    // days (0 to 480 px) and an April cell of 18 days (480 to 1200 px).
    QDateTime cursor = byYear ? utcDay(first.year(), 1, 1) : utcDay(first.year(), first.month(), 1);
    while (cursor < end) {
        const QDate c = cursor.date();
        // The cursor is always the first of a month or year, so addMonths(1) never has to shorten
        // the day, and December rolls into January of the next year.
        const QDateTime next = byYear ? utcDay(c.year() + 1, 1, 1) : utcDay(c.addMonths(1).year(), c.addMonths(1).month(), 1);
        // Cuts the period to the window; without this the first cell would start at a negative x
        // and the last would run past the scale's width.
        const QDateTime begin = qMax(cursor, firstDay);
        const QDateTime stop = qMin(next, end);
        const qreal left = qreal(deskWholeDays(firstDay, begin)) * dayWidth;
        const qreal width = qreal(deskWholeDays(begin, stop)) * dayWidth;
        const QString title = byYear ? QString::number(c.year()) : formatDateSkeleton(c, "yMMM", locale);
        upper.append(DeskScaleCell{QRectF(left, 0, width, rowHeight), title, DeskScaleCell::header, false});
        // Month names reuse the extent of the cell above. At years neither this branch nor the day
        // loop runs, so the lower row stays empty.
        if (zoom == DeskTimeZoom::months || zoom == DeskTimeZoom::quarters)
            lower.append(DeskScaleCell{QRectF(left, rowHeight, width, rowHeight), formatDateSkeleton(c, "MMM", locale),
                                       DeskScaleCell::plain, false});
        cursor = next;
    }
    if (zoom == DeskTimeZoom::days || zoom == DeskTimeZoom::weeks) {
        for (int i = 0; i < dayCount; ++i) {
            const QDate day = firstDay.addMSecs(qint64(i) * kDayMs).date();
            // Qt numbers the days from Monday as 1, so 6 and 7 are Saturday and Sunday.
            const bool weekend = day.dayOfWeek() >= 6;
            lower.append(DeskScaleCell{QRectF(i * dayWidth, rowHeight, dayWidth, rowHeight), QString::number(day.day()),
                                       weekend ? DeskScaleCell::weekend : DeskScaleCell::plain, true});
        }
    }
    return upper + lower;
}

DeskTimeScale::DeskTimeScale(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom, QWidget* parent)
    : QWidget(parent), m_firstDay(firstDay), m_dayCount(qMax(0, dayCount)), m_zoom(zoom) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void DeskTimeScale::setScale(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom) {
    m_firstDay = firstDay;
    m_dayCount = qMax(0, dayCount);
    m_zoom = zoom;
    // The fixed size follows from the day count and zoom, so it is set again after they are
    // stored; update() covers a change that leaves the size equal, such as a new first day.
    setFixedSize(sizeHint());
    update();
}

QList<DeskScaleCell> DeskTimeScale::cells() const {
    return deskTimeScaleCells(m_firstDay, m_dayCount, m_zoom, QLocale(tlCatalogue(this).localeName()));
}

QSize DeskTimeScale::sizeHint() const {
    // Rounded up because narrow zooms give fractions: 101 days at years are 36.36 px, so the
    // widget is 37 wide.
    return QSize(int(std::ceil(m_dayCount * deskZoomDayWidth(m_zoom))), 2 * kRowHeight);
}

QSize DeskTimeScale::minimumSizeHint() const {
    return sizeHint();
}

void DeskTimeScale::paintEvent(QPaintEvent* event) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    const QRectF dirty(event->rect());
    const TlTextStyle header = tlTextRoles().captionStrong.withColor(c.text).withHeight(1.2);
    const TlTextStyle plain = tlTextRoles().micro.withColor(c.text3).withWeight(500).withHeight(1.2);
    for (const DeskScaleCell& cell : cells()) {
        // A chart can be thousands of pixels wide, so cells outside the exposed area are skipped
        // before any text is measured.
        if (!cell.rect.intersects(dirty)) continue;
        // Floored to a whole pixel, since cell edges can be fractional at quarters and years. It
        // comes before the width test below, so a cell too narrow for text still gets its divider.
        p.fillRect(QRectF(std::floor(cell.rect.left()), cell.rect.top(), 1, cell.rect.height()), c.border);
        const qreal inset = cell.compact ? 0 : 6;
        const QRectF box = cell.rect.adjusted(inset, 0, -inset, 0);
        // A month cut to 3 days at quarters is 4.5 px wide, which the two insets of 6 turn
        // negative.
        if (box.width() <= 0) continue;
        TlTextStyle style = cell.kind == DeskScaleCell::header ? header : plain;
        if (cell.kind == DeskScaleCell::weekend) style.color = tlWithAlpha(c.text3, c.text3.alphaF() * 0.6);
        const QFont font = style.font();
        const QFontMetricsF fm(font);
        const qreal textWidth = fm.horizontalAdvance(cell.text);
        // One line, cut at the cell's edge rather than ellipsised; centred when it fits.
        qreal x = box.left();
        if (cell.kind != DeskScaleCell::header && textWidth <= box.width()) x = box.center().x() - textWidth / 2;
        // Save and restore confine the clip to this cell; otherwise it would also cut the next
        // cell's divider and the bottom line.
        p.save();
        p.setClipRect(box);
        p.setFont(font);
        p.setPen(style.color);
        // drawText() takes the baseline. With ascent 9 and descent 3 it lies 3 px below the
        // centre, so the text reaches 6 px both ways.
        p.drawText(QPointF(x, box.center().y() + (fm.ascent() - fm.descent()) / 2), cell.text);
        p.restore();
    }
    p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
}

}  // namespace tallowen
