/*
 * Builds two widgets that portal pages share: a transparent scroll area, which takes ownership of
 * its content, and a figure card with a fixed value style.
 */
#include "desktop/pages/client_portal/desk_cp_parts.h"

#include <QScrollArea>

#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_count_up.h"

namespace tallowen {

QScrollArea* deskCpScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // QScrollArea::setWidget turns autoFillBackground on for the content, so it can only be turned
    // off after that call.
    content->setAutoFillBackground(false);
    return scroll;
}

DeskKpiCard* deskCpKpiCard(const QString& caption, const QString& value, TlColorRole role) {
    auto* card = new DeskKpiCard(caption, value, QColor());
    card->valueLabel()->setFixedStyle(TlTextStyle{.size = 21, .weight = 800, .height = 1.25}, role);
    return card;
}

}  // namespace tallowen
