#pragma once
#include <QUrl>
#include <functional>

class QWidget;

namespace tallowen {

// Hands `url` to the system's web browser through `open` (the browser opener of the window's scope); when there
// is none or it refuses the address, an error notice says so and names the address.
void tlOpenInBrowser(const QWidget* place, const std::function<bool(const QUrl&)>& open, const QUrl& url);

}  // namespace tallowen
