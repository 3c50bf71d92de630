#pragma once
// The reporting overview ("/reporting/overview"): the organisation's headline cards, the table of its
// teams and, per team, a dialog with the team's distributions, projects and members, from which the
// project and member side panels open over the page.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/widgets/desk_doughnut.h"
#include "desktop/pages/reporting/panels/member_panel.h"
#include "desktop/pages/reporting/panels/project_panel.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/report_team_project.h"
#include "features/reporting/data/report_team.h"
#include "features/reporting/data/team_overview.h"

class QGridLayout;

namespace tallowen {

class Container;
class DeskDoughnut;
class DeskMemberReportPanel;
class DeskOverviewStatCard;
class DeskProjectReportPanel;
class DeskSidePanel;
class ReportArchivedBox;
class StateWatcher;
class TlIconButton;
class TlLabel;
class TlStateLayout;
class TlSwatch;
class TlTabBar;
template <class Row>
class TlDataTable;

// The teams table's members cell: the first three avatars, then "+n" for the others.
QWidget* reportTeamMembersCell(const ReportTeam& team);

// A distribution card: the doughnut of the rows and the legend, "All (total)" first.
class RepDistribution : public QWidget {
    Q_OBJECT
public:
    // A row's colour from the theme: its slice and its legend key in `fill`, its legend words in `text` (the
    // palette's readable form of that colour), both following light and dark. Rows of the service's own
    // colours have those on the slice and the key, and their words in the secondary text colour.
    struct Tone {
        TlColorRole fill;
        TlColorRole text;
    };
    // `tones`, when given, has one entry per row and stands in for the rows' own colours (the service's
    // statuses, whose colours the client chooses).
    RepDistribution(const QString& title, const QList<DistributionRow>& rows, bool translucent,
                    QWidget* parent = nullptr, const QList<Tone>& tones = {});
    DeskDoughnut* chart() const { return m_chart; }
    QStringList legendTexts() const { return m_legend; }
    // The legend's keys, one per row in order (the "All" entry has none).
    const QList<TlSwatch*>& legendKeys() const { return m_keys; }

protected:
    bool event(QEvent* event) override;

private:
    QList<DeskDoughnutSlice> slices() const;

    QList<DistributionRow> m_rows;
    QList<Tone> m_tones;
    bool m_translucent;
    DeskDoughnut* m_chart = nullptr;
    QStringList m_legend;
    QList<TlSwatch*> m_keys;
};

// The distribution cards side by side from 640 px on, one per line below.
class RepGraphs : public QWidget {
    Q_OBJECT
public:
    explicit RepGraphs(const QList<QWidget*>& cards, QWidget* parent = nullptr);
    int columns() const { return m_columns; }
    static int columnsFor(int width) { return width >= 640 ? 2 : 1; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);
    QList<QWidget*> m_cards;
    QGridLayout* m_grid;
    int m_columns = 0;
};

// One team's dialog: the overview, projects and members tabs.
class RepTeamDialog : public QWidget {
    Q_OBJECT
public:
    enum class Tab { overview = 0, projects = 1, members = 2 };
    using Open = std::function<void(const QString& id, const QString& name)>;

    RepTeamDialog(Container& container, ReportTeam team, Open openProject, Open openMember, QWidget* parent = nullptr);
    void setTab(Tab tab);
    Tab tab() const { return m_tab; }
    TlTabBar* tabBar() const { return m_tabBar; }
    QWidget* tabView() const { return m_view; }
    QSize sizeHint() const override { return {980, 680}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTab();

    Container& m_container;
    ReportTeam m_team;
    Open m_openProject;
    Open m_openMember;
    Tab m_tab = Tab::overview;
    TlLabel* m_title;
    TlIconButton* m_close;
    TlTabBar* m_tabBar;
    QWidget* m_area;
    QPointer<QWidget> m_view;
};

class DeskRepOverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRepOverviewPage(Container& container, QWidget* parent = nullptr);
    ~DeskRepOverviewPage() override;

    void openTeam(const ReportTeam& team);
    void openProject(const QString& id, const QString& name);
    void openMember(const QString& id, const QString& name);
    void closePanel();

    // The period the member panel opens with (the last one chosen while the page lives).
    const MembersReportQuery& memberPeriod() const { return m_period; }
    TlLabel* title() const { return m_title; }
    ReportArchivedBox* archivedBox() const { return m_archived; }
    QList<DeskOverviewStatCard*> cards() const { return m_cards; }
    QWidget* cardsState() const;
    TlDataTable<ReportTeam>* teamsTable() const { return m_teams; }
    QWidget* teamsState() const;
    DeskSidePanel* sidePanel() const;
    DeskProjectReportPanel* projectPanel() const { return m_projectPanel; }
    DeskMemberReportPanel* memberPanel() const { return m_memberPanel; }
    // "m:<id>" or "p:<id>" of the open panel, else empty.
    QString panelKey() const;

private:
    void rebuild();
    void showPanel();

    Container& m_container;
    MembersReportQuery m_period;
    struct Selection {
        QString id;
        bool member = false;
        QString name;
    };
    std::optional<Selection> m_open;
    std::optional<OverviewStats> m_stats;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlLabel* m_subtitle;
    TlLabel* m_teamsHeading;
    ReportArchivedBox* m_archived;
    QWidget* m_cardsArea;
    QWidget* m_cardsRow;
    TlStateLayout* m_cardsStack;
    QList<DeskOverviewStatCard*> m_cards;
    TlStateLayout* m_teamsStack;
    TlDataTable<ReportTeam>* m_teams;
    QPointer<DeskSidePanel> m_side;
    QPointer<DeskProjectReportPanel> m_projectPanel;
    QPointer<DeskMemberReportPanel> m_memberPanel;
};

}  // namespace tallowen
