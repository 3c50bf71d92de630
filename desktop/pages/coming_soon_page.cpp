#include "desktop/pages/coming_soon_page.h"

#include <QHBoxLayout>

#include "core/state/state.h"
#include "core/widgets/tl_open_in_browser.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/utils/desk_texts.h"
#include "features/auth/application/social_sign_in.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kOpenInNew{0xe89e};

}  // namespace

ComingSoonPage::ComingSoonPage(Container& container, const DeskArea& area, const DeskPage& page, QWidget* parent)
    : QWidget(parent), m_container(container), m_area(area), m_page(page) {
    // One of the kit's state views: the page's icon, the title, the line that points to the web application
    // and "Open on the web"; centred, its texts wrapping at no more than 480.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_view = new TlEmptyState(QString(), {.message = QStringLiteral(" "), .icon = page.icon,
                                          .actionLabel = QStringLiteral(" "), .iconTile = true});
    m_view->setMaximumWidth(480);
    outer->addStretch(1);
    outer->addWidget(m_view, 1000);
    outer->addStretch(1);
    m_open = m_view->actionButton();
    m_open->setLeadingIcon(kOpenInNew);

    connect(m_view, &TlEmptyState::action, this, [this] {
        // Handed to the system; only a missing browser is reported.
        tlOpenInBrowser(this, m_container.read(browserOpenerProvider), m_area.webUrl(m_page));
    });
    deskBindTexts(this, [this](const AppLocalizations& l10n) {
        m_view->setTitle(l10n.deskComingSoonTitle(deskLabel(l10n, m_page.label)));
        m_view->setMessage(l10n.deskComingSoonBody());
        m_open->setText(l10n.deskOpenOnWeb());
    });
}

}  // namespace tallowen

#include "moc_coming_soon_page.cpp"
