#pragma once
// The window frame of the signed-in part: the menu bar over a row of the rail, the sidebar (animated in and
// out), and the toolbar above the body. The body holds the page inside the account-setup survey's prompt
// (told every new location) and, at its bottom edge, the place of the offline banner. The frame records every
// location it is given in the history of the run and builds the window's commands.
//
//   container.notifier(deskSidebarProvider).toggle();        // hides or shows the sidebar
#include <QPointer>
#include <optional>

#include "core/state/providers.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_shell_frame.h"
#include "desktop/shell/desk_commands.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenus;
class DeskNativeAlerts;
class DeskRail;
class DeskSidebar;
class DeskSurveyPrompt;
class DeskToolbar;
class StateWatcher;
class TlTween;

// Whether the sidebar is shown: true at every start, kept while the user moves between pages, never stored.
class DeskSidebarVisibility : public Notifier<bool> {
public:
    bool build() override { return true; }
    // Sets the negation and returns it.
    bool toggle();
};
extern const NotifierProvider<DeskSidebarVisibility> deskSidebarProvider;
TALLOWEN_EXTERN_NOTIFIER(deskSidebarProvider);

// The open project of a location path: the second segment under "/projects" when it names no page of the
// projects area ("/projects/3f2a/tasks" gives "3f2a"; "/projects/files" and "/finance/abc" give none).
std::optional<QString> deskOpenProjectId(const QString& path);

class DeskShell : public DeskShellFrame {
    Q_OBJECT
public:
    static constexpr int kSidebarWidth = 236;
    static constexpr int kSidebarMs = 240;

    explicit DeskShell(Container& container, QWidget* parent = nullptr);
    ~DeskShell() override;

    void showPage(const QString& path, QWidget* page) override;
    void placePage(const QString& path, QWidget* page) override;

    QString path() const { return m_path; }
    QWidget* page() const { return m_page; }
    DeskPlace place() const { return m_place; }
    std::optional<QString> projectId() const { return m_projectId; }
    std::optional<QString> projectName() const { return m_projectName; }
    // Whether the inbox page is on screen (the path is exactly the inbox's location): the in-window banner of
    // incoming notifications stays silent meanwhile.
    bool inboxShown() const { return m_inboxShown; }

    DeskMenus* menus() const { return m_menus; }
    DeskRail* rail() const { return m_rail; }
    // The sidebar while it is shown or going; null once hidden.
    DeskSidebar* sidebar() const { return m_sidebar; }
    QWidget* sidebarSlot() const { return m_sidebarSlot; }
    DeskToolbar* toolbar() const { return m_toolbar; }
    QWidget* body() const { return m_body; }
    // The account-setup survey's prompt around the page.
    DeskSurveyPrompt* surveyPrompt() const { return m_surveyPrompt; }
    // The place of the offline banner, at the bottom of the body.
    QWidget* bannerSlot() const { return m_bannerSlot; }
    const DeskCommandSet& commands() const { return m_commands; }
    // The tray timer, launcher badge and desktop notifications of this frame.
    DeskNativeAlerts* nativeAlerts() const { return m_nativeAlerts; }
    // The frame's own controls in Tab order: rail top to bottom, sidebar top to bottom, toolbar left to right.
    QList<QWidget*> frameFocusOrder() const;
    // The first control of the page (the body without its side panels) or of its open side panel, in Tab
    // order; null while it has none (a page still loading).
    QWidget* firstPageControl() const;
    QWidget* firstPanelControl() const;
    // F6 (Shift+F6 backwards): the focus moves to the next part of the window that has a control, in the
    // order rail, sidebar, toolbar, page, side panel.
    void focusNextPart(bool next);

    // Replaces the router's location; nothing for none.
    void go(const std::optional<QString>& location);
    // The jump palette, then the chosen location.
    void jumpTo();
    // The quick task sheet.
    void newTask();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab goes through the rail, the sidebar, the toolbar and then the body, in that order.
    bool focusNextPrevChild(bool next) override;

private:
    void rebuild();
    void placeParts();
    void setSidebarShown(bool shown);
    void placeSidebar();
    // After a new page: the focus goes to its first control (once it has one), unless the person has moved
    // it meanwhile.
    void focusNewPage();

    Container& m_container;
    StateWatcher* m_watcher;
    DeskMenus* m_menus;
    DeskRail* m_rail;
    QWidget* m_sidebarSlot;
    DeskSidebar* m_sidebar = nullptr;
    TlTween* m_sidebarWidth;
    bool m_sidebarShown = true;
    DeskToolbar* m_toolbar;
    QWidget* m_body;
    QVBoxLayout* m_pageHolder;
    DeskSurveyPrompt* m_surveyPrompt;
    QWidget* m_bannerSlot;
    QString m_path;
    QPointer<QWidget> m_page;
    DeskPlace m_place;
    std::optional<QString> m_projectId;
    std::optional<QString> m_projectName;
    bool m_inboxShown = false;
    DeskCommandSet m_commands;
    DeskNativeAlerts* m_nativeAlerts = nullptr;
    bool m_focused = false;
    // Where the focus was left when the page changed (the control Qt passed it on to, or none).
    QPointer<QWidget> m_focusLeftAt;
    int m_focusTries = 0;
};

}  // namespace tallowen
