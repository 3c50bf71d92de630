#pragma once
// One project as the client portal shows it ("/client-portal/projects/<id>", ".../<id>/<tab>"): the header
// with the way back, "Preview as client" and the portal switch; a banner while the project cannot be
// shared; and the tabs overview, milestones, tasks, files, discussions and client access. A new tab or
// another project on the same route is taken in place.
#include <QString>
#include <QWidget>
#include <optional>

#include "desktop/navigation/desk_route_page.h"
#include "features/portal/data/portal_projects_api.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpItemStack;
class DeskFinHeader;
class StateWatcher;
class TlButton;
class TlLabel;
class TlSwitch;
class TlTabBar;

enum class DeskCpProjectTab { overview, milestones, tasks, files, discussions, access };
// The tab a location names, compared exactly ("access" is client access, "Access" the overview); the
// overview for any other text and for none.
DeskCpProjectTab deskCpProjectTab(const std::optional<QString>& text);

// The content of one tab of `project`, made for the page. The overview and client access are this page's
// own; the others are the portal project tabs of their own files.
QWidget* deskCpProjectTabWidget(Container& container, DeskCpProjectTab tab, const PortalProject& project);
// Hands a tab made by deskCpProjectTabWidget a new record of its project, in place.
void deskCpProjectTabUpdate(QWidget* tabWidget, DeskCpProjectTab tab, const PortalProject& project);

class DeskCpProjectPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    DeskCpProjectPage(Container& container, QString projectId, std::optional<QString> tab, QWidget* parent = nullptr);
    void setRoute(const DeskRouteMatch& match) override;

    const QString& projectId() const { return m_id; }
    DeskCpProjectTab tab() const { return m_tab; }
    // Shows another tab; the location stays as it is.
    void selectTab(DeskCpProjectTab tab);
    // Switches the project's portal; going off asks first.
    void setPortal(bool enabled);
    bool isPortalBusy() const { return m_busy; }

    // "loading", "error", "missing" or "content".
    QString form() const;
    TlSwitch* portalSwitch() const { return m_switch; }
    TlButton* previewButton() const { return m_preview; }
    // The banner's text, empty while none shows.
    QString bannerText() const;
    DeskFinHeader* header() const { return m_header; }
    TlTabBar* tabBar() const { return m_tabs; }
    QWidget* tabContent() const { return m_tabContent; }

private:
    class Banner;
    void rebuild();
    void showFailure(const std::exception_ptr& error);
    void buildContent();
    void showProject(const PortalProject& project);
    void buildTab();
    void go(const QString& location);

    Container& m_container;
    QString m_id;
    DeskCpProjectTab m_tab;
    std::optional<QString> m_tabName;
    bool m_busy = false;
    StateWatcher* m_watcher;
    DeskCpItemStack* m_body;
    DeskFinHeader* m_header = nullptr;
    TlSwitch* m_switch = nullptr;
    TlButton* m_preview = nullptr;
    Banner* m_banner = nullptr;
    TlTabBar* m_tabs = nullptr;
    QVBoxLayout* m_tabHolder = nullptr;
    QWidget* m_tabContent = nullptr;
    std::optional<DeskCpProjectTab> m_builtTab;
    std::optional<PortalProject> m_shown;
};

}  // namespace tallowen
