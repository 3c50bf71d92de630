#pragma once
// The members tab of a project: the server-paged, sorted and searched member table with its row actions,
// and the add-member dialog.
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/auth/data/auth_user.h"
#include "features/project_members/data/project_member.h"


namespace tallowen {

class TlStateLayout;

class Container;
class DeskPager;
class DeskSearchField;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPopover;
template <class Row>
class TlDataTable;

// What a row's menu offers the signed-in user.
struct MemberRowActions {
    bool edit = false;
    bool timeOff = false;
    bool toggleActive = false;
    bool remove = false;
    bool any() const { return edit || timeOff || toggleActive || remove; }
    bool operator==(const MemberRowActions&) const = default;
};

// Owners and administrators manage every row but an owner's; the team owner edits their own owner row;
// whoever may remove members removes anyone but themselves. Pending members have no time off or activation.
MemberRowActions memberRowActions(const AuthUser& user, bool mayRemove, const ProjectMemberRow& row);
// The project's own flag when its detail carries one, else owners and administrators; never a guest.
bool mayAddProjectMembers(const AuthUser& user, std::optional<bool> detailFlag);

class DeskProjectMembers : public QWidget {
    Q_OBJECT
public:
    DeskProjectMembers(Container& container, QString projectId, QWidget* parent = nullptr);
    ~DeskProjectMembers() override;

    const ProjectMemberPageQuery& query() const { return m_query; }
    // The row menu, as the "More options" button and a right click open it (none for a row without
    // actions). Shown at `globalPos`.
    void openMenu(const ProjectMemberRow& row, const QPoint& globalPos);
    QWidget* menu() const { return m_menu; }
    TlDataTable<ProjectMemberRow>* table() const { return m_table; }

private:
    void rebuild();
    void setQuery(const ProjectMemberPageQuery& query);
    void refresh();
    void toggleActive(const ProjectMemberRow& row);
    void remove(const ProjectMemberRow& row);

    Container& m_container;
    QString m_projectId;
    ProjectMemberPageQuery m_query;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_count = nullptr;
    DeskSearchField* m_search = nullptr;
    TlButton* m_add = nullptr;
    QWidget* m_area = nullptr;
    TlStateLayout* m_stack = nullptr;
    TlDataTable<ProjectMemberRow>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
    QWidget* m_menuAnchor = nullptr;
    QPointer<QWidget> m_menu;
    std::optional<ProjectMemberRow> m_menuRow;
};

// Opens the add-member dialog of the project and waits until it closes. Each addition and invitation reads the
// project's member lists (the members table, the member list and the task domain's member choices) again as it
// lands, whatever became of the dialog meanwhile; nothing is read once it closed.
QCoro::Task<> showAddProjectMemberDialog(QWidget* context, Container& container, QString projectId);

}  // namespace tallowen
