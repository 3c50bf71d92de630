#pragma once
// Addresses the service hands over for the browser (a download, an installation page, a consent page).
#include <QString>
#include <QUrl>

namespace tallowen {

// The address when it is http or https with a host; anything else (file:, javascript:, a custom scheme,
// a text that is no address) throws RequestException with the code "INVALID_LINK" ("This link is not
// valid."), so that nothing but a web page is ever handed to the system.
QUrl requireWebAddress(const QString& text);

}  // namespace tallowen
