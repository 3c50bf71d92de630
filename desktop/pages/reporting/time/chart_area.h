#pragma once
// What the chart reports of time share: the heading line (the title, the menu that saves the chart card as a
// picture) and the area under the filters that shows a state view (loading, failure, nothing to show) or
// the chart card made for the rows. A card is made again only when its rows differ from those drawn.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace tallowen {

class DeskBoundaryKey;
class DeskChartCard;
class DeskPngMenu;
class TimeBarRow;
class TlLabel;
class TlStateLayout;

// The heading line of a chart report at the top of `column`: the title (its text set by the page), then the
// menu that saves the card marked by `key` as "<fileName>.png".
struct TimeReportHeading {
    TlLabel* title;
    DeskPngMenu* exportMenu;
};
TimeReportHeading timeReportHeading(QVBoxLayout* column, std::shared_ptr<DeskBoundaryKey> key, const QString& fileName);

class DeskTimeChartArea : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimeChartArea(QWidget* parent = nullptr);
    ~DeskTimeChartArea() override;

    // What marks the chart card for saving as a picture.
    const std::shared_ptr<DeskBoundaryKey>& key() const { return m_key; }
    QWidget* stateView() const;
    DeskChartCard* chart() const;
    // The chart's bar rows, in order.
    const QList<TimeBarRow*>& rows() const { return m_rows; }

    // Takes `view` in place of the chart (which goes).
    void showState(QWidget* view);
    // Shows the chart of `rows`: the one shown when they are those drawn, else the card `make` builds, which
    // adds its bar rows to the list it is handed.
    template <class T>
    void showChart(const T& rows, const std::function<DeskChartCard*(const T&, QList<TimeBarRow*>&)>& make) {
        const T* drawn = std::any_cast<T>(&m_drawn);
        if (!m_chart || !drawn || !(*drawn == rows)) {
            dropChart();
            m_drawn = rows;
            setChart(make(rows, m_rows));
        }
        showMain();
    }
    // Marks the chart as one kept while a new report is read (dimmed, said to be updating), or unmarks it.
    void setKept(bool kept);
    bool isKept() const;
    // The next chart is made again whatever its rows (a change of language).
    void redraw() { m_drawn.reset(); }

private:
    void dropChart();
    void setChart(DeskChartCard* chart);
    void showMain();

    std::shared_ptr<DeskBoundaryKey> m_key;
    TlStateLayout* m_stack;
    QWidget* m_holder;
    QPointer<DeskChartCard> m_chart;
    QList<TimeBarRow*> m_rows;
    std::any m_drawn;
};

}  // namespace tallowen
