#pragma once
// How every control of the task panel starts a write: the controller puts the old value back on a refusal,
// and the panel says what went wrong while it is still shown.
#include <QCoroTask>

class QWidget;

namespace tallowen {

// Runs `write` for `panel` (any widget inside the task panel). A failure shows the error notice through the
// window's messenger while `panel` lives; a cancellation says nothing.
void runPanelWrite(QWidget* panel, QCoro::Task<> write);

}  // namespace tallowen
