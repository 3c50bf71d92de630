#pragma once
// The time entries page of the projects area ("/projects/time-entries"): the time members logged on tasks,
// with today's and this week's totals, the filters, a grouping, the CSV export, and the entries as a flat
// table or a grouped list with a pager. Members change or delete the entries they may.
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/widgets/tl_keyed.h"
#include "features/time/data/time_entries.h"
#include "features/time/data/time_entries_query.h"

class QStackedWidget;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class StateWatcher;
class TlLabel;
class TlStatePart;
template <class Row>
class TlDataTable;

// The page to show after deleting an entry: one back when it was the only entry of a page after the first.
int timeEntriesPageAfterDelete(int page, bool onlyEntry);
// A tile's non-billable time: the total less the billable time, never below zero.
int timeEntriesNonBillable(int total, int billable);

class DeskTimeEntriesPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimeEntriesPage(Container& container, QWidget* parent = nullptr);
    ~DeskTimeEntriesPage() override;

    const TimeEntriesQuery& query() const { return m_query; }
    // Applies a change of the query and returns to page 1; the scope and grouping controls also save them
    // as the member's preference (without waiting).
    void change(const std::function<void(TimeEntriesQueryFields&)>& edit, bool savePreference = false);
    // Loads whatever is shown again.
    void reload();
    // Asks, deletes, steps back a page when the entry was the only one of its page, and reloads.
    void deleteEntry(const TimeEntryRow& entry, bool onlyEntry);
    void editEntry(const TimeEntryRow& entry);
    bool canEdit(const TimeEntryRow& entry) const;
    QList<TlLabel*> tileValues() const { return m_tileValues; }
    QWidget* body() const;

private:
    void rebuild();
    void buildPage();
    void buildHeader(QVBoxLayout* column);
    void buildTiles(QVBoxLayout* column);
    void buildFilters(QVBoxLayout* column);
    void buildBody(QVBoxLayout* column);
    void updateFilters();
    void showFlat(const TimeEntriesPage& page);
    void showGrouped(const TimeEntriesGroups& groups);
    QWidget* actionsFor(const TimeEntryRow& entry, bool onlyEntry);
    void exportCsv(bool everything);
    void pickCustomRange();

    Container& m_container;
    StateWatcher* m_watcher;
    TimeEntriesQuery m_query;
    bool m_ready = false;
    bool m_expandedScope = false;
    QSet<QString> m_expanded;
    QVBoxLayout* m_column;
    QWidget* m_skeleton = nullptr;
    QWidget* m_content = nullptr;
    QList<TlLabel*> m_tileValues;
    DeskSegmented* m_scope = nullptr;
    DeskSearchField* m_search = nullptr;
    DeskMenuChip* m_dates = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMultiFilter* m_people = nullptr;
    DeskMultiFilter* m_clients = nullptr;
    DeskMultiFilter* m_statuses = nullptr;
    DeskMultiFilter* m_priorities = nullptr;
    DeskMultiFilter* m_billable = nullptr;
    DeskMenuChip* m_group = nullptr;
    DeskSegmented* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    TlDataTable<TimeEntryRow>* m_table = nullptr;
    QWidget* m_groupedHolder = nullptr;
    TlStatePart* m_state = nullptr;  // loading, a failure or no entries, in the body's place
    TlKeyedList<TimeEntryGroup, QWidget>* m_groups = nullptr;  // the grouped view's cards
    bool m_groupsOnlyOne = false;  // the grouped view holds a single entry
    DeskPager* m_pager = nullptr;
};

}  // namespace tallowen
