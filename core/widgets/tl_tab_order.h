#pragma once
// A widget made after its neighbours joins the end of its window's Tab chain, so screens that build parts as
// their data comes put the parts' controls back in reading order with these.
#include <QList>

class QWidget;

namespace tallowen {

// The widgets that Tab stops at within `part`, itself included: in the order of its layouts (reading order),
// then its children outside any layout. A widget that hands its focus to a proxy is left out (the proxy, a
// child, is taken), and so are other windows.
QList<QWidget*> tlTabStops(QWidget* part);

// Chains the stops of `parts`, one part after the other, right after `after` (with none, from the first stop).
// Gives the last stop chained, or `after` when there was none.
QWidget* tlChainTabStops(QWidget* after, const QList<QWidget*>& parts);

}  // namespace tallowen
