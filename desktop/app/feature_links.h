#pragma once
#include <vector>

#include "core/state/container.h"

namespace tallowen {

// Links between areas that cannot see each other's code (an area's screen shown inside another's, where the
// dependency would run the wrong way), and the route table the router matches: the desktop start-up puts
// these values into the root scope.
void addFeatureLinks(std::vector<Override>& overrides);

}  // namespace tallowen
