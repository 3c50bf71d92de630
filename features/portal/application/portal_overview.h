#pragma once
// The observable values of the portal Overview: the user's stored layout, and the data of a set of
// widgets keyed by `overviewKey` of that set. Each is fetched when first watched and dropped when nothing
// watches it; the page invalidates the layout after a save or reset and the whole data family on a refresh.
#include <QString>

#include "core/state/state.h"
#include "features/portal/data/portal_overview_api.h"

namespace tallowen {

extern const FutureProvider<OverviewLayout> portalOverviewLayoutProvider;
TALLOWEN_EXTERN_FUTURE(portalOverviewLayoutProvider);
// By overview key: the data of the widgets the key names, asked for in the key's order.
extern const FutureProviderFamily<OverviewData, QString> portalOverviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(portalOverviewProvider);

}  // namespace tallowen
