/*
 * Runs a write for a panel and shows its AppException there, through a QPointer so that a panel
 * destroyed meanwhile gets none.
 */
#include "features/tasks/presentation/panel/task_panel_run.h"

#include <QPointer>
#include <QWidget>

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_notice.h"

namespace tallowen {

void runPanelWrite(QWidget* panel, QCoro::Task<> write) {
    runFor(panel, std::move(write), [] {}, [panel = QPointer<QWidget>(panel)](const AppException& error) {
        if (panel) showErrorSnack(panel, error.toExceptionPtr());
    });
}

}  // namespace tallowen
