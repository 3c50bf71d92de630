/*
 * Turns the flags, lists and handlers of one TaskActions value into menu lines and bar buttons,
 * and those lines into a popover. The host fills the value, setTaskRowHandlers adds the duplicate
 * and conversion handlers, and menu or bar then bind each handler to the ids or the row it applies
 * to. Because those arguments are copied into the entries, a menu keeps acting on the tasks it was
 * built for, even when the selection changes while it is open. Handlers must be set before menu,
 * bar or pickers is called, since an entry built without one stays disabled.
 */
#include "desktop/pages/project/task_list/task_actions.h"

#include <QKeySequence>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_texts.h"
#include "core/state/state.h"
#include "core/utils/async.h"
#include "desktop/pages/project/task_list/task_convert.h"
#include "desktop/pages/project/task_list/task_duplicate_dialog.h"
#include "desktop/pages/project/task_list/task_table_columns.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The icons of the task menus (Material Icons code points).
namespace icon {
constexpr TlIcon openInNew{0xe89e};
constexpr TlIcon link{0xe157};
constexpr TlIcon rename{0xe9a2};
constexpr TlIcon subtaskArrow{0xe5da};
constexpr TlIcon copy{0xe14d};
constexpr TlIcon lowPriority{0xe16d};
constexpr TlIcon moveFile{0xe675};
constexpr TlIcon northWest{0xf1e2};
constexpr TlIcon bookmarkAdd{0xe598};
constexpr TlIcon archive{0xe149};
constexpr TlIcon unarchive{0xe169};
constexpr TlIcon circle{0xef4a};
constexpr TlIcon layers{0xe53b};
constexpr TlIcon personAdd{0xe7fe};
constexpr TlIcon groupAdd{0xe7f0};
constexpr TlIcon label{0xe892};
constexpr TlIcon play{0xe037};
}  // namespace icon

// The kind stays at its default, action, so an empty run makes enabled() false and the line is
// shown disabled.
TaskMenuEntry actionEntry(const TlIcon& glyph, const QString& text, std::function<void()> run) {
    return TaskMenuEntry{.icon = glyph, .label = text, .action = std::move(run)};
}

// A submenu counts as enabled whatever its entries are, so one without entries can still be shown;
// callers that want it gone must leave it out themselves, as pickers does for phases and members.
TaskMenuEntry submenuEntry(const TlIcon& glyph, const QString& text, QList<TaskMenuEntry> entries) {
    return TaskMenuEntry{.kind = TaskMenuEntry::Kind::submenu, .icon = glyph, .label = text, .entries = std::move(entries)};
}

// Binds a handler to its arguments; no handler gives no action (a disabled entry).
template <class Handler, class... Args>
std::function<void()> bind(const Handler& handler, const Args&... args) {
    if (!handler) return {};
    // Handler and arguments are captured by value, because the entry is used after the TaskActions
    // value and the caller's ids may be gone.
    return [handler, args...] { handler(args...); };
}

}  // namespace

