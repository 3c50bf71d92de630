/*
 * Builds a page heading as one row, the two texts stacked on the left and the refresh button on
 * the right, and hands the pieces back so the page can fill in the texts and append buttons.
 */
#include "desktop/pages/planner/planner_heading.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

PlannerHeading plannerHeading(QVBoxLayout* column, TlColorRole subtitleColor, QWidget* context, std::function<void()> refresh) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    auto* subtitle = new TlLabel;
    subtitle->setStyleRole(&TlTextTheme::body, subtitleColor);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    // Stretch 1 gives the texts the spare width, which holds the buttons at the right edge.
    line->addLayout(titles, 1);
    auto* refreshButton = new TlIconButton(TlIcons::refresh, QString(), 32);
    QObject::connect(refreshButton, &TlIconButton::clicked, context, std::move(refresh));
    line->addWidget(refreshButton, 0, Qt::AlignTop);
    column->addLayout(line);
    return {title, subtitle, refreshButton, line};
}

}  // namespace tallowen
