#pragma once
// The pieces of the schedule's day table: the cells layer (painted, focusable, the drop target), the
// task chip with its handles, and the "+n more" control.
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/planner/schedule_surface.h"

namespace tallowen {



// The MIME type of a dragged chip; its data is the row, the visible day and the task index of the grid.
inline constexpr const char* kScheduleChipMime = "application/x-tallowen-schedule-chip";

// The day table under the fixed header and member column: paints the cells, holds the widgets of the
// cells in view, takes drops and keyboard focus (arrows move, Return adds a task in the days zoom).
class ScheduleCells : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleCells(ScheduleSurface* grid);
    std::pair<int, int> current() const { return m_current; }
    void setCurrent(int row, int day);
    std::pair<int, int> hovered() const { return m_hover; }
    // Runs a cell's tap (days zoom, not a holiday or time off).
    void tap(int row, int day);
    // The drag a chip's data names: its day, member and task (by id), or none when the task is gone.
    std::optional<ScheduleDrag> dragOf(const QMimeData* mime) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHover(std::pair<int, int> cell);
    ScheduleSurface* m_grid;
    std::pair<int, int> m_current{0, 0};
    std::pair<int, int> m_hover{-1, -1};
};

// One task on one day of one member.
class ScheduleChip : public QWidget {
    Q_OBJECT
public:
    ScheduleChip(ScheduleSurface* grid, int row, int day, int taskIndex, QWidget* parent);

    // The task as the chip was made or last placed: a chip kept across a refresh acts on the task it shows.
    const PlannerTask& task() const { return m_task; }
    double hours() const { return m_hours; }
    // A drag of the estimate under way or a menu of the chip open: a refresh keeps the chip (ScheduleGrid).
    bool holdsInput() const { return m_live.has_value() || (m_menu && m_menu->isVisible()); }
    // Whether the chip shows `task` on `day` of the member `memberId`.
    bool shows(const QString& taskId, const QString& memberId, const QDate& day) const;
    // Moves a kept chip onto the grid's new index: its cell and its task as they are now.
    void rebind(int row, int day, int taskIndex);
    std::optional<double> liveEstimate() const { return m_live; }
    // The chip's height for its hours, or for the live estimate while one is dragged.
    int chipHeight() const;
    bool hasStartHandle() const;
    bool hasEndHandle() const;
    bool hasEstimateHandle() const { return m_hours > 0; }
    QWidget* startHandle() const { return m_startHandle; }
    QWidget* endHandle() const { return m_endHandle; }
    QWidget* estimateHandle() const { return m_estimateHandle; }
    TlMenu* menu() const { return m_menu; }
    void openMenu();
    // The drag of the estimate handle: steps of 30 minutes, then the release.
    void estimateStep(int steps);
    void commitEstimate();
    // The edge handles' release: whole days for the start or the end.
    void resizeBy(int startDays, int endDays);
    ScheduleDrag dragData() const;
    // What a drag of the chip carries (owned by the caller).
    QMimeData* mimeData() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startDrag();
    void openTwinMenu(bool members);
    void placeHandles();
    ScheduleSurface* m_grid;
    int m_row;
    int m_day;
    int m_taskIndex;
    PlannerTask m_task;
    QString m_memberId;
    QDate m_date;
    double m_hours;
    std::optional<double> m_live;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    QWidget* m_startHandle = nullptr;
    QWidget* m_endHandle = nullptr;
    QWidget* m_estimateHandle = nullptr;
    QPointer<TlMenu> m_menu;
};

// "+n more": opens a menu of the day's further tasks.
class ScheduleMore : public QWidget {
    Q_OBJECT
public:
    ScheduleMore(ScheduleSurface* grid, int row, int day, QList<int> tasks, QWidget* parent);
    TlMenu* menu() const { return m_menu; }
    // Its menu open: a refresh keeps it (ScheduleGrid).
    bool holdsInput() const { return m_menu && m_menu->isVisible(); }
    // Whether it stands for the further tasks of the member `memberId` on `day`.
    bool shows(const QString& memberId, const QDate& day) const { return m_memberId == memberId && m_date == day; }
    // Moves a kept one onto the grid's new index: its day and the tasks it names as they are now.
    void rebind(int day, QList<int> tasks);
    void openMenu();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScheduleSurface* m_grid;
    int m_day;
    QList<int> m_tasks;
    QString m_memberId;
    QDate m_date;
    QPointer<TlMenu> m_menu;
};

}  // namespace tallowen
