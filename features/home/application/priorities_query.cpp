/*
 * Holds the card's two choices as one query value and turns a tab into its request text. A setter
 * copies the half it leaves alone from state(), stores the new pair and returns what is then
 * stored.
 */
#include "features/home/application/priorities_query.h"

namespace tallowen {

QString homeTabWire(HomeTab tab) {
    switch (tab) {
        case HomeTab::all: return QStringLiteral("All");
        case HomeTab::today: return QStringLiteral("Today");
        case HomeTab::upcoming: return QStringLiteral("Upcoming");
        case HomeTab::overdue: return QStringLiteral("Overdue");
        case HomeTab::noDueDate: return QStringLiteral("NoDueDate");
        case HomeTab::pinned: return QStringLiteral("Pinned");
    }
    // Reached only by a value outside the enum, which then reads as "All".
    return QStringLiteral("All");
}

PrioritiesQuery PrioritiesQueryController::setAssignedByMe(bool assignedByMe) {
    setState(PrioritiesQuery{assignedByMe, state().tab});
    return state();
}

PrioritiesQuery PrioritiesQueryController::setTab(HomeTab tab) {
    setState(PrioritiesQuery{state().assignedByMe, tab});
    return state();
}

const NotifierProvider<PrioritiesQueryController> prioritiesQueryProvider(
    ProviderOptions{.name = "prioritiesQueryProvider"});

}  // namespace tallowen
