#pragma once
// The all-tasks report ("/reporting/all-tasks"): every task of the team's projects in one server-paged,
// server-sorted table under six headline counts, with a row of filters, the column chooser and the CSV
// and spreadsheet exports; a row opens its task in its project.
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/desk_column_chooser.h"
#include "core/widgets/tl_answer.h"
#include "features/reporting/data/all_tasks_report.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskPager;
class DeskSearchField;
class ReportArchivedBox;
class ReportFigureCard;
class StateWatcher;
class TlButton;
class TlChip;
class TlDateRangePicker;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;
template <class Row>
struct TlColumn;

// The table's columns in their fixed order: the task and the `shown` ones.
QList<TlColumn<AllTasksRow>> allTasksColumns(const QObject* context, const QStringList& shown);

class DeskRepTasksPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRepTasksPage(Container& container, QWidget* parent = nullptr);
    ~DeskRepTasksPage() override;

    // The query in use (the include-archived switch applied).
    const AllTasksQuery& query() const { return m_query; }
    void setQuery(const AllTasksQuery& query);
    void exportTasks(bool excel);
    TlDateRangePicker* pickRange();
    // The phase choices' key: the chosen project ids sorted and joined by ",".
    static QString phasesKey(const TextSet& projectIds);

    TlLabel* title() const { return m_title; }
    QList<ReportFigureCard*> cards() const { return m_cards; }
    DeskMenuChip* exportMenu() const { return m_export; }
    ReportArchivedBox* archivedBox() const { return m_archived; }
    DeskSearchField* search() const { return m_search; }
    DeskMultiFilter* projectFilter() const { return m_projects; }
    DeskMultiFilter* statusFilter() const { return m_statuses; }
    DeskMultiFilter* priorityFilter() const { return m_priorities; }
    DeskMultiFilter* assigneeFilter() const { return m_assignees; }
    DeskMultiFilter* teamFilter() const { return m_teams; }
    DeskMultiFilter* clientFilter() const { return m_clients; }
    DeskMultiFilter* labelFilter() const { return m_labels; }
    DeskMultiFilter* phaseFilter() const { return m_phases; }
    DeskMenuChip* datesChip() const { return m_dates; }
    DeskMenuChip* billableChip() const { return m_billable; }
    DeskMenuChip* completionChip() const { return m_completion; }
    TlChip* subtasksChip() const { return m_subtasks; }
    TlButton* clearButton() const { return m_clear; }
    DeskColumnChooser* columnChooser() const { return m_chooser; }
    TlDataTable<AllTasksRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    QWidget* stateView() const;

    static inline const QString kPath = QStringLiteral("/reporting/all-tasks");

private:
    // What the page keeps with its entry of the window's history, for Back and Forward.
    struct KeptState {
        AllTasksQuery query;
        QSet<QString> hidden;
    };

    void rebuild();
    void buildFilterRow(QVBoxLayout* column);
    void buildTable(QVBoxLayout* column);
    void connectControls();
    void updateFilters();
    void updateListFilters();
    void updateChoiceFilters();
    void updateColumns();
    void keep();

    Container& m_container;
    AllTasksQuery m_query;
    DeskColumnSet m_columns;
    QString m_shownColumns;  // the shown keys and language the table's columns were made for
    TlAnswer<AllTasksQuery, AllTasksReport> m_answer;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    DeskMenuChip* m_export;
    ReportArchivedBox* m_archived;
    QList<ReportFigureCard*> m_cards;
    DeskSearchField* m_search;
    DeskMultiFilter* m_projects;
    DeskMultiFilter* m_statuses;
    DeskMultiFilter* m_priorities;
    DeskMultiFilter* m_assignees;
    DeskMultiFilter* m_teams;
    DeskMultiFilter* m_clients;
    DeskMultiFilter* m_labels;
    DeskMultiFilter* m_phases;
    DeskMenuChip* m_dates;
    DeskMenuChip* m_billable;
    DeskMenuChip* m_completion;
    TlChip* m_subtasks;
    TlButton* m_clear;
    DeskColumnChooser* m_chooser;
    QWidget* m_area;
    TlStateLayout* m_stack;
    TlDataTable<AllTasksRow>* m_table;
    DeskPager* m_pager;
};

}  // namespace tallowen
