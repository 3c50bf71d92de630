#pragma once
// The preview as a client ("/client-portal/preview", "?project=<id>"): staff pick a client organization and
// one of its users and see a mock of the portal as that user sees it (the portal's brand colour, theme,
// title and logo, its tabs and their content), with two staff-only panels beside it: what is hidden from
// the user and what their role may do. Every request is a read; nothing here changes data.
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "core/json/json_map.h"
#include "core/state/async_value.h"
#include "desktop/navigation/desk_route_page.h"
#include "features/portal/data/portal_preview_api.h"
#include "features/portal/data/portal_workspace_api.h"

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpPreviewDiscussions;
class DeskMenuChip;
class StateWatcher;
class TlLabel;
class TlPill;
class TlTabBar;
class TlTheme;

enum class DeskCpPreviewTab { dashboard, projects, discussions, approvals, changeRequests };

// The portal's look, from its settings map (fallbacks while the map is missing).
struct DeskCpPortalBranding {
    QColor brand{0x16, 0x77, 0xFF};
    bool dark = false;
    QString title;
    std::optional<QString> logoUrl;
    bool footer = true;
    friend bool operator==(const DeskCpPortalBranding&, const DeskCpPortalBranding&) = default;
};

// The mock of the portal: a top bar with the logo, the title and the user's avatar, the tabs in the brand
// colour, the body and the footer, all in the portal's own theme whatever the window's.
class DeskCpPreviewFrame : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpPreviewFrame(QWidget* parent = nullptr);

    void setBranding(const DeskCpPortalBranding& branding);
    void setUserName(const QString& name);
    // Takes `body` (the old one is deleted).
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    TlTabBar* tabBar() const { return m_tabs; }
    TlTheme* theme() const { return m_theme; }
    // What the avatar shows: the first whole character of the name in upper case, "?" for no name.
    static QString avatarText(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Logo;
    class Avatar;
    TlTheme* m_theme;
    Logo* m_logo;
    TlLabel* m_title;
    Avatar* m_avatar;
    TlTabBar* m_tabs;
    QVBoxLayout* m_bodyHolder;
    QWidget* m_body = nullptr;
    TlLabel* m_footer;
    DeskCpPortalBranding m_branding;
    QString m_userName;
};

class DeskCpPreviewPage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    DeskCpPreviewPage(Container& container, std::optional<QString> projectId, QWidget* parent = nullptr);
    void setRoute(const DeskRouteMatch& match) override;

    // The portal's colour from its "primary_color": a "#" and six hexadecimal digits, else the default blue.
    static QColor brand(const QVariant& value);
    // The first value that is a text of at least one character (texts are not trimmed).
    static std::optional<QString> firstText(const QList<QVariant>& values);
    static DeskCpPortalBranding branding(const QString& fallbackTitle, const JsonMap* settings);
    // The user to preview: the picked one; else, with a project whose access list has loaded, its first
    // assigned user among the preview users (admins first); else the first preview user.
    static QString previewedUserId(const QList<PreviewUser>& users, const ProjectAccess* access,
                                   const std::optional<QString>& picked);

    // Makes that user the previewed one and shows the dashboard with no open project.
    void pick(const QString& userId, const std::optional<QString>& clientId = std::nullopt);
    void selectTab(DeskCpPreviewTab tab);
    void openProject(const std::optional<QString>& id);

    DeskCpPreviewTab tab() const { return m_tab; }
    const std::optional<QString>& openProjectId() const { return m_projectId; }
    // The previewed user's id (empty while the users are not loaded).
    const QString& previewedId() const { return m_userId; }
    const QString& organizationId() const { return m_organizationId; }
    // "loading", "error", "empty" or "content".
    const QString& form() const { return m_form; }
    DeskCpPreviewFrame* frame() const { return m_frame; }
    DeskMenuChip* clientMenu() const { return m_clientChip; }
    DeskMenuChip* userMenu() const { return m_userChip; }
    QWidget* sidePanels() const { return m_panels; }

private:
    void rebuild();
    void buildContent();
    void showBody(const ClientPreview* preview, const AsyncValue<ClientPreview>& value);
    void showPanels(const ClientPreview* preview);
    void reset(const std::optional<QString>& projectId);

    Container& m_container;
    std::optional<QString> m_pageProjectId;
    DeskCpPreviewTab m_tab;
    std::optional<QString> m_projectId;
    std::optional<QString> m_pickedUser;
    std::optional<QString> m_pickedClient;
    QString m_userId;
    QString m_organizationId;
    QString m_form;
    StateWatcher* m_watcher;
    QStackedWidget* m_stack;
    QVBoxLayout* m_stateHolder;
    QWidget* m_stateView = nullptr;
    QScrollArea* m_content = nullptr;
    DeskMenuChip* m_clientChip = nullptr;
    DeskMenuChip* m_userChip = nullptr;
    TlPill* m_rolePill = nullptr;
    DeskCpPreviewFrame* m_frame = nullptr;
    QWidget* m_panels = nullptr;
    // What the frame's body and the panels show now, so an unchanged reload leaves them alone.
    struct BodyKey {
        DeskCpPreviewTab tab;
        std::optional<QString> projectId;
        QString userId;
        QString form;
        friend bool operator==(const BodyKey&, const BodyKey&) = default;
    };
    std::optional<BodyKey> m_bodyKey;
    std::optional<ClientPreview> m_bodyPreview;
    std::optional<std::optional<ClientPreview>> m_panelPreview;
    DeskCpPreviewDiscussions* m_discussions = nullptr;
};

}  // namespace tallowen
