#pragma once
// The way on of every dead end (the kit's TlWayOn): a page that is not there, a record that is gone, a place
// the person may not open, an invitation that no longer holds. A signed-in person goes to their first area
// ("Go to Home"; a guest, who has no Home, "Go to Projects"), a signed-out one to sign-in.
#include <optional>

#include "core/widgets/tl_state_views.h"

class QWidget;

namespace tallowen {

class AppLocalizations;
class Container;

std::optional<TlWayOn::Way> deskWayOn(Container& container, const AppLocalizations& l10n);
// Mounts it on the root of a window tree.
void deskMountWayOn(QWidget* root, Container& container);

}  // namespace tallowen
