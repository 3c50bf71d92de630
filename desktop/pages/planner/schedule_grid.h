#pragma once
// The schedule's grid: a fixed column of members and a day table of one row per member, painted in one
// pass; only the cells in view get widgets (chips, "+n more"). The days zoom draws task chips that are
// dragged to move, reassign, stretch or re-estimate a task; the weeks and months zooms draw the load.
#include <QAbstractScrollArea>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <functional>

#include "desktop/pages/planner/schedule_surface.h"

namespace tallowen {

class ScheduleCells;
class ScheduleChip;

class ScheduleGrid : public QAbstractScrollArea, public ScheduleSurface {
    Q_OBJECT
public:
    static constexpr int kMemberWidth = 220;
    static constexpr int kHeaderHeight = 48;

    explicit ScheduleGrid(ScheduleGridActions actions, QWidget* parent = nullptr);
    ~ScheduleGrid() override;

    // New data: the index, the level filter and the rows are computed once here.
    void setInput(const ScheduleGridInput& input);
    const ScheduleGridInput& input() const override { return m_input; }
    const ScheduleIndex& index() const override { return m_index; }
    // The members shown (after the level filter) and their row heights.
    const QList<PlannerMember>& rows() const override { return m_rows; }
    const QList<int>& rowHeights() const { return m_heights; }
    int columnWidth() const override { return scheduleZoomSpec(m_input.zoom).columnWidth; }
    ScheduleCells* cells() const { return m_cells; }
    // The chips in view.
    QList<ScheduleChip*> chips() const;
    // The cell (row, visible day) under a point of the cells layer; (-1, -1) outside.
    std::pair<int, int> cellAt(const QPoint& pos) const override;
    QRect cellRect(int row, int day) const override;
    // Scrolls so that a cell is in view.
    void ensureCellVisible(int row, int day) override;
    // A drop of a chip on a cell: refused on the chip's own cell and outside the days zoom.
    bool accepts(const ScheduleDrag& drag, int row, int day) const override;
    void drop(const ScheduleDrag& drag, int row, int day) override;
    const ScheduleGridActions& actions() const override { return m_actions; }
    QPoint scrollOffset() const override;
    const QList<int>& rowTops() const override { return m_tops; }
    QWidget* surfaceViewport() const override { return viewport(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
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
