#pragma once
// One client's workspace ("/client-portal/clients/<id>", "?tab=<tab>"): the organization's header, a rail
// with its contact, balances and user counts and the invite action, and the tabs overview, users,
// projects, approvals, change requests, billing and activity. A missing client shows a not-found view.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "core/state/async_value.h"
#include "core/widgets/tl_table_logic.h"
#include "desktop/navigation/desk_route_page.h"
#include "features/portal/data/portal_clients_api.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpItemStack;
class DeskCpMultiChip;
class DeskCpUsersTable;
class DeskSearchField;
class StateWatcher;
class TlAvatar;
class TlKeyedChildren;
class TlLabel;
class TlPill;
class TlTabBar;

enum class DeskCpWorkspaceTab { overview, users, projects, approvals, changes, billing, activity };
// The tab a location's "tab" names (exactly); the overview for any other name and for none.
DeskCpWorkspaceTab deskCpWorkspaceTab(const std::optional<QString>& name);
// An outstanding amount in the locale's currency form; the code, a space and two decimals where the
// code is none the formatter knows.
QString deskCpBalanceText(double amount, const QString& currency, const QLocale& locale);

// The users tab: the organization's client users with their role and status chips, search and pager.
class DeskCpWorkspaceUsers : public QWidget {
    Q_OBJECT
public:
    DeskCpWorkspaceUsers(Container& container, ClientOrganization organization, std::function<void()> onInvite,
                         QWidget* parent = nullptr);
    ClientListQuery query() const;
    bool isFiltered() const;
    void setSearch(const QString& text);
    void setRoles(const QStringList& roles);
    void setStatuses(const QStringList& statuses);
    void setSort(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);
    DeskCpUsersTable* table() const { return m_table; }

private:
    void changed();

    Container& m_container;
    ClientOrganization m_organization;
    int m_page = 1;
    int m_size = 10;
    QString m_search;
    std::optional<TlSort> m_sort;
    QStringList m_roles;
    QStringList m_statuses;
    DeskCpMultiChip* m_roleChip;
    DeskCpMultiChip* m_statusChip;
    DeskCpUsersTable* m_table;
};

class DeskCpWorkspacePage : public QWidget, public DeskRouteAware {
    Q_OBJECT
public:
    DeskCpWorkspacePage(Container& container, QString organizationId, std::optional<QString> tab,
                        QWidget* parent = nullptr);
    void setRoute(const DeskRouteMatch& match) override;

    DeskCpWorkspaceTab tab() const { return m_tab; }
    void selectTab(DeskCpWorkspaceTab tab);
    // The wizard for this organization; a user added reloads the workspace.
    void invite();
    const QString& organizationId() const { return m_id; }
    // "loading", "error", "missing" or "content".
    QString form() const;
    QWidget* tabContent() const { return m_tabContent; }
    TlTabBar* tabBar() const { return m_tabs; }
    QWidget* rail() const { return m_rail; }

private:
    void rebuild();
    void showFailure(const std::exception_ptr& error);
    void showWorkspace(const ClientWorkspace& workspace);
    void buildTab(const ClientWorkspace& workspace);

    Container& m_container;
    QString m_id;
    DeskCpWorkspaceTab m_tab;
    std::optional<QString> m_tabName;
    StateWatcher* m_watcher;
    DeskCpItemStack* m_body;
    QWidget* m_header = nullptr;
    QWidget* m_rail = nullptr;
    TlKeyedChildren* m_railParts = nullptr;
    TlAvatar* m_headerAvatar = nullptr;
    TlLabel* m_headerName = nullptr;
    TlPill* m_headerPill = nullptr;
    TlLabel* m_headerUsers = nullptr;
    TlTabBar* m_tabs = nullptr;
    QVBoxLayout* m_tabHolder = nullptr;
    QWidget* m_tabContent = nullptr;
    std::optional<DeskCpWorkspaceTab> m_builtTab;
    std::optional<ClientWorkspace> m_shown;
};

}  // namespace tallowen