// Shared by the context menu and the bar's Edit button. Status, priority and labels always get a
// submenu, while phases and members get one only when the project has some.
QList<TaskMenuEntry> TaskActions::pickers(const AppLocalizations& l10n, const QStringList& ids,
                                          const std::optional<QString>& currentStatus) const {
    QList<TaskMenuEntry> entries;

    QList<TaskMenuEntry> statusEntries;
    // The names are matched to the statuses by position, hence the index loop: the list must hold
    // one name per status in the same order.
    const QStringList statusNames = distinctStatusNames(statuses);
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const StatusOption& status = statuses.at(i);
        TaskMenuEntry entry = actionEntry({}, statusNames.at(i), bind(onStatus, ids, status));
        entry.swatch = colorFromHex(status->colorCode.value_or(QString()));
        // Compared by id, since names need not be unique. Without a currentStatus nothing is
        // ticked, which is the case for several tasks and for the bar.
        entry.current = currentStatus && *currentStatus == status->id;
        statusEntries.append(entry);
    }
    entries.append(submenuEntry(icon::circle, l10n.status(), statusEntries));

    QList<TaskMenuEntry> priorityEntries;
    for (const PriorityOption& priority : priorities) {
        TaskMenuEntry entry = actionEntry({}, priorityLabel(l10n, priority->name), bind(onPriority, ids, priority));
        // The text comes from the priority's name but the colour from its value, as a palette role
        // instead of a fixed colour.
        entry.swatchRole = taskPriorityRole(priority->value);
        priorityEntries.append(entry);
    }
    entries.append(submenuEntry(TlIcons::flag, l10n.priority(), priorityEntries));

    if (!phases.isEmpty()) {
        QList<TaskMenuEntry> phaseEntries;
        for (const PhaseOption& phase : phases) {
            TaskMenuEntry entry = actionEntry({}, phase->name, bind(onPhase, ids, phase));
            entry.swatch = colorFromHex(phase->colorCode.value_or(QString()));
            phaseEntries.append(entry);
        }
        entries.append(submenuEntry(icon::layers, l10n.phase(), phaseEntries));
    }

    entries.append(actionEntry(icon::personAdd, l10n.deskAssignToMe(), bind(onAssignToMe, ids)));

    if (!members.isEmpty()) {
        QList<TaskMenuEntry> memberEntries;
        for (const TaskMember& member : members) memberEntries.append(actionEntry({}, member->name, bind(onAssign, ids, member)));
        entries.append(submenuEntry(icon::groupAdd, l10n.deskAssignTo(), memberEntries));
    }

    QList<TaskMenuEntry> labelEntries;
    // The empty handler makes this a disabled line, so a project without labels gets an
    // explanation in place of an empty submenu.
    if (labels.isEmpty()) labelEntries.append(actionEntry({}, l10n.deskNoLabels(), {}));
    for (const TaskLabel& taskLabel : labels) {
        TaskMenuEntry entry = actionEntry({}, taskLabel->name, bind(onLabel, ids, taskLabel));
        entry.swatch = colorFromHex(taskLabel->colorCode.value_or(QString()));
        labelEntries.append(entry);
    }
    entries.append(submenuEntry(icon::label, l10n.deskDupLabels(), labelEntries));

    entries.append(actionEntry(icon::play, l10n.fieldStartDate(), bind(onStartDate, ids)));
    entries.append(actionEntry(TlIcons::calendarToday, l10n.fieldDueDate(), bind(onDueDate, ids)));
    return entries;
}

