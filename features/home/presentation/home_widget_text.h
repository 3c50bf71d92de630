#pragma once
// What the Home says about each kind of card: its title, a one-line hint (the customise sheet's add rows)
// and the tone of its icon tile.
#include <QString>

#include "core/utils/tl_tone.h"
#include "features/home/data/home_widget_id.h"

namespace tallowen {

class AppLocalizations;

QString homeWidgetTitle(const AppLocalizations& l10n, HomeWidgetId id);
QString homeWidgetHint(const AppLocalizations& l10n, HomeWidgetId id);
TlTone homeWidgetTone(HomeWidgetId id);

}  // namespace tallowen
