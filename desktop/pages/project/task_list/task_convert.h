#pragma once
// Where a task sits in its project's task tree: a top-level task becomes a sub-task of a parent the person
// picks, a sub-task moves under another parent, or a sub-task becomes a top-level task. The service makes
// the change and decides which tasks may be parents; `onDone` (the caller's refresh) runs after a success.
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/utils/debouncer.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

class QVBoxLayout;
class QStackedLayout;

namespace tallowen {

class Container;
class TasksApi;
class TlSearchField;

QCoro::Task<> convertToSubtask(QWidget* context, Container& container, QString projectId, TaskItem task,
                               std::function<void()> onDone);
QCoro::Task<> moveSubtask(QWidget* context, Container& container, QString projectId, TaskItem task,
                          std::function<void()> onDone);
QCoro::Task<> convertToTask(QWidget* context, Container& container, QString projectId, TaskItem task,
                            std::function<void()> onDone);

// The search dialog that picks a parent task: the first search (for nothing) at once, then one 250 ms after
// the last change of the field; only the answer of the latest search reaches the list.
class TaskParentPicker : public QWidget {
    Q_OBJECT
public:
    TaskParentPicker(std::shared_ptr<TasksApi> api, Clock& clock, QString projectId, QString taskId,
                     const QString& title, const QString& description, QWidget* parent = nullptr);

    TlSearchField* searchField() const { return m_field; }
    // What the list shows; none until the first search has answered.
    const std::optional<QList<TaskRef>>& results() const { return m_results; }
    QList<QWidget*> resultRows() const { return m_rows; }
    int searchCount() const { return m_counter; }

private:
    void search(const QString& text);
    void showResults(const QList<TaskRef>& results);

    std::shared_ptr<TasksApi> m_api;
    QString m_projectId;
    QString m_taskId;
    TlSearchField* m_field;
    QStackedLayout* m_stack;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QList<QWidget*> m_rows;
    std::optional<QList<TaskRef>> m_results;
    Debouncer m_debounce;
    int m_counter = 0;
};

}  // namespace tallowen