QList<TaskMenuEntry> TaskActions::menu(const AppLocalizations& l10n, const QStringList& ids, const TaskMenuCalls& calls,
                                       const std::optional<TaskItem>& row) const {
    QList<TaskMenuEntry> entries;
    // The entries in this block act on one row through calls or row. With two or more ids the menu
    // starts directly at the field entries.
    if (ids.size() == 1) {
        TaskMenuEntry open = actionEntry(icon::openInNew, l10n.deskProjectsOpen(), calls.open);
        // The key's name as the desktop writes it, in the interface language of Qt's own texts.
        open.keyHint = QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText);
        entries.append(open);
        entries.append(actionEntry(icon::link, l10n.deskCopyTaskLink(), calls.copyLink));
        // True only when there is a row, so the entries guarded by hasParent below dereference row
        // without testing it again.
        const bool hasParent = row && (*row)->parentTaskId.has_value();
        // A read-only row loses Rename even for a person who may edit; without a row the flag
        // alone decides.
        if (mayEdit && !(row && (*row)->isReadOnly)) entries.append(actionEntry(icon::rename, l10n.rename(), calls.rename));
        if (mayAdd && row && row->canHaveSubtasks())
            entries.append(actionEntry(icon::subtaskArrow, l10n.addSubtask(), calls.addSubtask));
        if (mayReorder) {
            TaskMenuEntry up = actionEntry(TlIcons::arrowUpward, l10n.moveUp(), calls.moveUp);
            up.keyHint = QStringLiteral("Alt+↑");
            TaskMenuEntry down = actionEntry(TlIcons::arrowDownward, l10n.moveDown(), calls.moveDown);
            down.keyHint = QStringLiteral("Alt+↓");
            entries.append(up);
            entries.append(down);
        }
        // Without a row there is nothing to duplicate, and the null handler leaves the entry
        // visible but disabled.
        if (mayAdd) entries.append(actionEntry(icon::copy, l10n.docsDuplicate(), row ? bind(onDuplicate, *row) : nullptr));
        // Offered only for a top-level task without sub-tasks of its own. A task with
        // subTasksCount 2, or one that already has a parent, does not get this entry.
        if (mayAdd && row && !hasParent && (*row)->subTasksCount == 0)
            entries.append(actionEntry(icon::lowPriority, l10n.cvtConvertToSubTask(), bind(onConvertToSubtask, *row)));
        if (mayAdd && hasParent) {
            entries.append(actionEntry(icon::moveFile, l10n.cvtMoveSubtask(), bind(onMoveSubtask, *row)));
            entries.append(actionEntry(icon::northWest, l10n.cvtConvertToTask(), bind(onConvertToTask, *row)));
        }
        entries.append(TaskMenuEntry::divider());
    }
    // The current status is passed only for a single task. Three selected tasks may differ in
    // status, so they get nullopt and no tick.
    if (mayEdit) entries += pickers(l10n, ids, ids.size() == 1 && row ? (*row)->statusId : std::nullopt);
    if (mayEdit || mayDelete) entries.append(TaskMenuEntry::divider());
    // The handler is tested here because it is optional: binding an empty one would show a
    // disabled entry where the host wants none.
    if (mayAdd && onSaveTemplate)
        entries.append(actionEntry(icon::bookmarkAdd, l10n.ttdCreateTaskTemplate(), bind(onSaveTemplate, ids)));
    if (mayEdit) {
        // Both directions call the same onArchive; the archived flag changes only the icon and the
        // text, so the host must decide the direction itself.
        entries.append(archived ? actionEntry(icon::unarchive, l10n.deskUnarchive(), bind(onArchive, ids))
                                : actionEntry(icon::archive, l10n.deskArchive(), bind(onArchive, ids)));
    }
    if (mayDelete) {
        TaskMenuEntry remove = actionEntry(TlIcons::deleteIcon, l10n.delete_(), bind(onDelete, ids));
        remove.destructive = true;
        entries.append(remove);
    }
    return entries;
}

QList<TaskBarEntry> TaskActions::bar(const AppLocalizations& l10n, const QStringList& ids) const {
    QList<TaskBarEntry> buttons;
    // The action is left empty and the pickers go into the menu field, which makes this button
    // open a menu instead of running something.
    if (mayEdit) buttons.append(TaskBarEntry{TlIcons::edit, l10n.edit(), {}, pickers(l10n, ids)});
    if (mayEdit) buttons.append(TaskBarEntry{icon::personAdd, l10n.deskAssignToMe(), bind(onAssignToMe, ids), {}});
    if (mayAdd && onSaveTemplate)
        buttons.append(TaskBarEntry{icon::bookmarkAdd, l10n.ttdCreateTaskTemplate(), bind(onSaveTemplate, ids), {}});
    if (mayEdit) {
        buttons.append(archived ? TaskBarEntry{icon::unarchive, l10n.deskUnarchive(), bind(onArchive, ids), {}}
                                : TaskBarEntry{icon::archive, l10n.deskArchive(), bind(onArchive, ids), {}});
    }
    if (mayDelete) buttons.append(TaskBarEntry{TlIcons::deleteIcon, l10n.delete_(), bind(onDelete, ids), {}});
    return buttons;
}

