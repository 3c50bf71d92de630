#pragma once
// Reporting the result of a user's action over a screen.
#include <exception>

class QWidget;

namespace tallowen {

// Shows the error's localised message as an error notice over `context`'s window (TlMessenger).
void deskShowError(QWidget* context, std::exception_ptr error);

}  // namespace tallowen
