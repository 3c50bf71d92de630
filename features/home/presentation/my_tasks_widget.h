#pragma once
// The compact Home's my-tasks card: the tasks due soon, or every assigned task in four due-date groups.
// Each task is a HomeTaskRow that completes the task with its check (flying into the progress target),
// changes its status through the status sheet and opens the task when clicked.
//
//   auto* card = new MyTasksWidget(container, openTask);
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/home/application/home_groups.h"
#include "features/home/data/home_task.h"
#include "features/tasks/data/task_options.h"

class QAbstractButton;
class QVBoxLayout;

namespace tallowen {

class Container;
class HomeGroupHeader;
class StateWatcher;
class TlCheck;
class TlLabel;
class TlMessenger;
class TlPill;
class TlSegmented;
class TlStateSwitcher;

// Opens a task (the task route); empty where the page has no way to open tasks.
using HomeOpenTask = std::function<void(const QString& taskId, const QString& projectId)>;

// The notice after a task was completed: "“name” completed" with "Undo" (reopens it) and, when `open` is
// given, "View". Everything it needs is captured, so it works after the calling row has gone.
void showHomeTaskCompleted(Container& container, const TlMessenger& messenger, const HomeOpenTask& open,
                           const HomeTask& task);

class HomeTaskRow : public QWidget {
    Q_OBJECT
public:
    // `startsCompleting` is true only for the copy that flies into the progress target.
    HomeTaskRow(Container& container, const HomeTask& task, bool startsCompleting, HomeOpenTask open,
                QWidget* parent = nullptr);

    const HomeTask& task() const { return m_task; }
    bool isCompleting() const { return m_completing; }
    TlCheck* check() const { return m_check; }
    TlLabel* nameLabel() const { return m_name; }
    QAbstractButton* statusButton() const { return m_statusButton; }
    TlLabel* dueLabel() const { return m_due; }
    // Completes the task, with the done status chosen in the status sheet when there is one.
    void complete(std::optional<StatusOption> doneStatus = std::nullopt);
    // Opens the status sheet (nothing when the project has no statuses).
    void changeStatus();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend struct HomeTaskRowRun;
    void setCompleting(bool completing);
    void open();

    Container& m_container;
    HomeTask m_task;
    HomeOpenTask m_open;
    bool m_completing = false;
    TlCheck* m_check;
    TlLabel* m_name;
    QAbstractButton* m_statusButton = nullptr;
    TlPill* m_pill = nullptr;
    TlLabel* m_due = nullptr;
};

enum class HomeTaskView { dueSoon, assigned };

class MyTasksWidget : public QWidget {
    Q_OBJECT
public:
    MyTasksWidget(Container& container, HomeOpenTask open, QWidget* parent = nullptr);
    ~MyTasksWidget() override;

    HomeTaskView view() const { return m_view; }
    void setView(HomeTaskView view);
    TlSegmented* switchControl() const { return m_switch; }
    TlStateSwitcher* body() const { return m_body; }
    // The rows shown now, in order.
    QList<HomeTaskRow*> rows() const;
    bool isCollapsed(HomeGroup group) const { return m_collapsed.contains(int(group)); }
    void toggleGroup(HomeGroup group);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildDueSoon(const QList<HomeTask>& tasks);
    QWidget* buildGroups(const HomeGroups& groups);

    Container& m_container;
    HomeOpenTask m_open;
    StateWatcher* m_watcher = nullptr;
    HomeTaskView m_view = HomeTaskView::dueSoon;
    QSet<int> m_collapsed;
    TlSegmented* m_switch;
    TlStateSwitcher* m_body;
    QHash<int, QWidget*> m_groupBodies;
    QHash<int, HomeGroupHeader*> m_groupHeaders;
};

}  // namespace tallowen
