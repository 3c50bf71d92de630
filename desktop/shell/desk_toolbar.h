#pragma once
// The bar across the top of the page area: where the user is (area and page, or area and open project), the
// search box that opens the jump palette, the New menu, the place of the what's-new pill, the running-timer
// pill with its menu and the notifications bell with the unread count. Its empty parts are the window's
// title bar (drag to move, double click to maximise).
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/shell/desk_shell_sources.h"

class QAbstractButton;

namespace tallowen {

class AuthUser;
class Container;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;
struct DeskArea;
struct DeskPage;

// The entries of the New menu, in order.
enum class DeskNewEntry { newTask, logTime, timeOff, newProject, newClient, addExpense, addGuest, divider, inviteMember };

// The New menu for a user (none while nobody is signed in: no menu at all, as for a guest). A member who is
// neither owner nor administrator gets "Add guest" when they manage the open project.
QList<DeskNewEntry> deskNewMenuEntries(const std::optional<AuthUser>& user, bool managesOpenProject);

// The bell's count: "99+" from 100, else the number; none below 1.
std::optional<QString> deskBellBadgeText(int count);

// Where the user is: the area's label, "/" and the page title (or the open project's name). When the
// toolbar is short of room the area's label is cut first, then the title; the full path is the tooltip.
class DeskBreadcrumb : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSecondMax = 360;

    explicit DeskBreadcrumb(QWidget* parent = nullptr);

    TlLabel* area() const { return m_area; }
    TlLabel* slash() const { return m_slash; }
    TlLabel* second() const { return m_second; }
    // Lays the crumbs out again after a change of their texts, styles or visibility.
    void refresh();
    // Whether a crumb has given way: narrower than it would be with room enough.
    bool areaCut() const;
    bool secondCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int naturalWidth(const TlLabel* label) const;
    int leastWidth(const TlLabel* label) const;
    void place();

    TlLabel* m_area;
    TlLabel* m_slash;
    TlLabel* m_second;
};

class DeskToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;

    explicit DeskToolbar(Container& container, QWidget* parent = nullptr);

    void setPlace(const DeskArea* area, const DeskPage* page, const std::optional<QString>& projectId,
                  const std::optional<QString>& projectName);
    void setActions(std::function<void()> jump, std::function<void()> newTask);

    // The breadcrumb as shown: the area's label, and the second crumb (page label or project name) or none.
    QString areaCrumb() const;
    std::optional<QString> secondCrumb() const;
    DeskBreadcrumb* breadcrumb() const { return m_crumbs; }
    QAbstractButton* searchField() const { return m_search; }
    TlButton* newButton() const { return m_new; }
    QList<DeskNewEntry> newEntries() const { return m_entries; }
    QAbstractButton* timerPill() const { return m_pill; }
    TlIconButton* bell() const { return m_bell; }
    // The bell's badge text while one is shown.
    std::optional<QString> badgeText() const;
    // The what's-new pill (DeskWhatsNewTag), hidden while no release waits.
    QWidget* whatsNewSlot() const { return m_whatsNew; }

    void toggleNewMenu();
    void toggleTimerMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void fitSearch();
    void runEntry(DeskNewEntry entry);
    void placeBadge();
    // The running timers' menu of the pill, and its following of the timers while open.
    QWidget* timerMenu(const QList<DeskRunningTimer>& timers);
    void followTimerMenu(const QList<DeskRunningTimer>& timers);

    Container& m_container;
    StateWatcher* m_watcher;
    const DeskArea* m_area = nullptr;
    const DeskPage* m_page = nullptr;
    std::optional<QString> m_projectId;
    std::optional<QString> m_projectName;
    std::function<void()> m_jump;
    std::function<void()> m_newTask;
    QList<DeskNewEntry> m_entries;
    DeskBreadcrumb* m_crumbs;
    TlLabel* m_areaLabel;
    TlLabel* m_slash;
    TlLabel* m_second;
    QAbstractButton* m_search;
    TlButton* m_new;
    QWidget* m_newGap;
    QWidget* m_whatsNew;
    QAbstractButton* m_pill;
    QWidget* m_pillGap;
    QList<DeskRunningTimer> m_menuTimers;  // what the open timer menu shows
    TlIconButton* m_bell;
    TlLabel* m_badge;
};

}  // namespace tallowen
