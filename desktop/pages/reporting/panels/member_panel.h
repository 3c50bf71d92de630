#pragma once
// The member report panel: one member over the opener's period in four tabs (overview, time logs,
// activity logs, tasks), with the period chip, three spreadsheet exports, the member's projects and any of
// the member's tasks shown in the task panel in its place. Escape closes the task, then the projects
// view; in the tabs it leaves the panel to close.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "features/reporting/data/member_report.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskReportDuration;
class DeskTaskPanel;
class MemberActivityTab;
class MemberOverviewTab;
class MemberProjectsView;
class MemberTasksTab;
class MemberTimeLogsTab;
class ReportOverview;
class ReportStatList;
class StateWatcher;
class TlIconButton;
class TlLabel;
class TlStateLayout;
class TlTabBar;
template <class Row>
class TlDataTable;

using MemberPeriodChanged =
    std::function<void(ReportDuration duration, const std::optional<QString>& from, const std::optional<QString>& to)>;

// The overview tab: the seven figures and the three doughnuts.
class MemberOverviewTab : public QWidget {
    Q_OBJECT
public:
    MemberOverviewTab(Container& container, const MemberReportKey& key, std::function<void()> openProjects,
                      std::function<void(MemberTaskFilter)> showTasks, std::function<void()> openTimeLogs,
                      QWidget* parent = nullptr);
    void setKey(const MemberReportKey& key);
    ReportStatList* figures() const;

private:
    void rebuild();

    Container& m_container;
    MemberReportKey m_key;
    std::function<void()> m_openProjects;
    std::function<void(MemberTaskFilter)> m_showTasks;
    std::function<void()> m_openTimeLogs;
    TlAnswer<MemberReportKey, MemberOverview> m_answer;
    std::optional<MemberOverview> m_built;  // the figures the boxes were made for
    StateWatcher* m_watcher;
    TlStateLayout* m_stack;
    QWidget* m_content;
    ReportOverview* m_overview = nullptr;
};

// The member's projects, in place of the tabs.
class MemberProjectsView : public QWidget {
    Q_OBJECT
public:
    MemberProjectsView(Container& container, const QString& memberId, const QString& memberName,
                       std::function<void()> back, std::function<void()> close, QWidget* parent = nullptr);
    TlDataTable<ProjectsReportRow>* table() const { return m_table; }
    TlIconButton* backButton() const { return m_back; }

private:
    void rebuild();

    Container& m_container;
    QString m_memberId;
    QString m_memberName;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlIconButton* m_back;
    TlIconButton* m_close;
    TlStateLayout* m_stack;
    TlDataTable<ProjectsReportRow>* m_table;
};

class DeskMemberReportPanel : public QWidget {
    Q_OBJECT
public:
    enum class Tab { overview = 0, timeLogs = 1, activity = 2, tasks = 3 };

    DeskMemberReportPanel(Container& container, QString memberId, QString memberName, MembersReportQuery query,
                          MemberPeriodChanged onPeriod, std::function<void()> onClose, QWidget* parent = nullptr);
    ~DeskMemberReportPanel() override;

    // The opener's query changed: the period (and archived switch) of every tab follows it.
    void setQuery(const MembersReportQuery& query);
    MemberReportKey key() const;

    void openTask(const QString& projectId, const QString& taskId);
    void closeTask();
    void showTasks(MemberTaskFilter filter);
    void setTab(Tab tab);
    void openProjects();
    void closeProjects();
    void exportTimeLogs();
    void exportActivity();
    void exportTasks();

    Tab tab() const { return m_tab; }
    MemberTaskFilter taskFilter() const { return m_filter; }
    bool projectsShown() const { return m_projects; }
    std::optional<std::pair<QString, QString>> shownTask() const { return m_task; }  // task id, project id
    TlTabBar* tabBar() const { return m_tabBar; }
    DeskMenuChip* exportMenu() const { return m_export; }
    DeskReportDuration* period() const { return m_period; }
    QWidget* tabView() const;
    DeskTaskPanel* taskPanel() const;
    MemberProjectsView* projectsView() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFace();
    void showTabView();
    void rebuildHeader();

    Container& m_container;
    QString m_memberId;
    QString m_memberName;
    MembersReportQuery m_query;
    MemberPeriodChanged m_onPeriod;
    std::function<void()> m_onClose;
    Tab m_tab = Tab::overview;
    MemberTaskFilter m_filter = MemberTaskFilter::all;
    bool m_projects = false;
    std::optional<std::pair<QString, QString>> m_task;
    StateWatcher* m_watcher;
    QWidget* m_tabbed;
    TlLabel* m_name;
    DeskReportDuration* m_period;
    DeskMenuChip* m_export;
    TlIconButton* m_close;
    TlTabBar* m_tabBar;
    QWidget* m_tabArea;
    QPointer<QWidget> m_tabView;
    QPointer<DeskTaskPanel> m_taskPanel;
    QPointer<MemberProjectsView> m_projectsView;
    std::optional<QString> m_teamName;
};

}  // namespace tallowen
