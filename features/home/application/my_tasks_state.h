#pragma once
// The my-tasks table's state: the query the table asks for, the page and filter choices it loads, the
// grouping of an unsorted page by due date, and the inline edits of a row's status and due date.
//
//   auto* ctl = container.read(myTasksQueryProvider.notifier());
//   ctl->update([](MyTasksQuery q) { q.search = "report"; return q; });   // back to page 1
//   co_await container.read(myTasksEditsProvider)->setStatus(task, status);  // then the page reloads
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/home/data/home_api.h"

namespace tallowen {

class MyTasksQueryController : public Notifier<MyTasksQuery> {
public:
    MyTasksQuery build() override { return {}; }
    // A fresh query on `view`: the search and the sort column kept, ascending, page 1, 25 rows, no filters.
    void setView(MyTasksView view);
    // setView with the current view.
    void clearFilters();
    // Applies the change; when it leaves the page as it was, the table goes back to page 1.
    void update(const std::function<MyTasksQuery(MyTasksQuery)>& change);
    // Only the page changes.
    void setPage(int page);
};

// Disposed when nothing watches it, so the table starts from the default query when opened anew.
extern const NotifierProvider<MyTasksQueryController> myTasksQueryProvider;
TALLOWEN_EXTERN_NOTIFIER(myTasksQueryProvider);
// The page of the current query, for the signed-in user's time zone ("UTC" without one).
extern const FutureProvider<HomeTaskPage> myTasksPageProvider;
TALLOWEN_EXTERN_FUTURE(myTasksPageProvider);
// The filter menus' choices of a view.
extern const FutureProviderFamily<MyTasksFilterOptions, MyTasksView> myTasksFilterOptionsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(myTasksFilterOptionsProvider);

// The row groups of an unsorted page, in display order.
enum class DueGroup { overdue, today, upcoming, noDueDate };

// Groups the tasks by their local due day against `now`, the day alone deciding (as the page's counts count
// them: a task due today is due today, whatever the service's overdue flag says); the tasks keep their order
// within a group, empty groups are left out.
QList<std::pair<DueGroup, QList<HomeTask>>> dueGroupsOf(const QList<HomeTask>& tasks, const QDateTime& now);

// A row's status and due-date changes: sent over the realtime socket and awaited; the page reloads only
// after a change succeeded (nothing is changed locally before).
class MyTasksEdits {
public:
    explicit MyTasksEdits(Ref ref) : ref_(std::move(ref)) {}
    MyTasksEdits(const MyTasksEdits&) = delete;
    MyTasksEdits& operator=(const MyTasksEdits&) = delete;

    QCoro::Task<> setStatus(HomeTask task, StatusOption status);
    // None clears the due date; the date sent is the local day of `due`.
    QCoro::Task<> setDueDate(HomeTask task, std::optional<QDateTime> due);

private:
    Ref ref_;
};

extern const Provider<std::shared_ptr<MyTasksEdits>> myTasksEditsProvider;
TALLOWEN_EXTERN_PROVIDER(myTasksEditsProvider);

// The desktop assigned-by-me card's page of a query (one value per query), for the signed-in user's time zone.
// A due-date change from the card invalidates the whole family.
extern const FutureProviderFamily<HomeTaskPage, MyTasksQuery> deskAssignedByMePageProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(deskAssignedByMePageProvider);

// The five tasks the member gave to others, earliest due first, for the compact Home; reloads on a team
// switch and when the time zone changes.
extern const FutureProvider<QList<AssignedTask>> assignedByMeProvider;
TALLOWEN_EXTERN_FUTURE(assignedByMeProvider);

}  // namespace tallowen
