#pragma once
// The small picture of a report's kind on the analytics hub's cards: grouped bars for velocity, a
// stacked area for the cumulative flow, variance bars for milestones and so on, drawn from up to ten
// numbers (usually reportSpark of the report's latest figures) or a built-in sample. It draws a fixed
// 200 x 72 scene, centred and shrunk when the card is narrower, growing in over one second.
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "features/reporting/data/analytics_report.h"

class QPainter;

namespace tallowen {

class TlChartIn;

// Up to ten values between 12 and 100 from a report's numbers: each of the first ten as a percentage of
// the largest (at least 1), rounded, and raised to 12. None for no numbers.
std::optional<QList<double>> reportSpark(const QList<double>& numbers);

// `count` values for a picture: the values (the sample when there are none) repeated as needed,
// rounded and held within 8..100.
QList<double> deskPreviewValues(const QList<double>& values, int count);

// The variance a milestone value stands for: above 55 upwards by half the excess, below it downwards by a
// third of the shortfall, both rounded.
int deskMilestoneVariance(double value);

// The colours of the pictures.
struct DeskPreviewPalette {
    QColor primary;
    QColor blue;
    QColor green;
    QColor amber;
    QColor track;
    QColor rule;
    QColor magenta;
    static DeskPreviewPalette of(const QWidget* context);
    // The fixed colours aside, two palettes are the same when primary, track and rule are.
    bool sameAs(const DeskPreviewPalette& other) const;
};

// Paints the picture of `report` in the 200 x 72 scene at entrance progress t.
void deskPaintReportPreview(QPainter& painter, AnalyticsReport report, const QList<double>& values,
                            const DeskPreviewPalette& palette, qreal t);

class DeskReportPreview : public QWidget {
    Q_OBJECT
public:
    DeskReportPreview(AnalyticsReport report, const QList<double>& values, QWidget* parent = nullptr);

    void setValues(const QList<double>& values);
    AnalyticsReport report() const { return m_report; }
    // The ten prepared values.
    const QList<double>& prepared() const { return m_prepared; }
    // The scale of the scene in the current width (at most 1).
    qreal scale() const;
    TlChartIn* entrance() const { return m_in; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 72;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalyticsReport m_report;
    QList<double> m_prepared;
    TlChartIn* m_in;
};

}  // namespace tallowen
