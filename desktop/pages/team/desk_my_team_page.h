#pragma once
// The my-team page ("/home/my-team", and under the settings as "Team Members"): the active team's members
// in a server-paged table with search, inline name and job title edits, the row actions, and the bulk
// assignment of a team lead, a department or a practice to the selected members.
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/auth/data/auth_user.h"
#include "features/teams/data/team_member.h"


namespace tallowen {

class TlStateLayout;

class AppLocalizations;
class Container;
class DeskPager;
class DeskSearchField;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPopover;
template <class Row>
class TlDataTable;
template <class Row>
struct TlColumn;

// Owners and administrators manage every row but the owner's.
bool mayManageMember(const AuthUser& user, const TeamMemberRow& row);
// The violet pill: the owner, or a role named exactly "Admin".
bool memberPillIsViolet(const TeamMemberRow& row);

class DeskMyTeamPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskMyTeamPage(Container& container, bool forSettings = false, QWidget* parent = nullptr);
    ~DeskMyTeamPage() override;

    TlDataTable<TeamMemberRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* search() const { return m_search; }
    TlButton* inviteButton() const { return m_invite; }
    QWidget* bulkBar() const { return m_bulkBar; }
    TlLabel* title() const { return m_title; }
    QSet<QString> selection() const { return m_selection; }
    void setSelection(const QSet<QString>& selection);

    // The row actions at `globalPos` (nothing for a row the user may not manage).
    void openMenu(const TeamMemberRow& row, const QPoint& globalPos);
    QWidget* rowMenu() const;
    void editMember(const TeamMemberRow& row);
    void bulkOrganization(bool department);
    void bulkTeamLead();
    void rename(const TeamMemberRow& row, const QString& name);
    void setJobTitle(const TeamMemberRow& row, const QString& text);

private:
    void rebuild();
    // Its steps: the page's texts, the table's columns and their cells.
    void showTexts(const AppLocalizations& l10n, bool manager);
    QList<TlColumn<TeamMemberRow>> memberColumns(const AppLocalizations& l10n, const AuthUser& user);
    QWidget* memberCell(const AuthUser& user, const TeamMemberRow& r, const AppLocalizations& l10n);
    QWidget* actionsCell(const AuthUser& user, const TeamMemberRow& r);
    void toggleActive(const TeamMemberRow& row);
    void remove(const TeamMemberRow& row);
    QList<TeamMemberRow> selectedRows() const;

    Container& m_container;
    bool m_forSettings;
    StateWatcher* m_watcher;
    QSet<QString> m_selection;
    QList<TeamMemberRow> m_rows;
    bool m_hasPage = false;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    DeskSearchField* m_search;
    TlButton* m_invite;
    QWidget* m_bulkBar;
    TlLabel* m_selectedCount;
    TlButton* m_bulkLead;
    TlButton* m_bulkDepartment;
    TlButton* m_bulkPractice;
    QWidget* m_area;
    TlStateLayout* m_stack;
    TlDataTable<TeamMemberRow>* m_table;
    DeskPager* m_pager;
    QPointer<TlPopover> m_menu;
    QWidget* m_menuAnchor = nullptr;
    std::optional<QString> m_menuRow;
};

}  // namespace tallowen
