#include "desktop/pages/interim_page.h"

#include <QVBoxLayout>

#include "core/widgets/tl_state_views.h"
#include "desktop/utils/desk_texts.h"

namespace tallowen {

DeskInterimPage::DeskInterimPage(DeskLabel title, const TlIcon& icon, QWidget* parent) : QWidget(parent) {
    // The kit's empty view with the place's icon on its tile and its title.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TlEmptyState(QString(), {.icon = icon, .iconTile = true});
    layout->addWidget(view);
    deskBindTexts(this, [view, title](const AppLocalizations& l10n) { view->setTitle(deskLabel(l10n, title)); });
}

}  // namespace tallowen

#include "moc_interim_page.cpp"
