#pragma once
// The zoom levels of the horizontal time charts (timeline, roadmap) and the two-row header that names
// months or years above days or months, on the same day grid as the charts' bars (DeskDragBar).
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <utility>

namespace tallowen {

class AppLocalizations;

// In this order (the segmented control of the hosts shows them so).
enum class DeskTimeZoom { days, weeks, months, quarters, years };

inline constexpr DeskTimeZoom kDeskTimeZooms[] = {DeskTimeZoom::days, DeskTimeZoom::weeks, DeskTimeZoom::months,
                                                  DeskTimeZoom::quarters, DeskTimeZoom::years};

// Logical pixels per day: 40, 34, 3, 1.5, 0.36.
qreal deskZoomDayWidth(DeskTimeZoom zoom);
// The default window of a chart, in whole days before and after today.
int deskZoomDaysBefore(DeskTimeZoom zoom);
int deskZoomDaysAfter(DeskTimeZoom zoom);
// How far from today the dates of its rows may widen a chart's window, in years either way: a date far off
// (a year 1 or 9999 from the service) would make a chart of millions of days, wider than the toolkit can
// place. A bar with such a date runs on past the chart's edge.
inline constexpr int kDeskTimeReachYears = 20;
// The window [first, last] cut to that reach of `today`.
std::pair<QDate, QDate> deskTimeReach(const QDate& first, const QDate& last, const QDate& today);
// "Days", "Weeks", "Months", "Quarters", "Years" in the catalogue's language.
QString deskTimeZoomLabel(const AppLocalizations& l10n, DeskTimeZoom zoom);

// One cell of the scale.
struct DeskScaleCell {
    enum Kind { header, plain, weekend };
    QRectF rect;  // in the scale's coordinates
    QString text;
    Kind kind = plain;
    bool compact = false;
    friend bool operator==(const DeskScaleCell&, const DeskScaleCell&) = default;
};

// The cells of a scale starting at `firstDay` (a UTC midnight) over `dayCount` days: the upper row by
// calendar month (by year at `years`), with month names below at `months` and `quarters`, and the day
// of the month below at `days` and `weeks`. Upper-row cells come first.
QList<DeskScaleCell> deskTimeScaleCells(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom,
                                        const QLocale& locale);

// The header of a time chart: two rows of 26, `dayCount` * `dayWidth` wide, on `surface` with a 1 px
// `border` line under it. It draws no marker for today.
class DeskTimeScale : public QWidget {
    Q_OBJECT
public:
    DeskTimeScale(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom, QWidget* parent = nullptr);

    void setScale(const QDateTime& firstDay, int dayCount, DeskTimeZoom zoom);
    QList<DeskScaleCell> cells() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kRowHeight = 26;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime m_firstDay;
    int m_dayCount;
    DeskTimeZoom m_zoom;
};

}  // namespace tallowen
