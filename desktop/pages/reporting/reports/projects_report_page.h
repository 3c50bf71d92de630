#pragma once
// The projects report ("/reporting/projects"): the team's projects in a server-paged table with inline
// edits of status, health, category and dates, or in folding groups; a search, seven filters, the column
// chooser, the include-archived box, the spreadsheet export, and a row's project panel over the page.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/desk_column_chooser.h"
#include "core/widgets/tl_answer.h"
#include "desktop/pages/reporting/panels/project_panel.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_keyed.h"
#include "features/reporting/data/projects_report.h"

class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskListFilter;
class DeskMenuChip;
class DeskPager;
class DeskProjectReportPanel;
class DeskSearchField;
class DeskSegmented;
class RepGroupCard;
class DeskSidePanel;
class ReportArchivedBox;
class ReportFoldLine;
class StateWatcher;
class TlButton;
class TlLabel;
class TlStateLayout;

// A report text made plain: every tag one blank, runs of white space one blank, trimmed.
QString projectsReportPlain(const QString& text);

// An editable cell: the value and a drop-down arrow; a click, Return or Space runs `open`.
class ReportChooseCell : public TlButtonBase {
    Q_OBJECT
public:
    ReportChooseCell(QWidget* display, const QString& hint, std::function<void(QWidget* anchor)> open,
                     QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// What the table's cells need besides the row: the edit menus' choices (as loaded when the columns were
// made), the day format and the edit runner.
struct ProjectsReportCells {
    struct Choice {
        QString id;
        QString name;
        std::optional<QString> color;
    };
    QList<Choice> statuses;
    QList<Choice> healths;
    QList<Choice> categories;
    std::function<QString(const std::optional<QString>&)> day;
    // Runs a command for the row's project: 0 status, 1 health, 2 category.
    std::function<void(int kind, const QString& projectId, const QString& choiceId)> choose;
    // Opens the date picker for the row's start (true) or end date.
    std::function<void(const ProjectsReportRow& row, bool start)> pickDate;
};

// The column of `key` (one of the fourteen) with its header and its cells. The cells keep the catalogue and
// copies of what `cells` holds: a row may be bound after a change of language, before the columns are made again.
TlColumn<ProjectsReportRow> projectsReportColumn(const QString& key, std::shared_ptr<const AppLocalizations> l10n,
                                                 const ProjectsReportCells& cells);

// The projects in folding groups of one grouping.
class RepGroupedProjects : public QWidget {
    Q_OBJECT
public:
    RepGroupedProjects(Container& container, std::function<void(const ProjectsReportRow&)> open,
                       QWidget* parent = nullptr);
    void setKey(const ProjectGroupsKey& key);
    void toggle(const QString& groupId);
    void showMore(const QString& groupId);
    bool isCollapsed(const QString& groupId) const { return m_collapsed.contains(groupId); }
    int limitOf(const QString& groupId) const { return m_limits.value(groupId, 10); }
    // The display name of a group's name from the service.
    static QString displayName(const AppLocalizations& l10n, const QString& name,
                               ProjectsGroupBy by = ProjectsGroupBy::category);
    // The groups shown, in the service's order.
    const QList<ProjectsReportGroup>& groups() const { return m_groups; }
    // The project rows a group shows now (0 while it is folded).
    int shownRows(const QString& groupId) const { return m_shownRows.value(groupId); }
    // The card of a group, while it shows.
    QWidget* card(const QString& groupId) const;
    QWidget* stateView() const;

private:
    void rebuild();
    void fillCard(RepGroupCard* card, const ProjectsReportGroup& group);

    Container& m_container;
    std::function<void(const ProjectsReportRow&)> m_open;
    std::optional<ProjectGroupsKey> m_key;
    QSet<QString> m_collapsed;
    QHash<QString, int> m_limits;
    QHash<QString, int> m_shownRows;
    QList<ProjectsReportGroup> m_groups;
    TlAnswer<ProjectGroupsKey, QList<ProjectsReportGroup>> m_answer;
    TlKeyedList<ProjectsReportGroup, RepGroupCard>* m_cards;
    StateWatcher* m_watcher;
    TlStateLayout* m_stack;
    QWidget* m_list;
    QVBoxLayout* m_column;
};

class DeskRepProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRepProjectsPage(Container& container, QWidget* parent = nullptr);
    ~DeskRepProjectsPage() override;

    // The query in use (the include-archived switch applied).
    const ProjectsReportQuery& query() const { return m_query; }
    void change(const std::function<ProjectsReportQuery(const ProjectsReportQuery&)>& change);
    void setGrouped(bool grouped);
    void setGroupBy(ProjectsGroupBy groupBy);
    void setHidden(const QSet<QString>& hidden);
    void openProject(const ProjectsReportRow& row);
    void closeProject();
    void exportProjects();
    // Runs one inline edit: 0 status, 1 health, 2 category, 3 start date, 4 end date.
    void edit(int kind, const QString& projectId, const QString& value);
    void pickDate(const ProjectsReportRow& row, bool start);

    bool isGrouped() const { return m_grouped; }
    ProjectsGroupBy groupBy() const { return m_groupBy; }
    const QSet<QString>& hidden() const { return m_columns.hidden(); }
    // The columns shown, in table order.
    QStringList shownColumns() const;
    static QStringList allColumns();

    TlLabel* title() const { return m_title; }
    DeskSearchField* search() const { return m_search; }
    TlDataTable<ProjectsReportRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskMenuChip* exportMenu() const { return m_export; }
    ReportArchivedBox* archivedBox() const { return m_archived; }
    // The filters by their query field ("status", "health", "category", "priority", "client", "team",
    // "manager"); a filter not offered is hidden.
    DeskListFilter* filter(const QString& field) const { return m_filters.value(field); }
    TlButton* clearButton() const { return m_clear; }
    DeskSegmented* viewSwitch() const { return m_view; }
    DeskColumnChooser* columnChooser() const { return m_chooser; }
    DeskMenuChip* groupChip() const { return m_groupChip; }
    RepGroupedProjects* groupedView() const { return m_groupedView; }
    DeskSidePanel* sidePanel() const;
    DeskProjectReportPanel* projectPanel() const { return m_panel; }
    QWidget* stateView() const;

private:
    void rebuild();
    void rebuildFilters(const AppLocalizations& l10n);
    void showPanel();

    Container& m_container;
    ProjectsReportQuery m_query;
    bool m_grouped = false;
    ProjectsGroupBy m_groupBy = ProjectsGroupBy::category;
    DeskColumnSet m_columns;
    std::optional<ProjectsReportRow> m_selected;
    TlAnswer<ProjectsReportQuery, ProjectsReportResult> m_answer;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    DeskMenuChip* m_export;
    ReportArchivedBox* m_archived;
    DeskSearchField* m_search;
    QHash<QString, DeskListFilter*> m_filters;
    TlButton* m_clear;
    DeskSegmented* m_view;
    DeskColumnChooser* m_chooser;
    DeskMenuChip* m_groupChip;
    QWidget* m_listArea;
    TlStateLayout* m_stack;
    TlDataTable<ProjectsReportRow>* m_table;
    DeskPager* m_pager;
    QWidget* m_body;
    RepGroupedProjects* m_groupedView = nullptr;
    QPointer<DeskSidePanel> m_side;
    QPointer<DeskProjectReportPanel> m_panel;
};

}  // namespace tallowen
