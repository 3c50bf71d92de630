#pragma once
// The calendar view of the workload tab: whole weeks over the period, every day shaded by the number of
// task entries on it, and a side panel with who works on what on the picked day. Arrows move between
// days, Space or Return picks one.
#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

#include "features/workload/data/project_workload_api.h"

class QBoxLayout;
class QVBoxLayout;

namespace tallowen {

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
};

}  // namespace tallowen
