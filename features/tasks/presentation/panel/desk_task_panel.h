#pragma once
// The side panel that shows and edits one task: loading and error faces, the header and title block, the
// tab bar with counts, the body of the chosen tab, the comment composer's place below the information and
// comments tabs, and the drop of files onto the whole panel.
//
// Openers make a new panel for each task (and, on the project page, for each comment to reveal), so every
// task opens on its first tab; the panel keeps nothing else.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/providers.h"
#include "core/widgets/tl_button_base.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"
#include "features/tasks/presentation/panel/task_field_list.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TaskPanelHeader;
class TaskFieldList;
class TaskTitleBlock;
class TlLabel;

enum class TaskPanelTab { info, subtasks, comments, time, activity };

// Builds the body of the time tab for a task (the time area's log of the task); start-up puts it in, and
// without it the tab says the time log is still to come.
using TaskPanelTimeTab = std::function<QWidget*(Container& container, const TaskKey& task)>;
extern const Provider<TaskPanelTimeTab> taskPanelTimeTabProvider;
TALLOWEN_EXTERN_PROVIDER(taskPanelTimeTabProvider);

// Whether the panel's editors are enabled: the project lets the user edit tasks and the task is not
// read-only for the user's assignee scope.
bool taskPanelCanEdit(bool canEditTasks, bool assigneeScopeReadonly);
// Whether a tab has the comment composer below its body.
bool taskPanelHasComposer(TaskPanelTab tab);
// The tab a panel opens on: the comments when it has a comment to reveal.
TaskPanelTab taskPanelFirstTab(const std::optional<QString>& commentId);

// One tab of the panel's tab bar: its label with a count badge when the count is above 0.
class TaskPanelTabButton : public TlButtonBase {
    Q_OBJECT
public:
    TaskPanelTabButton(const QString& label, bool selected, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setCount(int count);
    int count() const { return m_count; }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
    void accessibleState(QAccessible::State& state) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    int m_count = 0;
};

class DeskTaskPanel : public QWidget {
    Q_OBJECT
public:
    DeskTaskPanel(Container& container, QString projectId, QString taskId, QList<TaskKey> visibleTasks,
                  std::function<void(const TaskKey&)> onStep, std::optional<QString> commentId,
                  std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                  QWidget* parent = nullptr);
    ~DeskTaskPanel() override;

    // The opener's list changed (it loaded or moved): the stepper follows it.
    void setVisibleTasks(const QList<TaskKey>& visibleTasks);

    TaskKey task() const { return {m_projectId, m_taskId}; }
    // The field list's dialogs that live with the opener (the estimate dialog, the custom column dialog).
    void setFieldHooks(TaskFieldHooks hooks);
    TaskPanelTab tab() const { return m_tab; }
    void setTab(TaskPanelTab tab);
    // "loading", "error" or "data".
    QString form() const;
    bool canEdit() const { return m_canEdit; }
    bool canDelete() const { return m_canDelete; }
    bool fileDropEnabled() const;

    TaskPanelHeader* header() const { return m_header; }
    TaskTitleBlock* titleBlock() const { return m_titleBlock; }
    const QList<TaskPanelTabButton*>& tabButtons() const { return m_tabButtons; }
    // The body of the current tab.
    QWidget* body() const { return m_body; }
    // The place below the body where the comment composer stands on the information and comments tabs.
    QWidget* composerSlot() const { return m_composerSlot; }
    QWidget* errorView() const { return m_error; }

signals:
    // A location of the application to go to (a document that mentions the task).
    void navigateRequested(const QString& location);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void rebuild();
    void buildFrame(const TaskDetail& detail);
    void buildBody(const TaskDetail& detail);
    QWidget* buildInfo(const TaskDetail& detail);
    QWidget* scrolling(const QList<QWidget*>& sections);
    void refreshCounts(const TaskDetail& detail);
    void step(const TaskKey& target);
    void clearState();

    Container& m_container;
    QString m_projectId;
    QString m_taskId;
    QList<TaskKey> m_visibleTasks;
    std::function<void(const TaskKey&)> m_onStep;
    std::optional<QString> m_commentId;
    std::function<void()> m_onClose;
    std::function<void(const QString&)> m_onOpenTask;

    TaskPanelTab m_tab;
    bool m_canEdit = false;
    bool m_canDelete = false;
    bool m_canEditTasks = false;
    bool m_software = false;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_state;  // the skeleton or the error view
    QPointer<QWidget> m_error;
    QPointer<QWidget> m_frame;  // header, title block, tabs, body and composer slot
    TaskPanelHeader* m_header = nullptr;
    TaskTitleBlock* m_titleBlock = nullptr;
    QList<TaskPanelTabButton*> m_tabButtons;
    QPointer<QWidget> m_body;
    QWidget* m_composerSlot = nullptr;
    QVBoxLayout* m_frameColumn = nullptr;
    QString m_headerKey;
    QString m_bodyKey;
    QPointer<TaskFieldList> m_fields;  // on the information tab
    TaskFieldHooks m_fieldHooks;
};

}  // namespace tallowen
