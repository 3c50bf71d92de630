/*
 * Builds a task panel inside a side panel on a page and wires its steps, sub-tasks, closing and
 * navigation to the caller's callbacks.
 */
#include "desktop/utils/desk_task_side.h"

#include <QApplication>
#include <QPointer>

#include "core/state/state.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_sheet.h"
#include "desktop/navigation/desk_router.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"

namespace tallowen {

DeskTaskSide showDeskTaskSide(QWidget* page, Container& container, DeskTaskSideOptions options) {
    // Becomes null when the page is destroyed, which is what the two wrappers below test before
    // they call back.
    const QPointer<QWidget> alive = page;
    auto open = [alive, open = std::move(options.open)](const TaskKey& key) {
        if (alive && open) open(key);
    };
    auto close = [alive, close = std::move(options.close)] {
        if (alive && close) close();
    };
    // Copied out because the sub-task callback gets only a task id and has to make a full key from
    // it, long after `options` is gone.
    const QString projectId = options.task.projectId;
    auto* panel = new DeskTaskPanel(
        container, options.task.projectId, options.task.taskId, options.steps, open, options.commentId, close,
        [open, projectId](const QString& taskId) { open(TaskKey{projectId, taskId}); });
    std::function<void(const QString&)> navigate = std::move(options.navigate);
    // Holds the container by reference, so the container must outlive the panel.
    if (!navigate) navigate = [&container](const QString& location) { container.read(deskRouterProvider)->go(location); };
    QObject::connect(panel, &DeskTaskPanel::navigateRequested, page, navigate);
    auto* side = new DeskSidePanel(panel, 600, page);
    // The task panel's header carries its own close button in the same corner.
    side->closeButton()->hide();
    QObject::connect(side, &DeskSidePanel::closeRequested, page, close);
    side->show();
    // Focus already inside the panel is left where it is, so the field holding it does not lose
    // it.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !side->isAncestorOf(focus)) side->takeFocus(panel);
    return {side, panel};
}

}  // namespace tallowen
