#pragma once
#include <QString>
#include <QUrl>

namespace tallowen {

// True for the addresses the client may hand to the system (browser, mail program): http and https
// with a host, and mailto with an address. Anything else from the service or from documents
// (javascript:, file:, custom schemes, relative paths) stays inside the client.
bool isSafeExternalUrl(const QUrl& url);
bool isSafeExternalUrl(const QString& text);

}  // namespace tallowen
