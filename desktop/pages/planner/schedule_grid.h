#pragma once
// The schedule's grid: a fixed column of members and a day table of one row per member, painted in one
// pass; only the cells in view get widgets (chips, "+n more"). The days zoom draws task chips that are
// dragged to move, reassign, stretch or re-estimate a task; the weeks and months zooms draw the load.
#include <QAbstractScrollArea>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <functional>

#include "features/planner/application/schedule_rules.h"

namespace tallowen {

class ScheduleCells;
class ScheduleChip;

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

class ScheduleGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMemberWidth = 220;
    static constexpr int kHeaderHeight = 48;

    explicit ScheduleGrid(ScheduleGridActions actions, QWidget* parent = nullptr);
    ~ScheduleGrid() override;

    // New data: the index, the level filter and the rows are computed once here.
    void setInput(const ScheduleGridInput& input);
    const ScheduleGridInput& input() const { return m_input; }
    const ScheduleIndex& index() const { return m_index; }
    // The members shown (after the level filter) and their row heights.
    const QList<PlannerMember>& rows() const { return m_rows; }
    const QList<int>& rowHeights() const { return m_heights; }
    int columnWidth() const { return scheduleZoomSpec(m_input.zoom).columnWidth; }
    ScheduleCells* cells() const { return m_cells; }
    // The chips in view.
    QList<ScheduleChip*> chips() const;
    // The cell (row, visible day) under a point of the cells layer; (-1, -1) outside.
    std::pair<int, int> cellAt(const QPoint& pos) const;
    QRect cellRect(int row, int day) const;
    // Scrolls so that a cell is in view.
    void ensureCellVisible(int row, int day);
    // A drop of a chip on a cell: refused on the chip's own cell and outside the days zoom.
    bool accepts(const ScheduleDrag& drag, int row, int day) const;
    void drop(const ScheduleDrag& drag, int row, int day);
    const ScheduleGridActions& actions() const { return m_actions; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class ScheduleCells;
    void relayout();
    void placeWidgets();
    int rowTop(int row) const { return m_tops.at(row); }
    int contentHeight() const { return m_tops.isEmpty() ? 0 : m_tops.last(); }

    ScheduleGridActions m_actions;
    ScheduleGridInput m_input;
    ScheduleIndex m_index;
    QList<PlannerMember> m_rows;
    QList<int> m_heights;
    QList<int> m_tops;  // row tops, and the total height last
    ScheduleCells* m_cells = nullptr;
};

}  // namespace tallowen
