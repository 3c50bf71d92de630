#pragma once
// Which actions a person may apply to tasks, and in which order they are offered: the task context menu (one
// task or several), the selection bar's buttons, and the field entries both embed. A plain value that its
// host (the task list, the board) builds afresh on every build from the project's lists, the person's flags
// and the host's handlers; it performs nothing itself: every entry calls a handler of the host with the ids
// (or the row) it applies to.
//
//   TaskActions actions{.statuses = statuses, ..., .mayEdit = permissions->canEditTasks, ...,
//                       .onStatus = [this](const QStringList& ids, const StatusOption& s) { ... }};
//   openTaskActionsMenu(actions.menu(l10n, ids, calls, row), table, globalPos);
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

class QWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class TlPopover;
class TlPopoverMenu;

// One line of a task menu: an action, a submenu of further entries, or a divider. An action without a
// handler is shown disabled.
struct TaskMenuEntry {
    enum class Kind { action, submenu, divider };
    Kind kind = Kind::action;
    TlIcon icon;                  // none when the entry shows a swatch or only its text
    QString label;
    QString keyHint;              // shown at the end of the line ("Enter", "Alt+↑")
    std::optional<QColor> swatch;  // a 9 by 9 square in front of the label
    TlColorRole swatchRole = nullptr;  // the square in a palette colour, read when painted (in place of swatch)
    bool current = false;          // the current choice of its submenu (a tick at the end)
    bool destructive = false;     // icon and text in the theme's red text colour
    std::function<void()> action;
    QList<TaskMenuEntry> entries;  // a submenu's

    static TaskMenuEntry divider() { return TaskMenuEntry{.kind = Kind::divider}; }
    bool enabled() const { return kind == Kind::submenu || bool(action); }
};

// A button of the selection bar. One with `menu` entries opens them under itself (or closes them when they
// are open) instead of running an action.
struct TaskBarEntry {
    TlIcon icon;
    QString label;
    std::function<void()> action;
    QList<TaskMenuEntry> menu;
};

// The handlers of one menu, for the single-task entries; each receives nothing (the menu is for one row).
struct TaskMenuCalls {
    std::function<void()> open;
    std::function<void()> copyLink;
    std::function<void()> rename;
    std::function<void()> addSubtask;
    std::function<void()> moveUp;
    std::function<void()> moveDown;
};

struct TaskActions {
    using IdsHandler = std::function<void(const QStringList&)>;
    using RowHandler = std::function<void(const TaskItem&)>;

    QList<StatusOption> statuses;  // empty while not loaded
    QList<PriorityOption> priorities;
    QList<PhaseOption> phases;
    bool mayEdit = false;
    bool mayDelete = false;
    bool mayAdd = false;      // may create tasks, and archived tasks are not shown
    bool mayReorder = false;  // may edit, the sort is manual, and archived tasks are not shown
    bool archived = false;    // the host shows archived tasks
    std::function<void(const QStringList&, const StatusOption&)> onStatus;
    std::function<void(const QStringList&, const PriorityOption&)> onPriority;
    std::function<void(const QStringList&, const PhaseOption&)> onPhase;
    IdsHandler onAssignToMe;
    IdsHandler onArchive;  // archives, or brings back while archived tasks are shown
    IdsHandler onDelete;
    QList<TaskMember> members;
    QList<TaskLabel> labels;
    std::function<void(const QStringList&, const TaskMember&)> onAssign;
    std::function<void(const QStringList&, const TaskLabel&)> onLabel;
    IdsHandler onDueDate;
    IdsHandler onStartDate;
    RowHandler onDuplicate;
    IdsHandler onSaveTemplate;  // optional: the task list gives one, the board none
    RowHandler onConvertToSubtask;
    RowHandler onConvertToTask;
    RowHandler onMoveSubtask;

    // The context menu for `ids`; `calls` and `row` (the row the menu was opened on) serve the single-task
    // entries, which show only when `ids` holds exactly one id.
    QList<TaskMenuEntry> menu(const AppLocalizations& l10n, const QStringList& ids, const TaskMenuCalls& calls,
                              const std::optional<TaskItem>& row) const;
    // The selection bar's buttons for `ids`.
    QList<TaskBarEntry> bar(const AppLocalizations& l10n, const QStringList& ids) const;
    // The field entries: status, priority, phase, assignment, labels and dates; `currentStatus` (the one
    // task's status) is marked as the current choice.
    QList<TaskMenuEntry> pickers(const AppLocalizations& l10n, const QStringList& ids,
                                 const std::optional<QString>& currentStatus = std::nullopt) const;
};

// The row handlers every host of the task menu shares: duplicate (through its dialog, then `write` with the
// list's duplicate) and the three conversions, which refresh the list and the sub-task rows afterwards.
// `write` starts a write of the host (its notice on failure).
void setTaskRowHandlers(TaskActions& actions, QWidget* host, Container& container, const QString& projectId,
                        std::function<void(QCoro::Task<>)> write);

// The popover content that shows `entries` (submenus open beside their entry).
TlPopoverMenu* buildTaskMenu(const QList<TaskMenuEntry>& entries);
// Opens `entries` under `anchor`, or with its top-left at `globalPos` when given.
TlPopover* openTaskActionsMenu(const QList<TaskMenuEntry>& entries, QWidget* anchor,
                               std::optional<QPoint> globalPos = std::nullopt);

}  // namespace tallowen
