#pragma once
// Members time ("/reporting/time-sheet-members"): the time each member logged in the period with their
// utilization, under the shared time-report filters and the report's own (members, departments,
// practices, utilization states, only members with time, hiding the figure cards); the chart card can
// be saved as a picture.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/reporting/data/time_report_rows.h"
#include "desktop/pages/reporting/time/report_parts.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskBoundaryKey;
class DeskChartCard;
class DeskMultiFilter;
class DeskPngMenu;
class DeskTimeChartArea;
class DeskTimeReportBar;
class StateWatcher;
class TimeBarRow;
class TimeFigureCard;
class TlChip;
class TlLabel;

// The name of a utilization state ("Under-utilized", "Optimally utilized", "Over-utilized"; "Not set" for
// an empty or unknown one) and the colour of its bar.
QString memberStateName(const AppLocalizations& l10n, const QString& state);
QColor memberStateColor(const QWidget* context, const QString& state);
// The two lines of a member's tooltip: the state, then the utilization and the variance.
QString memberTimeTip(const AppLocalizations& l10n, const MemberTimeRow& row);

// The chart card of a members-time report, marked by `key`: a line per row in reply order; `rows` gets
// the lines.
DeskChartCard* memberTimeChart(std::shared_ptr<DeskBoundaryKey> key, const MemberTimeReport& report,
                               const QWidget* context, QList<TimeBarRow*>& rows);

class DeskTimeMembersPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimeMembersPage(Container& container, QWidget* parent = nullptr);
    ~DeskTimeMembersPage() override;

    DeskPngMenu* exportMenu() const { return m_export; }
    DeskTimeReportBar* filterBar() const { return m_bar; }
    DeskMultiFilter* membersFilter() const { return m_members; }
    DeskMultiFilter* departmentsFilter() const { return m_departments; }
    DeskMultiFilter* practicesFilter() const { return m_practices; }
    DeskMultiFilter* statesFilter() const { return m_states; }
    TlChip* onlyLoggedChip() const { return m_onlyLogged; }
    TlChip* hideUtilizationChip() const { return m_hideUtil; }
    QWidget* cards() const { return m_cards; }
    const QList<TimeFigureCard*>& figureCards() const { return m_figures; }
    QWidget* stateView() const;
    DeskChartCard* chart() const;
    const QList<TimeBarRow*>& rows() const;

private:
    void rebuild();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    DeskPngMenu* m_export = nullptr;
    QWidget* m_cards = nullptr;
    QList<TimeFigureCard*> m_figures;
    DeskTimeReportBar* m_bar = nullptr;
    DeskMultiFilter* m_members = nullptr;
    DeskMultiFilter* m_departments = nullptr;
    DeskMultiFilter* m_practices = nullptr;
    DeskMultiFilter* m_states = nullptr;
    TlChip* m_onlyLogged = nullptr;
    TlChip* m_hideUtil = nullptr;
    QList<QString> m_memberIds;
    QList<QString> m_departmentIds;
    QList<QString> m_practiceIds;
    DeskTimeChartArea* m_area = nullptr;
    TimeReportAnswer<MemberTimeReport> m_answer;
};

}  // namespace tallowen
