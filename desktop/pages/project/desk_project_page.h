#pragma once
// The page of one project: header, tab bar and the body of the current tab; with a task open, the task's
// side panel over the right edge. Everything it shows comes from its location and the project's values.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_sheet.h"
#include "desktop/navigation/desk_route_page.h"
#include "desktop/utils/desk_project_tab.h"
#include "desktop/pages/project/header/project_header_actions.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/data/task_item.h"

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskRouteMatch;
class StateWatcher;
class TlKeyedChildren;
class TlScrollRow;

// The tasks the side panel steps through with previous and next: every top-level task of every group, in
// list order, on the task list, board and backlog; none on other tabs.
QList<std::pair<QString, QString>> deskPanelTasks(DeskProjectTab tab, const QString& projectId,
                                                  const QList<TaskGroup>& groups);
// A project page's inputs from its location (the task location carries no tab and no document).
DeskProjectInputs deskProjectInputs(const DeskRouteMatch& match);

class DeskProjectPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    DeskProjectPage(Container& container, DeskProjectInputs inputs, QWidget* parent = nullptr);
    ~DeskProjectPage() override;

    void setRoute(const DeskRouteMatch& match) override;

    const DeskProjectInputs& inputs() const { return m_nav.inputs; }
    DeskProjectTab currentTab() const { return m_nav.tab(); }
    bool isSoftware() const { return m_nav.isSoftware; }
    QWidget* body() const { return m_body; }
    QWidget* header() const { return m_header; }
    QList<QAbstractButton*> tabButtons() const;
    DeskSidePanel* sidePanel() const { return m_panel; }
    DeskTaskPanel* taskPanel() const { return m_taskPanel; }
    const QList<std::pair<QString, QString>>& panelTasks() const { return m_panelTasks; }
    TlButton* settingsButton() const { return m_settings; }
    DeskProjectHeaderActions* headerActions() const { return m_actions; }

    // The page's navigation: each replaces the location.
    void selectTab(DeskProjectTab tab);
    void openTask(const QString& taskId);
    void closeTask();
    void openDocument(const QString& docId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The header's actions show their names while the project's name keeps room beside them.
    void fitHeader();
    void rebuild();
    void buildHeader();
    void buildTabs();
    void buildBody();
    void orderTabStops();
    void buildPanel();
    void dropPanel();
    void go(const QString& location);

    Container& m_container;
    DeskProjectNav m_nav;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QWidget* m_frame;  // header, tabs and body; replaced by the error view when nothing loaded
    QPointer<QWidget> m_error;
    QWidget* m_header;
    QHBoxLayout* m_headerRow;
    TlKeyedChildren* m_headerParts;
    TlScrollRow* m_tabScroll;
    TlKeyedChildren* m_tabs;
    QWidget* m_tabRow;
    QPointer<QWidget> m_body;
    QPointer<DeskSidePanel> m_panel;
    QPointer<DeskTaskPanel> m_taskPanel;
    QPointer<TlButton> m_settings;
    QPointer<DeskProjectHeaderActions> m_actions;
    std::optional<DeskProjectTab> m_bodyTab;
    std::optional<std::pair<QString, QString>> m_panelKey;
    QList<DeskProjectTab> m_shownTabs;
    QList<std::pair<QString, QString>> m_panelTasks;
    QString m_headerKey;
};

}  // namespace tallowen
