#pragma once
// The calendar view of the workload tab: whole weeks over the period, every day shaded by the number of
// task entries on it, and a side panel with who works on what on the picked day. Arrows move between
// days, Space or Return picks one.
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/workload/data/project_workload_api.h"

class QBoxLayout;
class QVBoxLayout;

namespace tallowen {

// The picked day's lines: a heading per member (avatar and name), then one line per task of that member
// (status dot and name). A day can hold a thousand tasks, so the lines are painted, never made into
// widgets: only the lines in the exposed part are drawn. One tab stop; Up and Down (Home, End) move
// between the task lines, Return, Enter or Space (or a click) opens the task. The focused line names the
// widget for assistive technology.
class DeskWorkloadDayList : public QWidget {
    Q_OBJECT
public:
    struct Line {
        bool heading = false;
        QString id;    // the task's id; the member's id on a heading
        QString text;  // the task's or the member's name
        QString member;
        QColor color;  // the status dot
        QString avatarUrl;
        int top = 0;
        int height = 0;
    };

    DeskWorkloadDayList(std::function<void(const QString&)> openTask, QWidget* parent = nullptr);

    // Headings and task lines in order; the first task line becomes the current one.
    void setLines(QList<Line> lines);
    const QList<Line>& lines() const { return m_lines; }
    // The current task line (index into `lines`), -1 when there is none.
    int current() const { return m_current; }
    void setCurrent(int line);
    QRect lineRect(int line) const;
    // The line at `y`, -1 between lines or below the last.
    int lineAt(int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int step(int from, int direction) const;
    void updateName();

    std::function<void(const QString&)> m_openTask;
    QList<Line> m_lines;
    int m_current = -1;
};

class DeskWorkloadCalendar : public QWidget {
    Q_OBJECT
public:
    DeskWorkloadCalendar(QList<WorkloadMember> members, QDate start, QDate end,
                         std::function<void(const QString&)> openTask, QWidget* parent = nullptr);

    void setMembers(QList<WorkloadMember> members);
    QDate selectedDay() const { return m_selected; }
    void selectDay(QDate day);
    // The day marked as today (the page's clock); the system date until set.
    QDate today() const { return m_today; }
    void setToday(QDate day);
    // Member id -> that member's tasks on `day` (members without a task that day are left out).
    QHash<QString, QList<WorkloadTask>> tasksOn(QDate day) const;
    int count(QDate day) const;
    int largestCount() const { return m_largest; }
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QWidget* grid() const { return m_grid; }
    QWidget* panel() const { return m_panel; }
    // The picked day's lines; null while no day is picked or the day has no tasks.
    DeskWorkloadDayList* dayList() const { return m_dayList; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    void rebuildPanel();

    QList<WorkloadMember> m_members;
    QDate m_start;
    QDate m_end;
    std::function<void(const QString&)> m_openTask;
    QDate m_selected;
    QDate m_today = QDate::currentDate();
    QList<int> m_counts;  // task entries per day of the period, by offset from the start
    // Each task's days in the period as offsets from the start, read once per rebuild.
    struct TaskSpan {
        qsizetype member;
        qsizetype task;
        qint64 from;
        qint64 to;
    };
    QList<TaskSpan> m_spans;
    int m_largest = 1;
    QBoxLayout* m_layout = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QWidget* m_panelContent = nullptr;
    QPointer<DeskWorkloadDayList> m_dayList;
};

}  // namespace tallowen
