#pragma once
// "/settings/teams": the teams the user owns or belongs to, paged on the client, each renamed in a dialog.
#include <QCoroTask>
#include <QString>

#include "desktop/widgets/desk_page_frame.h"
#include "features/settings/data/teams_settings_api.h"

namespace tallowen {

class DeskPager;
template <class Row>
class TlDataTable;

class DeskSetTeamsPage : public DeskPageFrame {
    Q_OBJECT
public:
    explicit DeskSetTeamsPage(Container& container, QWidget* parent = nullptr);

    void setPage(int page);
    void setPageSize(int size);
    // Opens the rename dialog; the list and the user's teams reload after a rename.
    void rename(const Team& team);
    TlDataTable<Team>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }

protected:
    QWidget* buildContent() override;
    void rebuild() override;

private:
    int m_page = 1;
    int m_size = 20;
    TlDataTable<Team>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
};

// The rename dialog of a team: true once the name was saved.
QCoro::Task<bool> showTeamRenameDialog(QWidget* context, Container& container, Team team);

}  // namespace tallowen
