/*
 * Lists the widgets that Tab stops at by walking layouts first and then children, and builds on
 * that list to chain the tab order across parts and to save and restore the focus by position. A
 * saved stop number fits a rebuilt part only if that part yields its stops in the same order.
 */
#include "core/widgets/tl_tab_order.h"

#include <QApplication>
#include <QLayout>
#include <QSet>
#include <QWidget>

namespace tallowen {

namespace {

void collect(QWidget* widget, QList<QWidget*>& out, QSet<QWidget*>& seen);

void collectLayout(QLayout* layout, QList<QWidget*>& out, QSet<QWidget*>& seen) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) collect(w, out, seen);
        else if (QLayout* inner = item->layout()) collectLayout(inner, out, seen);
    }
}

void collect(QWidget* widget, QList<QWidget*>& out, QSet<QWidget*>& seen) {
    // A widget managed by a layout is also among its parent's children, so the child pass meets it
    // again; the set keeps the place it got from the layout pass.
    if (seen.contains(widget)) return;
    seen.insert(widget);
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) out.append(widget);
    if (QLayout* layout = widget->layout()) collectLayout(layout, out, seen);
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow()) collect(w, out, seen);
    }
}

}  // namespace

QList<QWidget*> tlTabStops(QWidget* part) {
    QList<QWidget*> stops;
    if (!part) return stops;
    QSet<QWidget*> seen;
    collect(part, stops, seen);
    return stops;
}

QWidget* tlChainTabStops(QWidget* after, const QList<QWidget*>& parts) {
    QWidget* previous = after;
    for (QWidget* part : parts) {
        for (QWidget* stop : tlTabStops(part)) {
            // Met when `after` itself lies inside a part: it is not chained to itself, and the
            // chain goes on from it.
            if (stop == previous) continue;
            if (previous) QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
    return previous;
}

TlFocusPlace tlFocusPlace(const QList<QWidget*>& parts) {
    TlFocusPlace place;
    QWidget* focus = nullptr;
    for (QWidget* part : parts) {
        if (!part) continue;
        // Only the first non-null part is asked for its window, so the parts must share one.
        focus = part->window()->focusWidget();
        break;
    }
    // Climbing from the focused widget meets the innermost part first.
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const qsizetype at = parts.indexOf(w);
        if (at < 0) continue;
        place.part = at;
        // Gives -1 when the focused widget is not a Tab stop; the place still counts as held.
        place.stop = tlTabStops(w).indexOf(focus);
        break;
    }
    return place;
}

bool tlRefocus(QWidget* part, qsizetype stop) {
    QWidget* target = tlTabStops(part).value(stop);
    if (!target || !target->isEnabled()) return false;
    // A control just made is shown by its layout a moment later, and a hidden one takes no focus: show it now,
    // unless it was hidden on purpose.
    if (!(target->isHidden() && target->testAttribute(Qt::WA_WState_ExplicitShowHide))) target->show();
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget* tlFocusIn(const QWidget* area) {
    QWidget* focus = QApplication::focusWidget();
    return area && focus && (focus == area || area->isAncestorOf(focus)) ? focus : nullptr;
}

}  // namespace tallowen
