/*
 * Clears only the minimised bit, so a maximised window returns maximised; a null window is
 * ignored.
 */
#include "host/activation.h"

#include <QWidget>

namespace tallowen {

void bringToFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tallowen
