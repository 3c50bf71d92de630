#pragma once
// Estimate against actual ("/reporting/time-sheet-estimate-vs-actual"): per project, the estimated and the
// logged days as two bars, under the shared time-report filters and the choice of man or working days;
// the chart card can be saved as a picture.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/reporting/data/time_report_rows.h"

namespace tallowen {

class Container;
class DeskBoundaryKey;
class DeskChartCard;
class DeskPngMenu;
class DeskSegmented;
class DeskTimeReportBar;
class StateWatcher;
class TimeBarRow;
class TlLabel;
class TlStateLayout;

class DeskEstVsActualPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskEstVsActualPage(Container& container, QWidget* parent = nullptr);
    ~DeskEstVsActualPage() override;

    DeskPngMenu* exportMenu() const { return m_export; }
    DeskSegmented* unitSwitch() const { return m_unit; }
    DeskTimeReportBar* filterBar() const { return m_bar; }
    QWidget* stateView() const;
    DeskChartCard* chart() const;
    const QList<TimeBarRow*>& rows() const { return m_rows; }

private:
    void rebuild();
    void showState(QWidget* view);
    void showChart(const QList<EstimateActualRow>& rows);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    DeskPngMenu* m_export = nullptr;
    DeskSegmented* m_unit = nullptr;
    DeskTimeReportBar* m_bar = nullptr;
    TlStateLayout* m_stack = nullptr;
    QWidget* m_holder = nullptr;
    QPointer<DeskChartCard> m_chart;
    QList<TimeBarRow*> m_rows;
    std::shared_ptr<DeskBoundaryKey> m_key;
    std::optional<std::optional<QList<EstimateActualRow>>> m_shown;
    std::optional<QList<EstimateActualRow>> m_drawn;
};

}  // namespace tallowen
