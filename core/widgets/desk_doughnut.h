#pragma once
// The round charts of the report screens: a thin ring of coloured arcs over a track
// (DeskDonutPainter, a painter the screen hands a square to), and an interactive doughnut of filled
// segments that grows in, pulls the hovered segment out and shows a small dark tooltip beside the
// pointer (DeskDoughnut). Neither draws a centre text: screens stack their own figure over the chart.
#include <QColor>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/desk_chart_axes.h"

class QPainter;

namespace tallowen {

class TlChartIn;
class TlTween;

// A count and its colour.
struct DeskDonutSlice {
    int count = 0;
    QColor color;
    friend bool operator==(const DeskDonutSlice&, const DeskDonutSlice&) = default;
};

// One arc as drawn: its start and its drawn sweep, in radians clockwise from 3 o'clock.
struct DeskArc {
    qreal start = 0;
    qreal sweep = 0;
    QColor color;
};

// A ring of `strokeWidth` whose radius lets the stroke touch the shorter side: the full track, then
// one arc per positive count, clockwise from 12 o'clock, each c / total of the ring times `progress`
// and shortened by `gap` px of arc so neighbours stand apart (0: the arcs close the ring). A total
// below 1 shows only the track.
struct DeskDonutPainter {
    QColor trackColor;
    QList<DeskDonutSlice> slices;
    int total = 0;
    qreal strokeWidth = 16;
    qreal progress = 1;  // clamped to 0..1
    qreal gap = 3;

    void paint(QPainter& painter, const QSizeF& size) const;
    // The arcs paint() draws on a canvas of `size` (zero sweeps included).
    QList<DeskArc> arcs(const QSizeF& size) const;
    qreal radius(const QSizeF& size) const;
    bool shouldRepaint(const DeskDonutPainter& old) const;
};

// A square that paints a DeskDonutPainter, fed by its own chart entrance.
class DeskDonutView : public QWidget {
    Q_OBJECT
public:
    DeskDonutView(const DeskDonutPainter& painter, qreal side, QWidget* parent = nullptr);
    void setPainter(const DeskDonutPainter& painter);
    const DeskDonutPainter& painter() const { return m_painter; }
    TlChartIn* entrance() const { return m_in; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeskDonutPainter m_painter;
    qreal m_side;
    TlChartIn* m_in;
};

// A segment of the doughnut.
struct DeskDoughnutSlice {
    QColor color;
    QString label;
    double value = 0;
};

class DeskDoughnut : public QWidget {
    Q_OBJECT
public:
    // `hole` is the inner radius as a fraction of the outer one; without `format` values read "3" or "2.5".
    DeskDoughnut(const QList<DeskDoughnutSlice>& slices, qreal size, qreal hole, DeskNumberFormat format = {},
                 QWidget* parent = nullptr);
    ~DeskDoughnut() override;

    void setSlices(const QList<DeskDoughnutSlice>& slices);
    const QList<DeskDoughnutSlice>& slices() const { return m_slices; }

    // The segment under `pos` (relative to the chart's top-left corner): none outside the ring, in the
    // hole, or when nothing is above 0. Full sweeps, whatever the entrance shows.
    static std::optional<int> sliceAt(const QList<DeskDoughnutSlice>& slices, qreal size, qreal hole,
                                      const QPointF& pos);
    // The tooltip's value: `format`'s text, else one decimal for a fraction and none for a whole number, in
    // the marks of `locale`.
    static QString valueText(double value, const DeskNumberFormat& format, const QLocale& locale);

    std::optional<int> hovered() const { return m_hovered; }
    qreal hoverAmount() const;
    // The tooltip while it shows, else null.
    QWidget* tooltip() const;
    QString tooltipText() const;
    TlChartIn* entrance() const { return m_in; }
    TlTween* hoverTween() const { return m_hover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Tooltip;
    void hoverAt(const QPointF& pos);
    void setHovered(std::optional<int> index);
    void updateTooltip();
    void updateAccessibleText();

    QList<DeskDoughnutSlice> m_slices;
    qreal m_size;
    qreal m_hole;
    DeskNumberFormat m_format;
    std::optional<int> m_hovered;
    int m_pulled = -1;  // the segment drawn pulled out (stays while it slides back)
    QPointF m_pointer;
    TlChartIn* m_in;
    TlTween* m_hover;
    QPointer<Tooltip> m_tooltip;
};

}  // namespace tallowen
