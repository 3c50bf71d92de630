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
#include "desktop/pages/reporting/time/report_parts.h"

namespace tallowen {

class Container;
class DeskBoundaryKey;
class DeskChartCard;
class DeskPngMenu;
class DeskTimeChartArea;
class DeskSegmented;
class DeskTimeReportBar;
class StateWatcher;
class TimeBarRow;
class TlLabel;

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
    const QList<TimeBarRow*>& rows() const;

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    DeskPngMenu* m_export = nullptr;
    DeskSegmented* m_unit = nullptr;
    DeskTimeReportBar* m_bar = nullptr;
    DeskTimeChartArea* m_area = nullptr;
    TimeReportAnswer<QList<EstimateActualRow>> m_answer;
};

}  // namespace tallowen
