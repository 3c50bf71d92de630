#pragma once
// The time-logs report ("/reporting/time-sheet-logs"): the time the team logged in a period, one row per
// entry, one row per task, or summed by member, project or client, in a server-paged table under a search,
// the period chip, the filters, the view switch and the grouping; an entry opens its task, a group opens
// the dialog of its entries.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_answer.h"
#include "features/reporting/data/time_logs_api.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class DeskTimeLogsPeriod;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;
class TlStateLayout;
template <class Row>
class TlDataTable;
template <class Row>
struct TlColumn;

// The columns of the entries of the page (`inTaskView`: one row per task) and of the group dialog
// (`dialog`: no client and no sorting); `withMember` adds the member.
QList<TlColumn<TimeLogRow>> timeLogEntryColumns(const QObject* context, bool dialog, bool inTaskView, bool withMember);

// The entries behind one group, 25 at a time: "Load more" (the default button) appends the next page; a
// row closes the dialog and opens its task. It loads its pages itself, so they add up; a reply after the
// dialog closed is dropped.
class DeskGroupEntriesDialog : public QWidget {
    Q_OBJECT
public:
    DeskGroupEntriesDialog(Container& container, const QString& title, int expectedTotal, TimeLogsQuery query,
                           QWidget* parent = nullptr);
    ~DeskGroupEntriesDialog() override;

    const TimeLogsQuery& query() const { return m_query; }
    const QList<TimeLogRow>& rows() const { return m_rows; }
    int total() const { return m_total; }
    int lastPage() const { return m_page; }
    bool isLoading() const { return m_loading; }
    void loadMore();

    TlLabel* title() const { return m_title; }
    TlLabel* footer() const { return m_footer; }
    TlButton* loadMoreButton() const { return m_more; }
    TlIconButton* closeButton() const { return m_close; }
    TlDataTable<TimeLogRow>* table() const { return m_table; }
    QWidget* stateView() const;

    QSize sizeHint() const override;

signals:
    // A row was chosen: the dialog closes, then the page goes to its task.
    void taskChosen(const QString& projectId, const QString& taskId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(int page);
    void refresh();

    Container& m_container;
    TimeLogsQuery m_query;
    QList<TimeLogRow> m_rows;
    int m_page = 0;
    int m_total;
    bool m_loading = true;
    std::exception_ptr m_error;
    TlLabel* m_title;
    TlIconButton* m_close;
    QWidget* m_area;
    TlStateLayout* m_stack;
    TlDataTable<TimeLogRow>* m_table;
    TlLabel* m_footer;
    TlButton* m_more;
};

class DeskTimeLogsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimeLogsPage(Container& container, QWidget* parent = nullptr);
    ~DeskTimeLogsPage() override;

    const TimeLogsQuery& query() const { return m_query; }
    void setQuery(const TimeLogsQuery& query);
    void exportLogs(bool all, bool csv);
    // Opens the entries of a group of the grouped table.
    DeskGroupEntriesDialog* openGroup(const TimeLogGroupRow& group);
    DeskGroupEntriesDialog* groupDialog() const { return m_dialog; }

    TlLabel* title() const { return m_title; }
    TlLabel* summary() const { return m_summary; }
    DeskMenuChip* exportMenu() const { return m_export; }
    DeskSearchField* search() const { return m_search; }
    DeskTimeLogsPeriod* period() const { return m_period; }
    DeskMultiFilter* memberFilter() const { return m_members; }
    DeskMultiFilter* projectFilter() const { return m_projects; }
    DeskMultiFilter* clientFilter() const { return m_clients; }
    DeskMultiFilter* practiceFilter() const { return m_practices; }
    DeskMultiFilter* billableFilter() const { return m_billable; }
    TlButton* clearButton() const { return m_clear; }
    DeskSegmented* viewSwitch() const { return m_view; }
    DeskMenuChip* groupChip() const { return m_group; }
    TlDataTable<TimeLogRow>* entriesTable() const { return m_entries; }
    TlDataTable<TimeLogGroupRow>* groupsTable() const { return m_groups; }
    DeskPager* pager() const { return m_pager; }
    QWidget* stateView() const;

private:
    void rebuild();
    void updateFilters();
    void updateColumns();

    Container& m_container;
    TimeLogsQuery m_query;
    QString m_columnsFor;  // the view, grouping and language the tables' columns were made for
    TlAnswer<TimeLogsQuery, TimeLogsResult<TimeLogRow>> m_rowsAnswer;
    TlAnswer<TimeLogsQuery, TimeLogsResult<TimeLogGroupRow>> m_groupsAnswer;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlLabel* m_summary;
    DeskMenuChip* m_export;
    DeskSearchField* m_search;
    DeskTimeLogsPeriod* m_period;
    DeskMultiFilter* m_members;
    DeskMultiFilter* m_projects;
    DeskMultiFilter* m_clients;
    DeskMultiFilter* m_practices;
    DeskMultiFilter* m_billable;
    TlButton* m_clear;
    DeskSegmented* m_view;
    DeskMenuChip* m_group;
    QWidget* m_area;
    TlStateLayout* m_stack;
    QWidget* m_box;
    TlDataTable<TimeLogRow>* m_entries;
    TlDataTable<TimeLogGroupRow>* m_groups;
    DeskPager* m_pager;
    QPointer<DeskGroupEntriesDialog> m_dialog;
};

}  // namespace tallowen
