#pragma once
// The members report ("/reporting/members"): the team's members with their task counts for a period, in a
// server-paged table with a search, the period chip, the include-archived box and the spreadsheet export;
// a row opens the member's side panel over the page.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "features/reporting/data/members_report.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskPager;
class DeskReportDuration;
class DeskSearchField;
class DeskSidePanel;
class DeskTaskBarLegend;
class ReportArchivedBox;
class StateWatcher;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;

class DeskRepMembersPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRepMembersPage(Container& container, QWidget* parent = nullptr);
    ~DeskRepMembersPage() override;

    // The query in use (the include-archived switch applied).
    const MembersReportQuery& query() const { return m_query; }
    void setQuery(const MembersReportQuery& query);
    void openMember(const QString& memberId, const QString& name);
    void closeMember();
    void exportMembers();

    TlLabel* title() const { return m_title; }
    TlDataTable<MembersReportRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskSearchField* search() const { return m_search; }
    DeskReportDuration* period() const { return m_period; }
    DeskTaskBarLegend* legend() const { return m_legend; }
    DeskMenuChip* exportMenu() const { return m_export; }
    ReportArchivedBox* archivedBox() const { return m_archived; }
    DeskMemberReportPanel* memberPanel() const { return m_memberPanel; }
    DeskSidePanel* sidePanel() const { return m_side; }
    QWidget* stateView() const;

private:
    void rebuild();
    void showPanel();

    Container& m_container;
    MembersReportQuery m_query;
    std::optional<std::pair<QString, QString>> m_open;  // member id and name
    TlAnswer<MembersReportQuery, MembersReportResult> m_answer;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    DeskMenuChip* m_export;
    ReportArchivedBox* m_archived;
    DeskSearchField* m_search;
    DeskReportDuration* m_period;
    DeskTaskBarLegend* m_legend;
    QWidget* m_area;
    TlStateLayout* m_stack;
    TlDataTable<MembersReportRow>* m_table;
    DeskPager* m_pager;
    QPointer<DeskSidePanel> m_side;
    QPointer<DeskMemberReportPanel> m_memberPanel;
};

}  // namespace tallowen
