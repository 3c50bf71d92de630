#pragma once
// The reload that the Home page's refresh (F5, Ctrl+R) runs over the values of its cards.

namespace tallowen {

class Container;

// Invalidates the Home task list and the data of the Home cards; the realtime refresh
// (refreshHomeTasks) covers the values that follow task statuses.
void refreshHomeWidgets(Container& container);

}  // namespace tallowen
