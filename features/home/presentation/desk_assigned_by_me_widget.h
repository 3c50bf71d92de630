#pragma once
// The desktop Home card of the open tasks the member gave to others. In the main column: a project and an
// assignee filter over a table sorted by the service (name, project or due date), whose due dates can be
// changed in place; in the side column: a short list that ignores the main column's choices. A link opens
// the my-tasks page on its assigned-by-me view.
//
//   auto* card = new DeskAssignedByMeWidget(container, HomeColumn::main, actions, menuActions);
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/async.h"
#include "features/home/data/home_api.h"
#include "features/home/presentation/desk_home_card.h"

namespace tallowen {

class Container;
class DeskMultiFilter;
class StateWatcher;
class TlTextButton;
template <class Row>
class TlDataTable;
template <class Value, class Child>
class TlKeyedList;

// What the card asks of the page that places it.
struct DeskAssignedByMeActions {
    std::function<void(const QString& taskId, const QString& projectId)> openTask;
    // Goes to a location ("/home/my-tasks?filter=assigned-by-me", a project's route).
    std::function<void(const QString& location)> navigate;
    // Opens the quick task sheet.
    std::function<void()> assignNew;
    // The due-date sheet over `context`, titled `title`, holding `current`, with `now` as today: nothing when
    // dismissed, else the chosen date (none when cleared).
    std::function<QCoro::Task<std::optional<std::optional<QDateTime>>>(QWidget* context, std::optional<QDateTime> current,
                                                                       QDateTime now, QString title)>
        pickDate;
};

class DeskAssignedByMeWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 42;
    static constexpr int kSideListMaxHeight = 520;

    DeskAssignedByMeWidget(Container& container, HomeColumn column, DeskAssignedByMeActions actions,
                           DeskWidgetMenuActions menuActions = {}, QWidget* parent = nullptr);
    ~DeskAssignedByMeWidget() override;

    // The query the card starts with: the assigned-by-me view by due date, ascending, 50 rows.
    static MyTasksQuery defaultQuery();
    // The table's height for `tasks` rows: between 3 and 10 rows of 42 px, the header and the border.
    static int tableHeightFor(qsizetype tasks);
    // The query in force: the card's own in the main column, the default one in the side column.
    MyTasksQuery effectiveQuery() const;
    bool isWide() const { return m_column == HomeColumn::main; }
    void setQuery(const MyTasksQuery& query);

    DeskHomeCard* card() const { return m_card; }
    DeskHomeStates<HomeTaskPage>* states() const { return m_states; }
    TlDataTable<HomeTask>* table() const { return m_table; }
    DeskMultiFilter* projectFilter() const { return m_projects; }
    DeskMultiFilter* assigneeFilter() const { return m_assignees; }
    TlTextButton* viewAllLink() const { return m_viewAll; }
    QWidget* sideList() const { return m_list; }
    // Runs the due-date change of a row, as a tap on its due cell does.
    void pickDue(const HomeTask& task);

private:
    void rebuild();
    QWidget* build(const HomeTaskPage& page, QWidget* shown);
    void showFilterOptions(const MyTasksQuery& query);
    QWidget* buildTable(const HomeTaskPage& page);
    QWidget* buildList(const HomeTaskPage& page);
    void showSideRows(const HomeTaskPage& page);

    Container& m_container;
    HomeColumn m_column;
    DeskAssignedByMeActions m_actions;
    MyTasksQuery m_query;
    StateWatcher* m_watcher = nullptr;
    DeskHomeCard* m_card = nullptr;
    DeskHomeStates<HomeTaskPage>* m_states = nullptr;
    TlDataTable<HomeTask>* m_table = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMultiFilter* m_assignees = nullptr;
    TlTextButton* m_viewAll = nullptr;
    QPointer<QWidget> m_wideBody;  // the wide card's body, handed each new page
    QString m_wideLanguage;
    QWidget* m_list = nullptr;
    QPointer<QWidget> m_sideBody;               // the side column's body, handed each new page
    TlKeyedList<HomeTask, QWidget>* m_sideRows = nullptr;  // its rows, by task
};

}  // namespace tallowen
