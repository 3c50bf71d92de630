#pragma once
// The frame of the horizontal time charts (team timeline, project roadmap): a fixed column of row names
// on the left, a two-row scale band on top and a bar area that scrolls sideways, names and bars
// scrolling up and down together. Content may reach tens of thousands of pixels each way, so the frame
// paints only what is exposed and asks its source for row widgets only for the rows in view (plus the
// focused one); they are dropped again when they leave it.
//
//   class Rows : public DeskTimeChartSource { ... };
//   auto* chart = new DeskTimeChart(250, &rows);
//   chart->setScale(firstDay, dayCount, zoom);
//   chart->setRows(tops);   // after every change of the rows
#include <QAbstractScrollArea>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>

#include "core/widgets/desk_time_scale.h"

namespace tallowen {

class DeskTimeChart;

// What a chart shows; coordinates are those of the content: x from the window's first day, y from the
// first row under the band.
class DeskTimeChartSource {
public:
    virtual ~DeskTimeChartSource() = default;
    // The name cell of a row (the chart sizes and places it).
    virtual QWidget* makeName(int row) = 0;
    // The widgets of a row in the bar area, made as children of `strip` (content-wide, the row's height,
    // at the row's top): bars, buttons, handles.
    virtual void makeStrip(int row, QWidget* strip) = 0;
    // Widgets that float over the rows (not bound to one), for the content rectangle `area`, as
    // children of `layer` in content coordinates.
    virtual QList<QWidget*> makeFloating(QWidget* layer, const QRect& area) {
        Q_UNUSED(layer);
        Q_UNUSED(area);
        return {};
    }
    // Paints under the row widgets (row lines, fills) and over them (arrows), clipped to `exposed`.
    virtual void paintUnder(QPainter& p, const QRect& exposed) {
        Q_UNUSED(p);
        Q_UNUSED(exposed);
    }
    virtual void paintOver(QPainter& p, const QRect& exposed) {
        Q_UNUSED(p);
        Q_UNUSED(exposed);
    }
};

class DeskTimeChart : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kBand = 52;

    DeskTimeChart(int nameWidth, DeskTimeChartSource* source, QWidget* parent = nullptr);
    ~DeskTimeChart() override;

    // The day grid: `dayCount` days from `first`, drawn `dayWidth` px a day at `zoom`.
    void setScale(const QDate& first, int dayCount, DeskTimeZoom zoom);
    // The rows: `heights` top to bottom. Drops every row widget and makes those in view again.
    void setRows(const QList<int>& heights);
    // Remakes the row widgets in view (after the source's data changed without a change of rows).
    void rebuildRows();
    // Today's line at this day (none: no line).
    void setToday(const std::optional<QDate>& today);

    QDate firstDay() const { return m_first; }
    int dayCount() const { return m_days; }
    qreal dayWidth() const { return m_dayWidth; }
    int contentWidth() const;
    int rowsHeight() const { return m_total; }
    int rowCount() const { return int(m_tops.size()); }
    int rowTop(int row) const { return m_tops.at(row); }
    int rowHeight(int row) const { return m_heights.at(row); }
    // The row under content y, or -1.
    int rowAt(int y) const;
    // The x of a day's left edge in content coordinates.
    qreal xOf(const QDate& day) const;

    void scrollToX(int x);
    int scrollX() const;
    int maximumScrollX() const;
    // Scrolls a row into view, makes its widgets and focuses its name cell.
    void focusRow(int row);
    void ensureRowVisible(int row);
    // The name cell of a row, when made.
    QWidget* nameOf(int row) const;
    QWidget* stripOf(int row) const;
    // The layer of the bar area (content coordinates) and of the names.
    QWidget* barLayer() const;
    QWidget* nameLayer() const;
    // Repaints what lies over the rows (the source's paintOver), e.g. while a link is drawn.
    void updateOver();
    // The rows made now, for tests of the frame's laziness.
    QList<int> madeRows() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Scale;
    class Layer;
    class Over;
    void relayout();
    void updateRange();
    void syncRows();
    void chainRows(int firstKept);
    void syncFloating();
    void dropRow(int row);

    DeskTimeChartSource* m_source;
    int m_nameWidth;
    QDate m_first;
    int m_days = 0;
    qreal m_dayWidth = 1;
    DeskTimeZoom m_zoom = DeskTimeZoom::months;
    std::optional<QDate> m_today;
    QList<int> m_heights;
    QList<int> m_tops;
    int m_total = 0;
    QWidget* m_nameClip;
    QWidget* m_barClip;
    Layer* m_names;
    Layer* m_bars;
    Over* m_over;
    Scale* m_scale;
    struct Made {
        QPointer<QWidget> name;
        QPointer<QWidget> strip;
    };
    QHash<int, Made> m_made;
    QPointer<QWidget> m_tabBefore;  // the Tab stop the rows follow
    QList<QPointer<QWidget>> m_floating;
    QRect m_floatingArea;
};

}  // namespace tallowen
