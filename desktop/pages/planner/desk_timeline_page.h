#pragma once
// The team timeline at "/planner/timeline": every planner project of the team on one zoomable line of
// days, one row per project with a bar from its start to its end, and the tasks of the projects the user
// expands. Bars are dragged to move or stretch them and saved at once; a project without both dates gets
// a strip on which a click gives it two months from the day under the pointer. Zoom, filters, range and
// expanded projects live only as long as the page.
#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "core/widgets/desk_time_scale.h"
#include "desktop/widgets/time_chart/timeline_rules.h"

namespace tallowen {

class Container;
class TlStateLayout;
class DeskMultiFilter;
class DeskSegmented;
class DeskTimeChart;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlLabel;

class DeskTimelinePage : public QWidget {
    Q_OBJECT
public:
    explicit DeskTimelinePage(Container& container, QWidget* parent = nullptr);
    ~DeskTimelinePage() override;

    DeskTimeZoom zoom() const { return m_zoom; }
    void setZoom(DeskTimeZoom zoom);
    void setRange(const std::optional<std::pair<QDate, QDate>>& range);
    const std::optional<std::pair<QDate, QDate>>& range() const { return m_range; }
    void setSelections(const TimelineSelections& selections);
    void toggle(const QString& projectId);
    const QSet<QString>& expanded() const { return m_expanded; }
    // The chart (null while the page shows a state view) and the window it shows.
    DeskTimeChart* chart() const;
    TimelineWindow window() const { return m_window; }
    QList<TimelineProject> shown() const { return m_shown; }
    QWidget* stateView() const;
    TlButton* rangeButton() const { return m_rangeButton; }
    DeskSegmented* zoomSwitch() const { return m_zoomSwitch; }
    // Opens the range picker of a project's dates (the bar menu's "Change dates…").
    void changeDates(const TimelineProject& project);
    void openProject(const QString& projectId);
    void openTask(const PlannerTask& task);
    // Saves the dates of a dragged bar or a clicked undated row: reloads the projects and every task list
    // and says so, or shows the error and fails (the bar then returns to its dates).
    static QCoro::Task<void> saveDrag(QPointer<DeskTimelinePage> page, bool project, QString id, QDate start, QDate end);

private:
    class Rows;
    void rebuild();
    void rebuildHeader();
    void showRange();
    void pickDates();
    void toToday();
    void setStateView(QWidget* view);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    std::unique_ptr<Rows> m_rows;
    DeskTimeZoom m_zoom = DeskTimeZoom::months;
    TimelineSelections m_selections;
    std::optional<std::pair<QDate, QDate>> m_range;
    QSet<QString> m_expanded;
    bool m_scrolledToToday = false;
    TimelineWindow m_window;
    QList<TimelineProject> m_shown;

    QWidget* m_controls = nullptr;
    DeskSegmented* m_zoomSwitch = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMultiFilter* m_statuses = nullptr;
    DeskMultiFilter* m_priorities = nullptr;
    DeskMultiFilter* m_categories = nullptr;
    DeskMultiFilter* m_clients = nullptr;
    TlButton* m_rangeButton = nullptr;
    TlIconButton* m_clearRange = nullptr;
    QWidget* m_content = nullptr;
    DeskTimeChart* m_chart = nullptr;
    TlStateLayout* m_state = nullptr;  // the table, or a state view in its place
};

}  // namespace tallowen
