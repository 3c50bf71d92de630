#include "desktop/pages/interim_page.h"

#include <QVBoxLayout>

#include "core/widgets/tl_label.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/desk_icon_tile.h"

namespace tallowen {

DeskInterimPage::DeskInterimPage(DeskLabel title, const TlIcon& icon, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addStretch(1);
    layout->addWidget(new DeskIconTile(icon, this), 0, Qt::AlignHCenter);
    auto* heading = new TlLabel({}, this);
    heading->setStyleRole(&TlTextTheme::headlineSmall);
    heading->setWrapping(true);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    layout->addStretch(1);
    deskBindTexts(this, [heading, title](const AppLocalizations& l10n) { heading->setText(deskLabel(l10n, title)); });
}

}  // namespace tallowen
