#pragma once
// The one vertical grouped bar chart of the kit: a legend, a plot with a nice-step value axis, one bar
// per series in every group growing in with the chart entrance, hover tooltips on the bars, an optional
// line over the bars and faded ("muted") groups.
//
//   auto* chart = new DeskGroupedBars(months, {{c.primary, l10n.planned(), planned},
//                                              {c.green, l10n.actual(), actual}},
//                                     [](double v) { return deskAxisNumber(v); }, 220);
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/widgets/desk_chart_axes.h"

namespace tallowen {

class TlChartIn;

// One series of bars: a value per group label.
struct DeskBarSeries {
    QColor color;
    QString label;
    QList<double> values;
};

// The line over the bars: a value per group; a missing value leaves a gap.
struct DeskLineSeries {
    QColor color;
    QString label;
    QList<std::optional<double>> values;
};

// The value axis of a grouped chart: the values at the top and bottom edges of the plot, and the
// distance between grid lines.
struct DeskAxisRange {
    double top = 0;
    double bottom = 0;
    double step = 1;
    friend bool operator==(const DeskAxisRange&, const DeskAxisRange&) = default;
};

class DeskGroupedBars : public QWidget {
    Q_OBJECT
public:
    // `height` is the plot box including the 22 px row of group labels.
    DeskGroupedBars(const QStringList& labels, const QList<DeskBarSeries>& series, DeskNumberFormat format,
                    qreal height, QWidget* parent = nullptr);

    // One flag per group label: true fades that group's bars (projected months).
    void setMuted(const QList<bool>& muted);
    // The legend entry that explains faded bars; empty for none.
    void setMutedLabel(const QString& label);
    void setLine(const std::optional<DeskLineSeries>& line);
    // A value text per group for its bars' tooltips and spoken values (a group without one, or a null one,
    // uses the chart's format): groups that count in different units or currencies.
    void setGroupFormats(const QList<DeskNumberFormat>& formats);

    // A step for about four intervals over `range`: 1, 2, 5 or 10 times a power of ten; 1 for a range
    // that is not above 0.
    static double niceStep(double range);
    // The axis over `values`, always holding 0.
    static DeskAxisRange axisFor(const QList<double>& values);

    // Geometry, in widget coordinates, for tests and the gallery.
    DeskAxisRange axis() const;
    QRectF plotRect() const;  // the plot box without the label row
    QList<double> tickValues() const;
    QRectF barRect(int series, int group) const;  // at the entrance's current progress
    QString tooltipAt(const QPoint& pos) const;
    QList<QPointF> linePoints() const;  // the present values of the line
    qreal legendHeight(qreal width) const;
    // The texts of the legend's entries, in order: the series, the line when it has a value, the muted label.
    QStringList legendLabels() const;
    // How the group labels stand at the present width: every `step`-th one (the others left out so that
    // none runs into the next), turned 45 degrees when they fit side by side only that way. `texts` holds
    // the shown text of every group, empty for one left out (cut with "…" where even turned it is too long;
    // the bar's tooltip names it whole).
    struct LabelPlan {
        int step = 1;
        bool turned = false;
        qreal rowHeight = kLabelRow;
        QStringList texts;
    };
    LabelPlan labelPlan(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kLabelColumn = 52;
    static constexpr qreal kLabelRow = 22;
    static constexpr qreal kTurnedLabelMax = 120;  // the longest a turned label runs

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct LegendEntry {
        enum Icon { square, rule, mutedSquare } icon;
        QColor color;
        QString label;
    };
    QList<LegendEntry> legendEntries() const;
    // Entry rectangles for the legend laid out in `width`.
    QList<QRectF> legendLayout(qreal width) const;
    qreal yOf(double value) const;
    qreal columnWidth() const;
    QRectF barRectAt(int series, int group, qreal t) const;
    void paintLegend(QPainter& p);
    void paintLabels(QPainter& p, const QRectF& plot);
    void paintLine(QPainter& p, qreal t);
    void updateAccessibleText();
    QString valueText(int group, double value) const;

    QStringList m_labels;
    QList<DeskBarSeries> m_series;
    DeskNumberFormat m_format;
    QList<DeskNumberFormat> m_groupFormats;
    qreal m_height;
    QList<bool> m_muted;
    QString m_mutedLabel;
    std::optional<DeskLineSeries> m_line;
    TlChartIn* m_bars;
    TlChartIn* m_lineIn;
};

}  // namespace tallowen
