#pragma once
// A link location asked for while nobody was signed in, opened once somebody is.
#include <QString>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

// Empty at start. The router holds the location (path and query) when it sends a signed-out user from a
// link location to "/login"; the signed-in shell takes it and opens it. A later link replaces an earlier
// one. Lives as long as the application.
class PendingLink : public Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }

    void set(std::optional<QString> location) { setState(std::move(location)); }
    // The held location, emptied.
    std::optional<QString> take();

    // True for the locations a link opens: those that begin with "/t/", "/c/" or "/invite/".
    static bool isLinkLocation(const QString& location);
};

extern const NotifierProvider<PendingLink> pendingLinkProvider;
TALLOWEN_EXTERN_NOTIFIER(pendingLinkProvider);

}  // namespace tallowen
