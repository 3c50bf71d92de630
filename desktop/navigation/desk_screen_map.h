#pragma once
// What the route of each place shows. A place whose screen exists has one entry in the map (its location to
// a function that builds a new screen); every other place shows ComingSoonPage. A screen for a further place
// is one more entry in desk_screen_map.cpp, without touching the navigation model or the route table:
//
//   {QStringLiteral("/home/inbox"), [](Container& c) -> QWidget* { return new DeskInboxPage(c); }},
#include <QHash>
#include <QString>
#include <functional>

#include "desktop/navigation/desk_nav.h"

class QWidget;

namespace tallowen {

class Container;

using DeskPlaceScreen = std::function<QWidget*(Container& container)>;

// Location ("/" + area id + "/" + page id) to the builder of its screen; built once, on first use.
const QHash<QString, DeskPlaceScreen>& deskBuiltScreens();

// A new screen for the place: its entry's, else the coming-soon page of the area and page.
QWidget* deskScreenFor(Container& container, const DeskPlace& place);

}  // namespace tallowen
