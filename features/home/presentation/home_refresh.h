#pragma once
// The reload that the Home page's refresh (F5, Ctrl+R) runs over the values of its cards.

namespace tallowen {

class Container;

// Invalidates every value the Home cards show: what the realtime refresh (refreshHomeTasks) reloads, and
// the values only a person's refresh reloads (to-dos, the continue card's tabs, focus time, mentions, team).
void refreshHomeWidgets(Container& container);

}  // namespace tallowen
