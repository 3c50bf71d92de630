#pragma once
// The sheets that edit one task's assignees and labels in place. The task panel's fields and the task list's
// cells open them for any task whose project and id they know:
//
//   showAssigneesSheet(this, container, TaskDetailKey{projectId, taskId});
//
// Every tap is sent at once through the task's TaskDetailController; "Done" only closes. The sheets keep no
// copy of the selection: checks, chips, the count and the heading's tags are worked out again from the
// watched task on every change, so an optimistic change shows at once and a refused one goes back by itself
// (its error is shown as a notice while the sheet is open). The label sheet can also create a project label
// by name and put it on the task.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_keyed.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/data/task_options.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class AsyncValueViewBase;
class Container;
class StateWatcher;
class TlButton;
class TlCheckBox;
class TlChip;
class TlLabel;
class TlOverlayRoute;
class TlPill;
class TlSearchField;
class TlSheet;
class TlSheetList;
class TlTag;

// The longest label name that can be created.
inline constexpr int kLabelNameLimit = 30;

// The members whose name holds the search (trimmed, either case), in the given order; e-mail addresses are
// not searched. An empty search keeps everybody.
QList<TaskMember> matchingMembers(const QList<TaskMember>& members, const QString& search);
// The labels whose name holds the search (trimmed, either case), in the given order.
QList<TaskLabel> matchingLabels(const QList<TaskLabel>& labels, const QString& search);

// Whether the label sheet offers to create a label of the typed name: only for a name that is not blank and
// that no project label has (in either case), and only once the project's labels are known (`labels` none
// while they load). A name over the limit is offered but cannot be created.
enum class LabelCreateOffer { none, create, tooLong };
LabelCreateOffer labelCreateOffer(const QString& search, const std::optional<QList<TaskLabel>>& labels);

// One choice of a multi-choice sheet: a leading mark, the title over an optional subtitle, and a check box.
// The whole row is one button that assistive technology reads as checked or not.
class TaskPickRow : public TlButtonBase {
    Q_OBJECT
public:
    TaskPickRow(QWidget* leading, const QString& title, const QString& subtitle, bool checked,
                QWidget* parent = nullptr);

    QString title() const { return text(); }
    bool isChecked() const;
    void setChecked(bool checked);

    QSize sizeHint() const override;
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    TlCheckBox* m_check;
};

// The row that creates a project label of the typed name.
class TaskCreateLabelRow : public TlButtonBase {
    Q_OBJECT
public:
    explicit TaskCreateLabelRow(QWidget* parent = nullptr);

    // The name as typed (trimmed), whether it is over the limit, and whether a creation runs.
    void setState(const QString& name, bool tooLong, bool busy);
    bool isTooLong() const { return m_tooLong; }
    bool isBusy() const { return m_busy; }
    TlLabel* textLabel() const { return m_text; }
    TlLabel* limitLabel() const { return m_limit; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return m_busy || m_tooLong; }

private:
    QWidget* m_mark;
    QWidget* m_spinner;
    TlLabel* m_text;
    TlLabel* m_limit;
    bool m_tooLong = false;
    bool m_busy = false;
};

// The frame both pickers share: a search field over the picker's own parts, the sheet's heading with a
// widget beside it, Done, and a rebuild whenever what the picker watches or the language changes.
class TaskPickerSheet : public QWidget {
public:
    TlSearchField* searchField() const { return m_search; }
    // The rows shown, in order.
    QList<TaskPickRow*> rows() const { return m_rows; }
    TlButton* doneButton() const { return m_done; }

    QSize sizeHint() const override;

protected:
    TaskPickerSheet(Container& container, TaskDetailKey task, QWidget* parent);
    // Under the search field; the picker adds its own parts.
    QVBoxLayout* column() const { return m_column; }
    // Puts the column into the sheet with `trailing` beside the heading and starts watching; `texts` names the
    // heading and the search field in the language shown.
    void finish(QWidget* trailing, std::function<void(const AppLocalizations&, TlSheet&)> texts);
    virtual void rebuild() = 0;

    Container& m_container;
    TaskDetailKey m_task;
    StateWatcher* m_watcher = nullptr;
    TlSearchField* m_search;
    TlButton* m_done;
    QString m_query;
    QStringList m_rowIds;
    QList<TaskPickRow*> m_rows;

private:
    QWidget* m_content;
    QVBoxLayout* m_column;
};

class TaskAssigneesPicker : public TaskPickerSheet {
    Q_OBJECT
public:
    TaskAssigneesPicker(Container& container, TaskDetailKey task, QWidget* parent = nullptr);

    // "n selected"; hidden while the task has no assignee.
    TlPill* countPill() const { return m_count; }
    // One chip per assigned project member, in the members' order.
    QList<TlChip*> chips() const;
    AsyncValueViewBase* membersView() const { return m_members; }

    // Assigns the member, or takes them off; a refusal is shown as an error notice.
    void toggle(const TaskMember& member);

private:
    void rebuild() override;
    QWidget* memberList(const QList<TaskMember>& members, QWidget* shown);

    TlPill* m_count;
    QWidget* m_chipStrip;
    QWidget* m_chipRow;
    AsyncValueViewBase* m_members;
    QStringList m_assigned;
    QList<TaskMember> m_shownChips;
    TlKeyedList<TaskMember, TlChip>* m_chips;
};

class TaskLabelsPicker : public TaskPickerSheet {
    Q_OBJECT
public:
    TaskLabelsPicker(Container& container, TaskDetailKey task, QWidget* parent = nullptr);

    // The task's first three labels beside the heading.
    QList<TlTag*> headingTags() const;
    // Shown while a label of the typed name can be made.
    TaskCreateLabelRow* createRow() const { return m_create; }
    AsyncValueViewBase* labelsView() const { return m_labels; }
    bool isBusy() const { return m_busy; }

    // Puts the label on the task or takes it off; a refusal is shown as an error notice.
    void toggle(const TaskLabel& label);
    // Creates a project label of the typed name and puts it on the task; nothing over the limit or while a
    // creation runs.
    void create();

private:
    void rebuild() override;
    QWidget* labelList(const QList<TaskLabel>& labels, QWidget* shown);

    QWidget* m_tags;
    TaskCreateLabelRow* m_create;
    AsyncValueViewBase* m_labels;
    bool m_busy = false;
    QList<TaskLabel> m_onTask;
    TlKeyedList<TaskLabel, TlTag>* m_tagList;
};

// Open the sheet over the context's window (a tall sheet); the route closes with nothing.
TlOverlayRoute* showAssigneesSheet(QWidget* context, Container& container, const TaskDetailKey& task);
TlOverlayRoute* showLabelsSheet(QWidget* context, Container& container, const TaskDetailKey& task);

}  // namespace tallowen
