#pragma once
// Projects time ("/reporting/time-sheet-projects"): the time logged on each project as horizontal bars,
// largest first, under the shared time-report filters; the chart card can be saved as a picture.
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
class DeskTimeReportBar;
class StateWatcher;
class TimeBarRow;
class TlLabel;

// The rows by logged seconds, largest first.
QList<ProjectTimeRow> projectTimesSorted(QList<ProjectTimeRow> rows);

class DeskTimeProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimeProjectsPage(Container& container, QWidget* parent = nullptr);
    ~DeskTimeProjectsPage() override;

    DeskPngMenu* exportMenu() const { return m_export; }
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
    DeskTimeReportBar* m_bar = nullptr;
    DeskTimeChartArea* m_area = nullptr;
    TimeReportAnswer<QList<ProjectTimeRow>> m_answer;
};

}  // namespace tallowen
