#pragma once
// The task template dialog: a name, the tasks the template holds as a tree (each top-level task can be
// dropped), and whether sub-tasks keep their place under their parent or become tasks of their own.
// Create mode starts from tasks chosen in a project; edit mode loads a task template by its id.
// Closes with true after a successful save.
//
//   runFor(this, showTaskTemplateDialog(this, container, std::nullopt, tasks), [](bool saved) { ... });
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "features/projects/data/task_template.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class TaskDialogFrame;
class TaskItem;
class TlButton;
class TlKeyedChildren;
class TlLabel;
class TlTextField;

// The tasks a template shows and saves: the trees themselves, or, without the hierarchy, every task at
// every level as a top-level task, depth first.
QList<TemplateTask> taskTemplateShown(const QList<TemplateTask>& tasks, bool includeSubtasks);
// The number of tasks at all levels.
int taskTemplateCount(const QList<TemplateTask>& tasks, bool includeSubtasks);
// Tasks chosen in a project as a template's trees: a chosen task whose parent is chosen too goes under it,
// every other one is a top-level task; the order is the order chosen. Estimates become whole minutes.
QList<TemplateTask> templateTasksFrom(const QList<TaskItem>& chosen);

class DeskTaskTemplateDialog : public QWidget {
    Q_OBJECT
public:
    // `templateId` set: edit that template (its tasks are loaded; `tasks` is ignored).
    DeskTaskTemplateDialog(Container& container, std::optional<QString> templateId, QList<TemplateTask> tasks,
                           std::function<void()> onSaved = {}, QWidget* parent = nullptr);
    ~DeskTaskTemplateDialog() override;

    bool isEdit() const { return m_templateId.has_value(); }
    const QList<TemplateTask>& tasks() const { return m_tasks; }
    QList<TemplateTask> shown() const { return taskTemplateShown(m_tasks, m_includeSubtasks); }
    int count() const { return taskTemplateCount(m_tasks, m_includeSubtasks); }
    bool includeSubtasks() const { return m_includeSubtasks; }
    void setIncludeSubtasks(bool include);
    // Drops entry `index` of the shown list; without the hierarchy the flat list becomes the working list.
    void removeAt(int index);
    void save();
    void load();

    TlTextField* nameField() const { return m_name; }
    // The hierarchy check box, or null when no task has sub-tasks.
    QWidget* hierarchyBox() const { return m_hierarchy; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }
    TlLabel* heading() const { return m_heading; }
    QList<TlButton*> removeButtons() const;

private:
    void rebuild();
    void updateButtons();

    Container& m_container;
    std::optional<QString> m_templateId;
    std::function<void()> m_onSaved;
    QList<TemplateTask> m_tasks;
    bool m_includeSubtasks = true;
    bool m_loading = false;
    bool m_saving = false;
    bool m_submitted = false;
    std::exception_ptr m_loadError;
    TaskDialogFrame* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    TlTextField* m_name = nullptr;
    QWidget* m_hierarchy = nullptr;
    TlLabel* m_heading = nullptr;
    QWidget* m_list = nullptr;
    TlKeyedChildren* m_parts = nullptr;    // the hierarchy box, the heading, the list (or its state)
    TlKeyedChildren* m_entries = nullptr;  // the list's entries, by place
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

// Opens the dialog; true when it saved.
QCoro::Task<bool> showTaskTemplateDialog(QWidget* context, Container& container, std::optional<QString> templateId,
                                         QList<TemplateTask> tasks, std::function<void()> onSaved = {});

}  // namespace tallowen
