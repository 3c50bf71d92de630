#pragma once
// The desktop Home at "/home/overview", where sign-in lands: the Home screen with one desktop card per kind,
// and the task side panel that a card opens a task in. F5 and Ctrl+R reload the cards' data.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/state/state.h"
#include "core/widgets/tl_sheet.h"
#include "features/home/data/home_widget_id.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

class DeskTaskPanel;
class HomeScreen;
struct DeskWidgetMenuActions;

struct DeskAssignedByMeActions;

// The Home page's to-do card; `openTodoPage` goes to the to-do page.
QWidget* deskTodoCard(Container& container, HomeColumn column, const DeskWidgetMenuActions& menu,
                      std::function<void()> openTodoPage);
// The Home page's assigned-by-me card; without a date picker of its own it takes the task date sheet.
QWidget* deskAssignedByMeCard(Container& container, HomeColumn column, const DeskWidgetMenuActions& menu,
                              DeskAssignedByMeActions actions);

class DeskOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskOverviewPage(Container& container, QWidget* parent = nullptr);
    ~DeskOverviewPage() override;

    // Opens a task in the side panel; `siblings` are what its previous and next buttons step through.
    void openTask(const QString& taskId, const QString& projectId, const QList<TaskKey>& siblings = {});
    void closeTask();
    // Reloads the cards' data; the page counts as refreshing until the Home task list has loaded again.
    void refresh();
    bool isRefreshing() const { return m_refreshing; }

    HomeScreen* screen() const { return m_screen; }
    std::optional<TaskKey> openedTask() const { return m_open; }
    QList<TaskKey> siblings() const { return m_siblings; }
    DeskSidePanel* sidePanel() const { return m_panel; }

private:
    void showPanel();
    void go(const QString& location);
    DeskWidgetMenuActions menuActions();

    Container& m_container;
    HomeScreen* m_screen;
    std::optional<TaskKey> m_open;
    QList<TaskKey> m_siblings;
    QPointer<DeskSidePanel> m_panel;
    Subscription m_refreshWatch;
    bool m_refreshing = false;
};

}  // namespace tallowen
