#pragma once
// Opening a link of the application that arrived from outside (the host's URL handler, a notification).
#include "features/links/data/tallowen_link.h"

class QWidget;

namespace tallowen {

class Container;

// Goes to the link's target, replacing the location: a task link to "/t/<id>" (with "?comment=" and the
// encoded comment id when one is given; the link page resolves it), a comment link to "/c/<id>", an invitation
// to its "/invite/..." route, a project link to the project's (or its task's) location. The redirects apply as
// to any navigation: signed out, a task, comment or invitation location is held for after sign-in. An id that
// may not go into a location is refused: the error is reported as a notice over `context` and the location
// stays.
void openTallowenLink(QWidget* context, Container& container, const TallowenLink& link);

}  // namespace tallowen
