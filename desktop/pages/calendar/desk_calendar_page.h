#pragma once
// The personal calendar at "/home/calendar": a week, month or year of the tasks due (assigned to the member
// or by the member) with the member's time off, filters by status, client and project, paging by period
// (also Alt+Left and Alt+Right), quick task creation on a clicked day, a side panel for a task, and the
// entry to marking time off. Period, view and filters live in calendarStateProvider; the page keeps only the
// open task.
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/calendar/data/calendar_task.h"
#include "features/time/data/time_off.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskSegmented;
class DeskSidePanel;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;
class TlMenu;

// Year grid: four month cards a row from 1100 px of width, else three.
int calendarYearColumns(int width);

class DeskCalendarPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskCalendarPage(Container& container, QWidget* parent = nullptr);
    ~DeskCalendarPage() override;

    TlLabel* title() const { return m_title; }
    QWidget* body() const { return m_body; }
    const std::optional<CalendarTask>& openTask() const { return m_openTask; }
    void openTaskPanel(const CalendarTask& task);
    void closeTaskPanel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps Alt+Left and Alt+Right for its periods rather than the window's Back and Forward.
    bool event(QEvent* event) override;

private:
    void rebuild();
    void rebuildToolbar();
    void showToolbarTexts();
    void setBody(QWidget* body);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_toolbar = nullptr;
    TlLabel* m_title = nullptr;
    TlIconButton* m_prev = nullptr;
    TlIconButton* m_next = nullptr;
    TlButton* m_today = nullptr;
    DeskSegmented* m_assigned = nullptr;
    DeskMultiFilter* m_statuses = nullptr;
    DeskMultiFilter* m_clients = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    TlButton* m_clear = nullptr;
    DeskSegmented* m_views = nullptr;
    TlButton* m_timeOff = nullptr;
    QWidget* m_bodyArea = nullptr;
    QWidget* m_body = nullptr;
    std::optional<CalendarTask> m_openTask;
    QPointer<DeskSidePanel> m_panel;
    // What the shown grid was made from: a rebuild for anything else (a filter's options) keeps it.
    struct ShownGrid {
        QList<CalendarTask> tasks;
        QList<TimeOffEntry> timeOff;
        int view = -1;
        QDate first;
        QDate last;
        QDate cursor;
        QDate today;
        QString language;
        bool operator==(const ShownGrid& other) const;
    };
    std::optional<ShownGrid> m_shownGrid;
};

}  // namespace tallowen
