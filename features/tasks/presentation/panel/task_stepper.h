#pragma once
// Previous and next through the tasks of the list that opened the task panel: an up and a down arrow and
// the open task's place ("3 / 12"). No wrap-around; the host builds a new one for each task shown.
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/tasks/data/task_key.h"

namespace tallowen {

class TlIconButton;
class TlLabel;

class TaskStepper : public QWidget {
    Q_OBJECT
public:
    using Navigate = std::function<void(const TaskKey&)>;

    // Where the open task stands in the list (its first occurrence, compared by task id); none when the
    // list holds fewer than two tasks or not this one.
    static std::optional<int> indexIn(const QList<TaskKey>& tasks, const QString& taskId);
    // A stepper for the open task, or null when there is nothing to step through (see indexIn).
    static TaskStepper* maybe(Navigate navigate, const QList<TaskKey>& tasks, const QString& taskId,
                              QWidget* parent = nullptr);

    TaskStepper(QList<TaskKey> tasks, int index, Navigate navigate, QWidget* parent = nullptr);

    int index() const { return m_index; }
    TlIconButton* previousButton() const { return m_previous; }
    TlIconButton* nextButton() const { return m_next; }
    TlLabel* countLabel() const { return m_count; }

    // Steps to the neighbour before (-1) or after (+1); nothing at either end.
    void step(int delta);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    QList<TaskKey> m_tasks;
    int m_index;
    Navigate m_navigate;
    TlIconButton* m_previous;
    TlIconButton* m_next;
    TlLabel* m_count;
};

}  // namespace tallowen
