#pragma once
// The team lead's report ("/team-lead-reports/overview"): for a period, the time of the members who report
// to the signed-in lead (figures, a bar per member, a table) and their task performance; a member's time
// logs open page by page in a dialog.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/theme/tl_colors.h"
#include "features/reporting/data/team_lead_api.h"
#include "features/reporting/data/time_logs_api.h"

namespace tallowen {

class Container;
class DeskBoundaryKey;
class DeskPager;
class DeskPngMenu;
class DeskTimeLogsPeriod;
class StateWatcher;
class TimeBarRow;
class TimeFigureCard;
class TlIconButton;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;

// The colour of a completion rate: green from 80, amber from 60, else red (by the number, not its rounded
// text).
TlColorRole ledCompletionRole(double completion);

// One member's time logs in a period, 20 to a page; a log opens its task (the dialog closes first).
class DeskTeamLeadLogsDialog : public QWidget {
    Q_OBJECT
public:
    DeskTeamLeadLogsDialog(Container& container, QString memberId, const QString& memberName, LedRange range,
                           QWidget* parent = nullptr);
    ~DeskTeamLeadLogsDialog() override;

    int page() const { return m_page; }
    void setPage(int page);
    TlDataTable<LedLog>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    TlIconButton* closeButton() const { return m_close; }
    QWidget* stateView() const;

    QSize sizeHint() const override;

signals:
    void taskChosen(const QString& projectId, const QString& taskId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    QString m_memberId;
    LedRange m_range;
    int m_page = 1;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    TlIconButton* m_close = nullptr;
    TlStateLayout* m_stack = nullptr;
    TlDataTable<LedLog>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

class DeskTeamLeadPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTeamLeadPage(Container& container, QWidget* parent = nullptr);
    ~DeskTeamLeadPage() override;

    // The range of the chosen period as of the app's clock.
    LedRange range() const;
    void setPeriod(TimeLogsPeriod period, const std::optional<QString>& from, const std::optional<QString>& to);
    // Opens the logs dialog of a member over the current range.
    void showLogs(const QString& memberId, const QString& name);

    DeskTimeLogsPeriod* periodChip() const { return m_period; }
    DeskPngMenu* exportMenu() const { return m_export; }
    TlLabel* rangeLabel() const { return m_rangeText; }
    const QList<TimeFigureCard*>& figureCards() const { return m_figures; }
    const QList<TimeBarRow*>& chartRows() const { return m_rows; }
    TlDataTable<LedTimeRow>* timeTable() const { return m_timeTable; }
    TlDataTable<LedPerformanceRow>* performanceTable() const { return m_perfTable; }
    QWidget* pageState() const;
    DeskTeamLeadLogsDialog* logsDialog() const { return m_dialog; }

private:
    void rebuild();
    void showTime(const LedRange& current, const AsyncValue<QList<LedMember>>& members);
    void setTimeColumns();
    void showPerformance(const LedRange& current);
    void setPerformanceColumns();
    void showChart(const QList<LedTimeRow>& rows);

    Container& m_container;
    TimeLogsPeriod m_periodValue = TimeLogsPeriod::thisWeek;
    std::optional<QString> m_from;
    std::optional<QString> m_to;
    std::shared_ptr<DeskBoundaryKey> m_key;
    StateWatcher* m_watcher = nullptr;
    TlStateLayout* m_pageStack = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_rangeText = nullptr;
    DeskTimeLogsPeriod* m_period = nullptr;
    DeskPngMenu* m_export = nullptr;
    TlStateLayout* m_timeStack = nullptr;
    QList<TimeFigureCard*> m_figures;
    QList<TlLabel*> m_sectionTitles;
    TlStateLayout* m_chartStack = nullptr;
    QWidget* m_chartHolder = nullptr;
    QPointer<QWidget> m_chartColumn;
    QList<TimeBarRow*> m_rows;
    std::optional<QList<LedTimeRow>> m_drawn;
    TlStateLayout* m_timeTableStack = nullptr;
    TlDataTable<LedTimeRow>* m_timeTable = nullptr;
    QString m_timeColumnsFor;  // the language the tables' columns were made in
    QString m_perfColumnsFor;
    TlStateLayout* m_perfStack = nullptr;
    TlDataTable<LedPerformanceRow>* m_perfTable = nullptr;
    QPointer<DeskTeamLeadLogsDialog> m_dialog;
};

}  // namespace tallowen
