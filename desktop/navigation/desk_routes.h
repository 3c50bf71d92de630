#pragma once
// The application's route table. Every fixed location has one entry here; a screen that does not exist yet
// is built by deskInterimScreen (a titled placeholder) until its issue replaces that one builder. Places of
// the navigation model get their screens from the screen map (desk_screen_map.h) instead.
#include "core/state/providers.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_route.h"

namespace tallowen {

// The table in matching order: outside the frame "/splash", "/invite/team/:token",
// "/invite/project/:token", "/login", "/signup", "/forgot-password", "/setup", "/account/delete"; inside it
// "/unauthorized", the link routes "/t/:taskId" and "/c/:commentId", "/client-portal/preview", one route per
// place, then the further analytics and portal routes, "/projects/:projectId" with its nested routes, and
// "/timers".
DeskRouteTable deskRouteTable();

// Puts this table into the router's (deskRouteTableProvider): start-up adds it to the root scope.
Override deskRouteTableOverride();

// A placeholder for a screen still to be built: the title (a catalogue text) and an icon in a tile.
DeskScreenBuilder deskInterimScreen(DeskLabel title, TlIcon icon);

}  // namespace tallowen
