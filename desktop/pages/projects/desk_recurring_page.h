#pragma once
// The team's recurring tasks across projects at "/projects/recurring-tasks": five filters, one server-paged
// table of ten columns sorted by the service, and the pager. A click opens the task. The page reads only;
// schedules change in the task's details.
//
// The page keeps one value, the current RecurringQuery; every change makes a new query (and so a new page
// of recurringPageProvider) and goes back to page 1, except a page change.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/recurring/data/recurring_tasks_api.h"

class QStackedWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMultiFilter;
class DeskPager;
class StateWatcher;
class TlLabel;
class TlStatePart;
template <class Row>
class TlDataTable;

// "Create new task" or "Change status".
QString recurringModeLabel(const AppLocalizations& l10n, RecurringMode mode);
// The schedule of a row in words: "Daily", "Weekly on Mon, Wed", "Monthly on day 15", "Every 3 days", ...
// Weekdays are numbered from Sunday (0) and named in `locale`.
QString recurringSummary(const AppLocalizations& l10n, const RecurringTaskRow& row, const QLocale& locale);

class DeskRecurringPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskRecurringPage(Container& container, QWidget* parent = nullptr);
    ~DeskRecurringPage() override;

    const RecurringQuery& query() const { return m_query; }
    TlDataTable<RecurringTaskRow>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    DeskMultiFilter* projectsFilter() const { return m_projects; }
    DeskMultiFilter* assigneesFilter() const { return m_assignees; }
    DeskMultiFilter* modesFilter() const { return m_modes; }
    DeskMultiFilter* typesFilter() const { return m_types; }
    DeskMultiFilter* prioritiesFilter() const { return m_priorities; }
    // The state view in the table's place (skeleton or error), or null while the table shows.
    QWidget* stateView() const;

    // Applies a change of the filters or the sort and goes back to page 1.
    void filter(const std::function<void(RecurringQuery&)>& change);

private:
    void build();
    void rebuild();
    void updateFilters();

    Container& m_container;
    RecurringQuery m_query;
    StateWatcher* m_watcher = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_subtitle = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMultiFilter* m_assignees = nullptr;
    DeskMultiFilter* m_modes = nullptr;
    DeskMultiFilter* m_types = nullptr;
    DeskMultiFilter* m_priorities = nullptr;
    QStackedWidget* m_stack = nullptr;
    TlDataTable<RecurringTaskRow>* m_table = nullptr;
    TlStatePart* m_stateHolder = nullptr;
    DeskPager* m_pager = nullptr;
};

}  // namespace tallowen
