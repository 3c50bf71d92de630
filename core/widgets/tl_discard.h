#pragma once
// Taking widgets away while one of them may be reporting its own press or click: a suggestion that
// inserts itself and closes the list, a chip whose remove button remakes the chips, a switch that remakes
// the controls it stands among. Deleting such a widget at once frees it under its own event handler; these
// hide it at once (the old one never stands beside the new one) and delete it when the event loop next
// turns. A list made anew from its own entries' clicks clears itself with these, never with `delete`.
class QLayout;
class QWidget;

namespace tallowen {

// Hides `widget` and deletes it on the next turn of the event loop; nothing for none.
void tlDiscard(QWidget* widget);
// Whether `widget` was discarded and only waits for its deletion (a list of children leaves it out).
bool tlIsDiscarded(const QWidget* widget);

// Takes every item out of `layout` but the last `keepLast`: widgets are discarded as above, nested
// layouts emptied the same way and deleted, spacers deleted.
void tlClearLayout(QLayout* layout, int keepLast = 0);

}  // namespace tallowen
