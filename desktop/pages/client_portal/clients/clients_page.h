#pragma once
// The portal's clients page ("/client-portal/clients"): four figures about every client, then either the
// client organizations or their client users behind one switch, each a filtered, searchable, sorted
// server page. Rows open a client's workspace; the "Add client" button opens the wizard. Also the access
// pill the workspace shares and the page shown for portal items the desktop has no page for yet.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_table_logic.h"
#include "features/portal/data/portal_clients_api.h"

class QHBoxLayout;
class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskCpMultiChip;
class DeskCpUsersTable;
class DeskKpiCard;
class DeskPager;
class DeskSearchField;
class StateWatcher;
class TlPill;
class TlTabBar;
template <class Row>
class TlDataTable;

// The pill of an organization's portal access.
TlPill* accessPill(const AppLocalizations& l10n, PortalAccess access);
void deskCpSetAccessPill(TlPill* pill, const AppLocalizations& l10n, PortalAccess access);

class DeskCpClientsPage : public QWidget {
    Q_OBJECT
public:
    enum class View { clients, users };
    explicit DeskCpClientsPage(Container& container, QWidget* parent = nullptr);

    View view() const { return m_view; }
    // The key of the list shown.
    ClientListQuery query() const;
    static ClientListQuery summaryQuery() { return ClientListQuery{.limit = 1}; }
    bool isFiltered() const;
    // A view switch keeps the chips, empties the search and the sort and goes back to page 1.
    void switchView(View view);
    void setSearch(const QString& text);
    void setSort(const TlSort& sort);
    void setAccess(const QStringList& values);
    void setRoles(const QStringList& values);
    void setStatuses(const QStringList& values);
    void setPage(int page);
    void setPageSize(int size);
    void addClient();
    void createLink(const QString& userId);

    TlDataTable<ClientOrganization>* table() const { return m_table; }
    DeskCpUsersTable* usersTable() const { return m_users; }
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* searchField() const { return m_search; }
    TlTabBar* viewSwitch() const { return m_switch; }
    const QList<DeskKpiCard*>& cards() const { return m_cards; }
    // "loading", "error" or "content" of the organizations view.
    QString form() const;

private:
    void rebuild();
    void updateColumns();
    void newSearchField();

    Container& m_container;
    View m_view = View::clients;
    int m_page = 1;
    int m_size = 10;
    QString m_searchText;
    std::optional<TlSort> m_sort;
    QStringList m_access;
    QStringList m_roles;
    QStringList m_statuses;
    QString m_columnsFor;

    StateWatcher* m_watcher;
    TlAnswer<ClientListQuery, ClientOrganizationPage> m_answer;
    QList<DeskKpiCard*> m_cards;
    TlTabBar* m_switch;
    DeskCpMultiChip* m_accessChip;
    DeskCpMultiChip* m_roleChip;
    DeskCpMultiChip* m_statusChip;
    QHBoxLayout* m_toolbar;
    DeskSearchField* m_search = nullptr;
    QStackedWidget* m_views;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    TlDataTable<ClientOrganization>* m_table;
    DeskPager* m_pager;
    DeskCpUsersTable* m_users;
};

// What a portal item without a desktop page shows: a note and the way back to the clients.
class DeskCpItemSoonPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpItemSoonPage(Container& container, QWidget* parent = nullptr);
};

}  // namespace tallowen
