#pragma once
// The status and priority breakdown of a project's insights: one stacked bar (status) or one bar per item
// (priority), in a card.
#include <QList>
#include <QString>
#include <QWidget>

#include "core/state/async_value.h"
#include "features/insights/data/insights_api.h"

namespace tallowen {

class BreakdownCard : public QWidget {
    Q_OBJECT
public:
    BreakdownCard(const QString& title, const AsyncValue<QList<BreakdownItem>>& items, bool stacked,
                  QWidget* parent = nullptr);

    // The segments the stacked bar draws: the items with a count above 0, in list order.
    static QList<BreakdownItem> stackedSegments(const QList<BreakdownItem>& items);
    // The lines of the priority bars, last item first.
    static QList<BreakdownItem> priorityLines(const QList<BreakdownItem>& items);
    // "High 3, Low 0": the stacked bar's label for assistive technology.
    static QString stackedLabel(const QList<BreakdownItem>& items);
};

}  // namespace tallowen
