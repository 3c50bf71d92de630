#pragma once
// The stacked areas of the cumulative flow: one layer per series, bottom layer first, over a value axis
// of nice steps and a row of date labels (about ten); revealed from left to right by the chart entrance.
// Assistive technology reads it as one label: each series' name and last value. The areas' paths are made
// once for a width and filled once for a width and pixel ratio into a picture that every paint (each step of
// the reveal, a hover) only copies; the reveal is a clip of that picture. The picture is filled column by
// column of pixels, each pixel given the share of it each layer covers (a printer gets the areas as shapes).
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include "core/widgets/desk_grouped_bars.h"

namespace tallowen {

class TlChartIn;

struct AnalyticsAreaSeries {
    QColor color;
    QString name;
    QList<double> values;
    bool operator==(const AnalyticsAreaSeries&) const = default;
};

class AnalyticsStackedArea : public QWidget {
    Q_OBJECT
public:
    // Room above the plot for the half of the top tick's label that stands over it.
    static constexpr qreal kTopRoom = 8;
    static constexpr int kHeight = 300 + int(kTopRoom);
    static constexpr qreal kPlotHeight = 278;
    static constexpr qreal kPlotLeft = 44;

    AnalyticsStackedArea(const QStringList& dates, const QList<AnalyticsAreaSeries>& series, QWidget* parent = nullptr);

    // The stack's height per date (a shorter series adds 0).
    static QList<double> totals(const QList<AnalyticsAreaSeries>& series, qsizetype dates);
    // Every n-th date gets a label: the dates over 10, rounded up, at least 1.
    static int labelStep(qsizetype dates);
    // From the minimum in steps while at most the maximum plus half a step.
    static QList<double> ticks(const DeskAxisRange& axis);
    // The x of date `index` of `count` in a plot `width` wide (the middle for a single date).
    static qreal xOf(int index, qsizetype count, qreal width);

    DeskAxisRange axis() const { return m_axis; }
    QString accessibleText() const;
    QSize sizeHint() const override { return QSize(400, kHeight); }
    QSize minimumSizeHint() const override { return QSize(120, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal yOf(double value) const;
    // A layer's edges: its top and its base at each date.
    struct AreaEdges {
        QList<QPointF> top;
        QList<QPointF> base;
    };
    // The areas' edges for a plot `plotWidth` wide, bottom layer first (made again for another width).
    const QList<AreaEdges>& paths(qreal plotWidth);
    // The areas filled into a picture at `ratio` device pixels a pixel, its origin 4 pixels above and to the
    // left of the plot's (made again for another width or ratio).
    const QImage& layers(qreal plotWidth, qreal ratio);
    // Fills the areas as shapes (for a printer or a recorded picture, which keep them as shapes).
    void fillAreas(QPainter& p, qreal plotWidth);
    // A layer's fill: its colour at three quarters.
    static QColor fillOf(QColor color);

    QStringList m_dates;
    QList<AnalyticsAreaSeries> m_series;
    DeskAxisRange m_axis;
    TlChartIn* m_in;
    QList<AreaEdges> m_paths;
    qreal m_pathsWidth = -1;
    QImage m_layers;
    qreal m_layersWidth = -1;
};

}  // namespace tallowen
