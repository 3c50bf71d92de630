#pragma once
// The project report panel: one project in three tabs (overview, members, tasks in groups), one member's
// tasks in the project in place of the tabs, any task in the task panel in their place, and the project's
// spreadsheet exports. Escape closes the task, then the member's tasks; in the tabs it leaves the panel
// to close.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "features/reporting/data/project_report.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskSearchField;
class DeskTaskPanel;
class ReportOverview;
class ReportStatList;
class StateWatcher;
class TlIconButton;
class TlGlyph;
class TlLabel;
class TlStateLayout;
class TlTabBar;
template <class Row>
class TlDataTable;

// A clickable header line of a folding group: Return, Space and a click fold or unfold it.
class ReportFoldLine : public TlButtonBase {
    Q_OBJECT
public:
    ReportFoldLine(const QString& text, const std::optional<QString>& color, bool open, QWidget* parent = nullptr);
    void setText(const QString& text);
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    TlLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open;
    TlGlyph* m_chevron;
    TlLabel* m_label;
};

// The overview tab: five figures and three doughnuts.
class ProjectOverviewTab : public QWidget {
    Q_OBJECT
public:
    ProjectOverviewTab(Container& container, QString projectId, QWidget* parent = nullptr);
    ReportStatList* figures() const;

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    std::optional<ProjectReportOverview> m_shown;
    StateWatcher* m_watcher;
    TlStateLayout* m_stack;
    QWidget* m_content;
    ReportOverview* m_overview = nullptr;
};

// The members tab: the project's members with their counts, filtered by name as typed.
class ProjectMembersTab : public QWidget {
    Q_OBJECT
public:
    ProjectMembersTab(Container& container, QString projectId, std::function<void(const ProjectMemberStat&)> select,
                      QWidget* parent = nullptr);
    void setSearch(const QString& text);
    TlDataTable<ProjectMemberStat>* table() const { return m_table; }
    DeskSearchField* search() const { return m_search; }
    QWidget* stateView() const;

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    QString m_searchText;
    StateWatcher* m_watcher;
    DeskSearchField* m_search;
    TlStateLayout* m_stack;
    TlDataTable<ProjectMemberStat>* m_table;
};

// The tasks tab: the project's tasks in folding groups by status, priority or phase.
class ProjectTasksTab : public QWidget {
    Q_OBJECT
public:
    ProjectTasksTab(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                    QWidget* parent = nullptr);
    void setSearch(const QString& text);
    void setGrouping(ProjectTaskGrouping grouping);
    void toggleGroup(const QString& groupId);
    ProjectTaskGrouping grouping() const { return m_grouping; }
    const QSet<QString>& collapsed() const { return m_collapsed; }
    // The groups shown, each with the number of tasks it shows.
    QList<std::pair<QString, int>> shownGroups() const { return m_shownGroups; }
    TlDataTable<ProjectTaskRow>* table() const { return m_table; }
    DeskMenuChip* groupChip() const { return m_groupChip; }
    QWidget* stateView() const;

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    QString m_searchText;
    ProjectTaskGrouping m_grouping = ProjectTaskGrouping::status;
    QSet<QString> m_collapsed;
    QList<std::pair<QString, int>> m_shownGroups;
    QHash<QString, QPointer<ReportFoldLine>> m_headers;
    StateWatcher* m_watcher;
    DeskSearchField* m_search;
    DeskMenuChip* m_groupChip;
    TlStateLayout* m_stack;
    TlDataTable<ProjectTaskRow>* m_table;
};

// One member's tasks in the project, in place of the tabs.
class ProjectMemberTasksView : public QWidget {
    Q_OBJECT
public:
    ProjectMemberTasksView(Container& container, QString projectId, QString projectName, ProjectMemberStat member,
                           std::function<void()> back, std::function<void()> close,
                           std::function<void(const QString&)> openTask, QWidget* parent = nullptr);
    void setSearch(const QString& text);
    void exportTasks();
    TlDataTable<MemberTaskRow>* table() const { return m_table; }
    TlIconButton* backButton() const { return m_back; }
    DeskMenuChip* exportMenu() const { return m_export; }
    QWidget* stateView() const;

private:
    void rebuild();
    Container& m_container;
    QString m_projectId;
    QString m_projectName;
    ProjectMemberStat m_member;
    QString m_searchText;
    StateWatcher* m_watcher;
    TlIconButton* m_back;
    TlLabel* m_title;
    DeskMenuChip* m_export;
    TlIconButton* m_close;
    DeskSearchField* m_search;
    TlStateLayout* m_stack;
    TlDataTable<MemberTaskRow>* m_table;
};

class DeskProjectReportPanel : public QWidget {
    Q_OBJECT
public:
    enum class Tab { overview = 0, members = 1, tasks = 2 };

    DeskProjectReportPanel(Container& container, QString projectId, QString projectName, std::function<void()> onClose,
                           QWidget* parent = nullptr);
    ~DeskProjectReportPanel() override;

    void setTab(Tab tab);
    void selectMember(const ProjectMemberStat& member);
    void clearMember();
    void openTask(const QString& taskId);
    void closeTask();
    void exportMembers();
    void exportTasks();
    void openProjectPage();

    Tab tab() const { return m_tab; }
    const QString& projectId() const { return m_projectId; }
    std::optional<ProjectMemberStat> selectedMember() const { return m_member; }
    std::optional<QString> openTaskId() const { return m_task; }
    TlTabBar* tabBar() const { return m_tabBar; }
    DeskMenuChip* exportMenu() const { return m_export; }
    TlIconButton* openButton() const { return m_open; }
    QWidget* tabView() const;
    DeskTaskPanel* taskPanel() const;
    ProjectMemberTasksView* memberView() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFace();
    void showTabView();
    void rebuildHeader();

    Container& m_container;
    QString m_projectId;
    QString m_projectName;
    std::function<void()> m_onClose;
    Tab m_tab = Tab::overview;
    std::optional<ProjectMemberStat> m_member;
    std::optional<QString> m_task;
    std::optional<QString> m_teamName;
    StateWatcher* m_watcher;
    QWidget* m_tabbed;
    TlLabel* m_name;
    DeskMenuChip* m_export;
    TlIconButton* m_open;
    TlIconButton* m_close;
    TlTabBar* m_tabBar;
    QWidget* m_tabArea;
    QPointer<QWidget> m_tabView;
    QPointer<DeskTaskPanel> m_taskPanel;
    QPointer<ProjectMemberTasksView> m_memberView;
};

}  // namespace tallowen
