#pragma once
// The root view of the application library: everything the user sees is built below it. It binds the one
// router, the theme (light or dark by the chosen mode; "system" follows the desktop) and the language, and
// installs the catalogue of that language for every screen. Every screen sits under the window's one notice
// host (TlMessenger), TlEmptyArt (the pictures of empty views) and the one TlImageCache of network pictures.
#include <QWidget>
#include <memory>

namespace tallowen {

class Container;
class DeskRouterView;
class LocalizationScope;
class SessionEndNotice;
class StateWatcher;
class TlDesktopAppearance;
class TlImageCache;
class TlNoticeHost;
class TlTheme;

class TallowenDesktopApp : public QWidget {
    Q_OBJECT
public:
    // Reads the router, the theme mode and the locale of `container` now and follows their changes; starts
    // the router at "/" unless it shows a location already.
    explicit TallowenDesktopApp(Container& container, QWidget* parent = nullptr);
    ~TallowenDesktopApp() override;

    TlTheme* theme() const { return m_theme; }
    LocalizationScope* localization() const { return m_localization; }
    DeskRouterView* routerView() const { return m_routerView; }
    TlNoticeHost* notices() const { return m_notices; }
    TlImageCache* images() const { return m_images; }

private:
    void rebuild();

    Container& m_container;
    TlTheme* m_theme;
    TlDesktopAppearance* m_desktop;
    LocalizationScope* m_localization;
    DeskRouterView* m_routerView;
    TlNoticeHost* m_notices;
    TlImageCache* m_images;
    StateWatcher* m_watcher;
    std::unique_ptr<SessionEndNotice> m_sessionEnd;
};

}  // namespace tallowen
