#pragma once
// The pieces every bar chart of the report screens shares: the short number of an axis label, value
// labels at the left of a plot and under it, the axis strip and the background grid of horizontal bar
// charts. Screens pass plain numbers, colours and a formatter; nothing here reads data.
#include <QColor>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

namespace tallowen {

// The text of a tick value.
using DeskNumberFormat = std::function<QString(double)>;

// The short label of an axis value: from 1000 on, thousands with one decimal below 10,000 and none
// from there, and "k" (1500 "1.5k", 10000 "10k"); below 10 a fraction keeps one decimal ("2.5");
// anything else is the rounded whole number ("999", 999.6 "1000").
QString deskAxisNumber(double value);
// The same label in the marks of `locale` ("2,5" and "1,5k" in German).
QString deskAxisNumberIn(double value, const QLocale& locale);

// The top of a value axis split into `ticks` equal steps that is at least `maximum`: the least one whose
// step is 1, 2, 2.5 or 5 times a power of ten and at least `minStep` (1 for counts), so that every label
// reads as a round figure (a maximum of 14.3 in 3 steps gives 15: 0, 5, 10, 15). 0 or less gives
// ticks * minStep, or ticks when minStep is 0.
double deskNiceTop(double maximum, int ticks, double minStep = 0);

// A value axis that picks its own number of steps: its top and the number of equal steps it is split into.
struct DeskNiceAxis {
    double top = 1;
    int ticks = 4;
    friend bool operator==(const DeskNiceAxis&, const DeskNiceAxis&) = default;
};
// The nice top of deskNiceTop over 3, 4 or 5 steps that stands closest above `maximum` (4 steps when several
// do, then 5): 25.25 gives 30 in 3 steps (0, 10, 20, 30) where 4 steps would need 40.
DeskNiceAxis deskNiceAxis(double maximum, double minStep = 0);
// The same for a duration in seconds, every step a span a person reads as round: 1, 2, 5, 10, 15, 20 or 30
// minutes, 1, 2, 3, 4, 6, 8 or 12 hours, and beyond that a round number of hours as deskNiceTop gives (23 h
// gives 24 h in steps of 6 h, not 5 h 45 m); at least a minute.
DeskNiceAxis deskNiceDurationAxis(double seconds);

// Every how many labels of a row of evenly spaced ones (`pitch` apart, the widest `widest` across) one can
// stand so that none runs into the next: 1 when all fit with `gap` between them.
int deskLabelStep(qreal pitch, qreal widest, qreal gap = 8);
// The centre at which a label `width` across stands nearest to `centre` without running past `left` or
// `right` (the first and last labels of an axis are moved in rather than cut).
qreal deskLabelCentre(qreal centre, qreal width, qreal left, qreal right);

// A value label at the left of a plot: 10.5 px in `color`, one line cut with "…" to at most `rightX`
// wide, its right edge at `rightX` and its vertical centre at `centerY`.
void deskAxisText(QPainter& painter, const QString& text, const QColor& color, qreal rightX, qreal centerY);
// A label under a plot: 10.5 px in `color`, one line cut with "…" to at most 60 px, centred on
// `centerX`, its top at `topY`.
void deskAxisTextBelow(QPainter& painter, const QString& text, const QColor& color, qreal centerX, qreal topY);
// The labels of a vertical value axis: for i = 0..ticks, the text of top * i / ticks at the right edge
// x - 6 and the height (1 - i / ticks) * plotHeight, so 0 sits at the bottom and `top` at the top.
void deskYAxis(QPainter& painter, qreal plotHeight, double top, qreal x, const QColor& color,
               const DeskNumberFormat& format, int ticks = 4);

// The value axis under a horizontal bar chart: a 16 px strip inset by `left` and `right`, with a rule
// along its top, `ticks` + 1 tick marks (the rule and marks in `color` at 50 %) and the label of each
// tick value i * max / ticks under its mark. The widget is as wide as its parent and a little taller
// than the strip, so the labels under it are not cut. Hidden from assistive technology.
class DeskBarAxis : public QWidget {
    Q_OBJECT
public:
    DeskBarAxis(double max, DeskNumberFormat format, const QColor& color, qreal left, qreal right, int ticks,
                QWidget* parent = nullptr);

    void setMax(double max);
    double max() const { return m_max; }
    int ticks() const { return m_ticks; }
    // The x of tick i inside the widget.
    qreal tickX(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kStripHeight = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_max;
    DeskNumberFormat m_format;
    QColor m_color;
    qreal m_left;
    qreal m_right;
    int m_ticks;
};

// The rows of a horizontal bar chart over `lines` + 1 vertical 1 px lines in `color`, inset by `left`
// and `right` like the axis below, so the lines stand over its ticks. The grid takes the size of its
// child. Hidden from assistive technology (the child is not).
class DeskBarGrid : public QWidget {
    Q_OBJECT
public:
    DeskBarGrid(const QColor& color, qreal left, qreal right, int lines, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The x of line i inside the widget.
    qreal lineX(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    qreal m_left;
    qreal m_right;
    int m_lines;
    QPointer<QWidget> m_child;
};

}  // namespace tallowen
