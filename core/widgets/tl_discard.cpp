/*
 * Takes widgets off the screen at once while leaving their deletion to the event loop; a dynamic
 * property marks those in between.
 */
#include "core/widgets/tl_discard.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace tallowen {

namespace {
constexpr const char* kDiscarded = "tlDiscarded";
}  // namespace

void tlDiscard(QWidget* widget) {
    if (!widget) return;
    widget->setProperty(kDiscarded, true);
    widget->hide();
    widget->deleteLater();
}

bool tlIsDiscarded(const QWidget* widget) {
    return widget && widget->property(kDiscarded).toBool();
}

void tlClearLayout(QLayout* layout, int keepLast) {
    if (!layout) return;
    // Items leave from the front: with five items and `keepLast` 2, the first three go.
    while (layout->count() > keepLast) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            tlDiscard(widget);
        } else if (QLayout* inner = item->layout()) {
            tlClearLayout(inner);
        }
        delete item;
    }
}

}  // namespace tallowen
