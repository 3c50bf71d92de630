#pragma once
// The roadmap tab of a project: its tasks as date bars grouped by phase, status or priority, with
// sub-task rows, today's line and the dependency arrows. Tasks move between and within groups by drag
// and drop (or Alt+Up and Alt+Down), phases by their menus; bars are dragged or given dates from their
// menus; a handle at a bar's end draws a new dependency and a target on an arrow removes one (the task
// menu does both from the keyboard). Every change is sent at once and the tab then loads again.
#include <QCoroTask>
#include <QDate>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/widgets/desk_time_scale.h"
#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/project/roadmap/roadmap_rules.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskSegmented;
class DeskTimeChart;
class StateWatcher;
class TlKeyedChildren;
struct TlKeyedPart;

class DeskRoadmap : public QWidget {
    Q_OBJECT
public:
    DeskRoadmap(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                QWidget* parent = nullptr);
    ~DeskRoadmap() override;

    // The link being drawn: from the end of the source's bar to the pointer (content coordinates).
    struct LinkDrag {
        QPointF start;
        QString source;
        QPointF end;
    };

    RoadmapGroup grouping() const { return m_grouping; }
    void setGrouping(RoadmapGroup grouping);
    void setChronological(bool on);
    void setZoom(DeskTimeZoom zoom);
    void toggleExpanded(const QString& rowKey);
    DeskTimeChart* chart() const;
    QWidget* stateView() const { return m_stateView; }
    const QList<RoadmapGroupView>& groups() const { return m_groups; }
    const QList<RoadmapLine>& lines() const { return m_lines; }
    const QList<RoadmapPosition>& positions() const { return m_positions; }
    const RoadmapLinks& links() const { return m_links; }
    const std::optional<LinkDrag>& linkDrag() const { return m_linkDrag; }
    bool canEdit() const { return m_canEdit; }

    // What the rows, bars, handles and menus call.
    void refresh();
    void dropTask(const QString& taskId, int sourceGroup, int targetGroup, const std::optional<QString>& targetTask);
    void moveTask(int group, int index, int step);
    void movePhase(const QString& phaseId, int step);
    void addLink(const QString& source, const QString& target);
    void removeLink(const QString& dependencyId);
    void addTask(const std::optional<QString>& phaseId);
    void addPhase();
    void editPhase(const RoadmapPhase& phase);
    void pickTaskDates(const QString& taskId, const std::optional<QString>& start, const std::optional<QString>& end);
    void pickPhaseDates(const RoadmapPhase& phase);
    void openTask(const QString& taskId);
    void beginLink(const QString& source);
    void moveLink(const QPointF& delta);
    void endLink();
    void cancelLink();
    // The menu of a task row: moves, a link to a task picked from a list, and removing its dependencies.
    QList<DeskChoice> rowMenu(int line);
    QList<DeskChoice> groupMenu(int group);
    // The tasks a link from `source` may go to, in row order, for the picker of the row menu.
    void pickLinkTarget(const QString& source, QWidget* anchor);
    // Saves a dragged bar's dates: reloads and says so, or shows the error and fails (the bar returns).
    static QCoro::Task<void> saveDates(QPointer<DeskRoadmap> tab, QString id, QString start, QString end);

private:
    class Rows;
    void rebuild();
    void rebuildToolbar();
    // The toolbar's controls in their order: the view's, then the grouping's.
    QList<TlKeyedPart> viewControls(const AppLocalizations& l10n);
    QList<TlKeyedPart> groupingControls(const AppLocalizations& l10n);
    void setStateView(QWidget* view);
    void change(QCoro::Task<> work, QString success);
    std::optional<QString> groupId(int group) const;
    QList<QList<QString>> groupTaskIds() const;

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    StateWatcher* m_watcher = nullptr;
    std::unique_ptr<Rows> m_rows;
    RoadmapGroup m_grouping = RoadmapGroup::phase;
    bool m_chronological = false;
    DeskTimeZoom m_zoom = DeskTimeZoom::months;
    QSet<QString> m_expanded;
    bool m_scrolled = false;
    std::optional<LinkDrag> m_linkDrag;
    bool m_canEdit = false;
    bool m_canManageStatuses = false;
    QList<RoadmapTask> m_tasks;
    QList<RoadmapPhase> m_phases;  // in the service's order
    QList<StatusOption> m_statuses;
    QList<PriorityOption> m_priorities;
    QList<RoadmapGroupView> m_groups;
    QList<RoadmapLine> m_lines;
    QList<RoadmapPosition> m_positions;
    RoadmapLinks m_links;
    QDate m_spanStart;
    QString m_toolbarKey;
    TlKeyedChildren* m_toolbarParts = nullptr;
    QWidget* m_toolbar = nullptr;
    QWidget* m_content = nullptr;
    DeskTimeChart* m_chart = nullptr;
    QWidget* m_stateView = nullptr;
};

}  // namespace tallowen
