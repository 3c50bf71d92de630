#pragma once

class QWidget;

namespace tallowen {

// Brings the application to the front with `window` (when there is one) as the active window: restores it
// when minimised, shows it, raises it and asks the window system to activate it.
void bringToFront(QWidget* window);

}  // namespace tallowen
