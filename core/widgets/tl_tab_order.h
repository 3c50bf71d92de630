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

// The widget that has the keyboard focus when it is `area` or lies in it, else none. A widget's own
// `focusWidget()` goes on naming the child that had the focus last after the focus moved elsewhere in the
// window (into a sheet over the page, say): giving that child the focus again would take it from there.
QWidget* tlFocusIn(const QWidget* area);

// Where the keyboard is in a list about to be made anew: which of the list's `parts` holds the focused control
// (the innermost one, when parts nest) and the control's place among that part's Tab stops. Nothing is held
// when the focus lies outside every part.
struct TlFocusPlace {
    qsizetype part = -1;
    qsizetype stop = -1;
    bool held() const { return part >= 0; }
};
TlFocusPlace tlFocusPlace(const QList<QWidget*>& parts);

// Gives the focus back to the Tab stop at `stop` of `part` (the same part made again). False, and the focus
// left as it is, when the part has no such stop or it is disabled.
bool tlRefocus(QWidget* part, qsizetype stop);

}  // namespace tallowen
