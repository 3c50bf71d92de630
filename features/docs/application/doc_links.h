#pragma once
// The addresses of links in rich text: what the link dialog accepts, and what may be handed to the system.
#include <QString>
#include <optional>

namespace tallowen {

// The address the link dialog stores for what was typed: trimmed, with "https://" in front when it names no
// scheme; none unless it is an http or https address with a host of at most 2000 units as typed.
std::optional<QString> normalizeDocLinkAddress(const QString& typed);

// Whether a stored link may be opened outside the client: http and https with a host, and mailto. Links
// read from documents can hold anything (javascript:, file:), and those stay inside.
bool canOpenDocLink(const QString& href);

}  // namespace tallowen
