#pragma once
// The pieces the project report pages share: their cells and the sort key of their tables. Used only by
// the report pages' own sources.
#include <QColor>
#include <QString>
#include <QWidget>
#include <variant>

#include "core/theme/tl_colors.h"
#include "core/widgets/tl_label.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"

namespace tallowen::analytics_parts {

inline QWidget* dotCell(QWidget* reuse, const QColor& color, const QString& text, const QString& tooltip = {}) {
    auto* cell = dynamic_cast<AnalyticsDotText*>(reuse);
    if (!cell) cell = new AnalyticsDotText(8);
    cell->setDot(color, text);
    cell->setToolTip(tooltip);
    return cell;
}

inline QWidget* textCell(QWidget* reuse, const QString& text, TlColorRole color, bool numeric) {
    auto* label = dynamic_cast<TlLabel*>(reuse);
    if (!label) {
        label = new TlLabel;
        label->setTabular(numeric);
        label->setAlignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    label->setStyleRole(&TlTextTheme::body, color);  // as the table paints its text cells
    label->setText(text);
    return label;
}

using SortKey = std::variant<double, QString>;

}  // namespace tallowen::analytics_parts