// Calls itself for submenus, so entries may be nested to any depth. The new popover content has no
// parent here; openTaskActionsMenu hands it to the popover.
TlPopoverMenu* buildTaskMenu(const QList<TaskMenuEntry>& entries) {
    auto* menu = new TlPopoverMenu(220);
    for (const TaskMenuEntry& entry : entries) {
        switch (entry.kind) {
            case TaskMenuEntry::Kind::divider:
                menu->addDivider();
                break;
            case TaskMenuEntry::Kind::submenu: {
                // The children are copied into the factory, because entry refers to the caller's
                // list, which may no longer exist when the submenu is built.
                TlPopoverItem* item = menu->addSubmenu(entry.icon, entry.label, [children = entry.entries]() -> QWidget* {
                    return buildTaskMenu(children);
                });
                // A palette role wins over a fixed colour when an entry has both.
                if (entry.swatchRole) item->setSwatch(entry.swatchRole);
                else if (entry.swatch) item->setSwatch(*entry.swatch);
                break;
            }
            case TaskMenuEntry::Kind::action: {
                TlPopoverItem* item = menu->addItem(entry.icon, entry.label, entry.action,
                                                    entry.destructive ? &TlColors::redText : nullptr);
                if (entry.swatchRole) item->setSwatch(entry.swatchRole);
                else if (entry.swatch) item->setSwatch(*entry.swatch);
                if (entry.current) item->setCurrent(true);
                if (!entry.keyHint.isEmpty()) item->setKeyHint(entry.keyHint);
                item->setAccessibleName(entry.label);
                break;
            }
        }
    }
    return menu;
}

// Gives null, and opens nothing, for an empty list or a missing anchor, so callers must not rely
// on getting a popover.
TlPopover* openTaskActionsMenu(const QList<TaskMenuEntry>& entries, QWidget* anchor, std::optional<QPoint> globalPos) {
    if (entries.isEmpty() || !anchor) return nullptr;
    // Without a point the menu sits 6 pixels below the anchor. With one, the anchor's height is
    // taken off again: for an anchor 400 high and a click at (120, 50) inside it, the offset is
    // (120, -351), which leads from the bottom edge back up to the click.
    QPoint offset(0, 6);
    // The popover's top-left goes to the anchor's bottom-left moved by the offset.
    if (globalPos) offset = anchor->mapFromGlobal(*globalPos) - QPoint(0, anchor->height() + 1);
    return TlPopover::open(anchor, buildTaskMenu(entries), offset);
}

namespace {

// Duplicates a task, then says so: the notice follows the write, whatever became of the row's menu.
QCoro::Task<> duplicateAndSay(QCoro::Task<> duplicate, TlMessenger messenger, QString done) {
    // A failed write throws here and skips the notice, so the exception reaches whoever runs the
    // task, and success is never reported for it.
    co_await std::move(duplicate);
    messenger.show(done);
}

}  // namespace

// The handlers keep host as a plain pointer and container as a reference, so both must outlive the
// actions value and the entries built from it.
void setTaskRowHandlers(TaskActions& actions, QWidget* host, Container& container, const QString& projectId,
                        std::function<void(QCoro::Task<>)> write) {
    // Drops the project's list and the sub-task rows of every parent, because a conversion can
    // change the rows under an old parent as well as a new one.
    const auto refresh = [&container, projectId] {
        container.invalidate(*taskListProvider(projectId));
        container.invalidateFamily(&subtaskRowsProvider);
    };
    actions.onDuplicate = [host, &container, projectId, write](const TaskItem& row) {
        runFor(host, showDuplicateTaskDialog(host, row->name),
               [host, &container, projectId, write, id = row->id](const std::optional<DuplicateOptions>& options) {
                   // No options means the dialog was dismissed, and nothing is written.
                   if (!options) return;
                   write(duplicateAndSay(container.notifier(taskListProvider(projectId)).duplicate(id, *options),
                                         TlMessenger::of(host), tlCatalogue(host).deskTaskDuplicated()));
               });
    };
    actions.onConvertToSubtask = [host, &container, projectId, refresh](const TaskItem& row) {
        // Launched directly and not through write: the conversion shows its own failure notice,
        // and it calls refresh only after the change succeeded.
        launch("tasks", convertToSubtask(host, container, projectId, row, refresh));
    };
    actions.onConvertToTask = [host, &container, projectId, refresh](const TaskItem& row) {
        launch("tasks", convertToTask(host, container, projectId, row, refresh));
    };
    actions.onMoveSubtask = [host, &container, projectId, refresh](const TaskItem& row) {
        launch("tasks", moveSubtask(host, container, projectId, row, refresh));
    };
}

}  // namespace tallowen
