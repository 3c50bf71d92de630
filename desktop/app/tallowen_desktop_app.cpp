#include "desktop/app/tallowen_desktop_app.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_desktop_appearance.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_style.h"
#include "desktop/navigation/desk_way_on.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/app/session_end_notice.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "features/account/application/account_providers.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/locale_selection.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

TlThemeMode toKit(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::light:
            return TlThemeMode::light;
        case ThemeMode::dark:
            return TlThemeMode::dark;
        case ThemeMode::system:
            break;
    }
    return TlThemeMode::system;
}

}  // namespace

TallowenDesktopApp::TallowenDesktopApp(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setAutoFillBackground(true);
    // Stock controls that screens keep (scroll bars, menus, combo boxes) in the kit's look.
    tlInstallStyle();
    m_theme = new TlTheme(this);
    m_desktop = new TlDesktopAppearance(this);
    m_theme->follow(m_desktop);
    // Pictures (avatars, thumbnails) come from addresses on any host: they are fetched without the
    // service's session, through a network manager of their own.
    m_images = new TlImageCache(new QNetworkAccessManager(this), this);
    // The catalogue serves every object of the run, also screens built before they are placed in a window.
    m_localization = new LocalizationScope(l10n::resolveLocale({}, {}), QCoreApplication::instance());
    setWindowTitle(QStringLiteral("Tallowen"));

    auto router = container.read(deskRouterProvider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Every screen the router shows, in the frame or not, sits under the one notice host, and empty views
    // take their pictures from the desktop's art.
    m_routerView = new DeskRouterView(container, router);
    m_notices = new TlNoticeHost(m_routerView, this);
    layout->addWidget(m_notices);
    new TlEmptyArt(this, deskEmptyArt, 112, 96);
    deskMountWayOn(this, container);
    m_sessionEnd = std::make_unique<SessionEndNotice>(container, this);
    // Quitting is the window's own key, on every page, signed in or not (closing the window quits; a page
    // with unsaved changes holds it through the router's guard). The shell's menu only names the key.
    auto* quit = new QShortcut(this);
    quit->setKeys(tlQuitKeys());
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [this] { window()->close(); });

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    m_localization->bind(this, [this](const AppLocalizations& l10n) {
        setWindowTitle(l10n.appName());
        if (window() != this) window()->setWindowTitle(l10n.appName());
    });
    router->start();
}

TallowenDesktopApp::~TallowenDesktopApp() {
    delete m_notices;
    delete m_localization;
}

void TallowenDesktopApp::rebuild() {
    m_theme->setMode(toKit(m_watcher->watch(themeModeProvider)));
    const std::optional<QLocale> locale = m_watcher->watch(appLocaleProvider);
    // The chosen language; else the first of the system's languages that the catalogue has; else German.
    m_localization->setLocale(locale ? *locale : l10n::resolveLocale({}, {}));
}

}  // namespace tallowen

#include "moc_tallowen_desktop_app.cpp"
