#pragma once
// What the desktop my-tasks card shows: tasks assigned to the member or by the member, and which tab.
#include <QString>

#include "core/state/state.h"

namespace tallowen {

// The card's tabs, in chip order.
enum class HomeTab { all, today, upcoming, overdue, noDueDate, pinned };

// The text of the query key "current_tab": "All", "Today", "Upcoming", "Overdue", "NoDueDate", "Pinned".
QString homeTabWire(HomeTab tab);

struct PrioritiesQuery {
    bool assignedByMe = false;
    HomeTab tab = HomeTab::all;
    bool operator==(const PrioritiesQuery&) const = default;
};

class PrioritiesQueryController : public Notifier<PrioritiesQuery> {
public:
    PrioritiesQuery build() override { return {}; }
    // Each replaces one half and keeps the other; both give the new query.
    PrioritiesQuery setAssignedByMe(bool assignedByMe);
    PrioritiesQuery setTab(HomeTab tab);
};

// Disposed when nothing watches it.
extern const NotifierProvider<PrioritiesQueryController> prioritiesQueryProvider;
TALLOWEN_EXTERN_NOTIFIER(prioritiesQueryProvider);

}  // namespace tallowen
