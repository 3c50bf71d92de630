#pragma once
// The dialogs and sheets of other areas that the frame opens (deskOpenersProvider, desk_shell_sources.h), as
// the application has them: start-up puts them into the root scope, so the frame's parts open them without
// including the pages they come from.
#include "core/state/providers.h"

namespace tallowen {

Override deskOpenersOverride();

}  // namespace tallowen
