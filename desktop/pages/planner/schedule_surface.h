#pragma once
// What the schedule grid's parts (its cells layer, the chips and "+n more") ask of the grid they stand in,
// and the values that pass between them and the page: the grid fills it, so the parts never include the grid.
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSet>
#include <functional>
#include <utility>

#include "features/planner/application/schedule_rules.h"

class QWidget;

namespace tallowen {

// What a dragged chip carries: its day, its row's member and the task.
struct ScheduleDrag {
    QDate day;
    QString memberId;
    PlannerTask task;
};

// What the grid asks of the page.
struct ScheduleGridActions {
    std::function<void(const ScheduleDrag&, const QString& targetMember, QDate targetDay)> move;
    std::function<void(const PlannerTask&, int startDays, int endDays)> resize;
    std::function<void(const PlannerTask&)> changeDates;
    std::function<void(const PlannerTask&, double minutes)> estimate;
    std::function<void(const PlannerTask&)> openTask;
    std::function<void(QDate day, const QString& memberId)> addTask;
};

struct ScheduleGridInput {
    QDate start;
    ScheduleZoom zoom = ScheduleZoom::days;
    PlannerSettings settings;
    QList<PlannerMember> members;  // after the page's filters
    QSet<QString> levels;
    QList<PlannerTask> tasks;
    PlannerCapacity capacity;
    bool showWeekends = false;
    QDate today;
};

class ScheduleSurface {
public:
    virtual const ScheduleGridInput& input() const = 0;
    virtual const ScheduleIndex& index() const = 0;
    // The members shown (after the level filter), one row each.
    virtual const QList<PlannerMember>& rows() const = 0;
    virtual int columnWidth() const = 0;
    // The cell (row, visible day) under a point of the cells layer; (-1, -1) outside.
    virtual std::pair<int, int> cellAt(const QPoint& pos) const = 0;
    virtual QRect cellRect(int row, int day) const = 0;
    // Scrolls so that a cell is in view.
    virtual void ensureCellVisible(int row, int day) = 0;
    // A drop of a chip on a cell: refused on the chip's own cell and outside the days zoom.
    virtual bool accepts(const ScheduleDrag& drag, int row, int day) const = 0;
    virtual void drop(const ScheduleDrag& drag, int row, int day) = 0;
    virtual const ScheduleGridActions& actions() const = 0;
    // How far the day table is scrolled, and the rows' tops with the total height last.
    virtual QPoint scrollOffset() const = 0;
    virtual const QList<int>& rowTops() const = 0;
    // The widget the cells layer lies in.
    virtual QWidget* surfaceViewport() const = 0;

protected:
    ~ScheduleSurface() = default;
};

}  // namespace tallowen
