#pragma once
// The administration centre's lists of what the organisation holds across all its teams: everyone
// ("/admin-center/users"), the teams with adding, editing and deleting ("/admin-center/teams") and the
// projects with deleting ("/admin-center/projects"). Each is a searchable, server-paged table; every
// change of page, page size, search or sort asks the service for that page.
#include <QString>
#include <optional>

#include "core/widgets/tl_table_logic.h"
#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/admin_center_api.h"

namespace tallowen {

class DeskPager;
class DeskSearchField;
class TlDataTableBase;
template <class Row>
class TlDataTable;

// What the three lists share: the search row, the card with the table and its pager, and the paging
// state (page 1, 10 rows, no search, no sort when the page opens).
class DeskAdminListPage : public DeskPageFrame {
    Q_OBJECT
public:
    // The page the list shows: the sort's column, else the page's own field; descending only for a sort
    // that is not ascending.
    AdminListQuery query() const;
    std::optional<TlSort> sort() const { return m_sort; }
    // Search, sort and page size go back to page 1; a page keeps them.
    void searched(const QString& text);
    void sorted(const TlSort& sort);
    void setPage(int page);
    void setPageSize(int size);
    DeskSearchField* searchField() const { return m_search; }
    DeskPager* pager() const { return m_pager; }

protected:
    DeskAdminListPage(Container& container, QString defaultField, DeskPageText searchHint, QWidget* parent);
    QWidget* buildContent() override;
    // The page's table, made with the content.
    virtual TlDataTableBase* makeTable() = 0;
    // Watches the family member of the current query; the rows once there are any (an earlier page stays
    // while the next one loads or after it failed).
    template <class Row>
    std::optional<AdminPage<Row>> watchPage(const FutureProviderFamily<AdminPage<Row>, AdminListQuery>& family);
    void showTotal(int total);

private:
    QString m_defaultField;
    DeskPageText m_searchHint;
    int m_page = 1;
    int m_size = 10;
    QString m_searchText;
    std::optional<TlSort> m_sort;
    DeskSearchField* m_search = nullptr;
    DeskPager* m_pager = nullptr;
};

class DeskAdminUsersPage : public DeskAdminListPage {
    Q_OBJECT
public:
    explicit DeskAdminUsersPage(Container& container, QWidget* parent = nullptr);
    TlDataTable<OrgUserRow>* table() const { return m_table; }

protected:
    TlDataTableBase* makeTable() override;
    void rebuild() override;

private:
    TlDataTable<OrgUserRow>* m_table = nullptr;
};

class DeskAdminTeamsPage : public DeskAdminListPage {
    Q_OBJECT
public:
    explicit DeskAdminTeamsPage(Container& container, QWidget* parent = nullptr);
    TlDataTable<OrgTeamRow>* table() const { return m_table; }
    // The create-team dialog without a row, the team's settings with one; a saved dialog reloads the list.
    void openDialog(const std::optional<OrgTeamRow>& row);
    void remove(const OrgTeamRow& row);

protected:
    TlDataTableBase* makeTable() override;
    void rebuild() override;

private:
    TlDataTable<OrgTeamRow>* m_table = nullptr;
};

class DeskAdminProjectsPage : public DeskAdminListPage {
    Q_OBJECT
public:
    explicit DeskAdminProjectsPage(Container& container, QWidget* parent = nullptr);
    TlDataTable<OrgProjectRow>* table() const { return m_table; }
    void remove(const OrgProjectRow& row);

protected:
    TlDataTableBase* makeTable() override;
    void rebuild() override;

private:
    TlDataTable<OrgProjectRow>* m_table = nullptr;
};

}  // namespace tallowen
