#pragma once
// The sub-tasks of one task: their progress, a tick per sub-task for those who may edit the task, a field
// that adds one by name, and a click on a row to open it. The list lives in the task's sub-tasks
// controller; the card holds only the adding flag and the field's text. Without sub-tasks and without the
// right to edit, it shows nothing at all.
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"
#include "features/tasks/data/task_options.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlCheck;
class TlLabel;
class TlProgressBar;
class TlSpinner;

// Done and all of a sub-task list: a sub-task counts as done only when its status is a known done status.
struct SubtaskProgress {
    int done = 0;
    int total = 0;
    bool operator==(const SubtaskProgress&) const = default;
};
SubtaskProgress subtaskProgress(const QList<Subtask>& subtasks, const QList<StatusOption>& statuses);

class SubtasksCard : public QWidget {
    Q_OBJECT
public:
    SubtasksCard(Container& container, TaskKey task, bool canEdit, std::function<void(const QString&)> onOpen,
                 QWidget* parent = nullptr);

    // What the card shows now (for tests).
    TlLabel* progressLabel() const { return m_progressText; }
    TlProgressBar* progressBar() const { return m_bar; }
    QList<TlCheck*> checks() const;
    QList<QWidget*> rows() const { return m_rows->widgets(); }
    QLineEdit* addField() const { return m_field; }
    TlButton* retryButton() const { return m_retry; }
    bool isAdding() const { return m_adding; }

    // Adds a sub-task by the field's name (see the field's Return).
    void add();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    static QCoro::Task<> finishAdd(QCoro::Task<> adding, QPointer<SubtasksCard> card);
    void endAdding(bool added);

    Container& m_container;
    TaskKey m_task;
    bool m_canEdit;
    std::function<void(const QString&)> m_onOpen;
    StateWatcher* m_watcher;
    QVBoxLayout* m_rowsBox;
    TlLabel* m_progressText;
    TlProgressBar* m_bar;
    QWidget* m_divider;
    QLineEdit* m_field = nullptr;
    TlSpinner* m_spinner = nullptr;
    TlButton* m_retry = nullptr;
    TlKeyedList<Subtask, QWidget>* m_rows;
    QList<StatusOption> m_statuses;  // while a pass hands the rows their sub-tasks
    bool m_adding = false;
};

}  // namespace tallowen
