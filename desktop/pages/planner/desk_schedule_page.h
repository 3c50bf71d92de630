#pragma once
// The team schedule at "/planner/schedule": one row per member, one column per day of a window of 7, 21
// or 70 days, the tasks of each member's day as chips (days) or as a load colour (weeks, months). Seven
// filters narrow the members; chips are dragged to move, reassign, stretch or re-estimate tasks. The
// window and the filters live only as long as the page.
#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "desktop/pages/planner/schedule_grid.h"
#include "features/planner/application/schedule_rules.h"

namespace tallowen {

class Container;
class TlStateLayout;
class DeskMultiFilter;
class DeskSegmented;
class ScheduleGrid;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;

// Opens the planner's add-task dialog for a day and a member; `planned` runs when a task was planned.
using ScheduleAddTask = std::function<void(QWidget* context, QDate day, QString memberId, std::function<void()> planned)>;

class DeskSchedulePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskSchedulePage(Container& container, ScheduleAddTask addTask = {}, QWidget* parent = nullptr);
    ~DeskSchedulePage() override;

    QDate start() const { return m_start; }
    ScheduleZoom zoom() const { return m_zoom; }
    void setZoom(ScheduleZoom zoom);
    const ScheduleSelections& selections() const { return m_selections; }
    void setSelections(const ScheduleSelections& selections);
    // Moves the window by n whole windows; today() goes back to this week's Monday.
    void shift(int n);
    void goToday();
    // The range label of the window ("March 2025", "Mar – Apr 2025").
    QString rangeLabel() const;
    PlannerQuery query() const;
    // Reloads members, tasks and capacities of every window.
    void refresh();
    void editSettings();
    ScheduleGrid* grid() const;
    QWidget* stateView() const;
    DeskMultiFilter* filter(int index) const { return m_filters.value(index); }

    // A dropped chip: saves the move, reloads and offers an undo.
    static QCoro::Task<void> moveChip(QPointer<DeskSchedulePage> page, PlannerQuery query, ScheduleDrag drag,
                                      QString targetMember, QString targetName, QDate targetDay);

private:
    void rebuild();
    void rebuildHeader();
    void setStateView(QWidget* view);
    void resize(const PlannerTask& task, int startDays, int endDays);
    void changeDates(const PlannerTask& task);
    void saveEstimate(const PlannerTask& task, double minutes);
    void openTask(const PlannerTask& task);
    void addTask(QDate day, const QString& memberId);
    void invalidateTasks();

    Container& m_container;
    ScheduleAddTask m_addTask;
    StateWatcher* m_watcher = nullptr;
    QDate m_start;
    ScheduleZoom m_zoom = ScheduleZoom::days;
    ScheduleSelections m_selections;
    PlannerSettings m_settings;
    QList<PlannerMember> m_members;

    QWidget* m_controls = nullptr;
    QWidget* m_settingsButton = nullptr;  // the last control of the head; the header's controls follow it
    TlIconButton* m_previous = nullptr;
    TlButton* m_today = nullptr;
    TlIconButton* m_next = nullptr;
    TlLabel* m_range = nullptr;
    DeskSegmented* m_zoomSwitch = nullptr;
    QList<DeskMultiFilter*> m_filters;
    QWidget* m_content = nullptr;
    ScheduleGrid* m_grid = nullptr;
    TlStateLayout* m_state = nullptr;  // the table, or a state view in its place
};

}  // namespace tallowen
