#pragma once
// The workload tab of a project: for a week, a month or a custom range, every member's logged hours
// against capacity as a table with expandable task lists, a chart or a calendar of task days.
#include <QDate>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

#include "features/workload/domain/workload_period_rules.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMultiFilter;
class DeskSegmented;
class StateWatcher;
class TlKeyedChildren;
class TlLabel;
class TlStatePart;

class DeskProjectWorkload : public QWidget {
    Q_OBJECT
public:
    DeskProjectWorkload(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                        QWidget* parent = nullptr);
    ~DeskProjectWorkload() override;

    const ProjectWlPeriod& period() const { return m_period; }
    ProjectWlView view() const { return m_view; }
    void setView(ProjectWlView view);
    void setRange(ProjectWlRange range);
    void setCustom(QDate start, QDate end);
    void shift(int step);
    void goToday();
    void refresh();
    void setMemberFilter(const QSet<QString>& ids);
    void setLevelFilter(const QSet<QString>& levels);
    void toggleMember(const QString& memberId);
    const QSet<QString>& expanded() const { return m_expanded; }
    WorkloadQuery query() const;

private:
    friend class ProjectWlMemberEntry;
    friend class ProjectWlTable;
    void buildToolbar();
    void rebuild();
    void pickCustom();
    QDate today() const;
    QWidget* buildStats(const QList<WorkloadMember>& shown);
    // Whether a member's utilisation bar grows as its row is made: only the first time the period shows it.
    bool firstShow(const QString& memberId);

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    ProjectWlPeriod m_period;
    ProjectWlView m_view = ProjectWlView::table;
    QSet<QString> m_expanded;
    QSet<QString> m_memberFilter;
    QSet<QString> m_levelFilter;
    // The query the shown content belongs to, and whether it was the loading view: a view is built anew
    // after the loading view of a new period (a new generation of its key).
    WorkloadQuery m_shownQuery;
    bool m_freshView = true;
    int m_viewGeneration = 0;
    // The members whose utilisation bar has played its entrance in the table of the shown period.
    QSet<QString> m_grownMeters;
    StateWatcher* m_watcher = nullptr;
    DeskSegmented* m_ranges = nullptr;
    DeskSegmented* m_views = nullptr;
    TlLabel* m_rangeLabel = nullptr;
    QWidget* m_filters = nullptr;
    DeskMultiFilter* m_memberChip = nullptr;
    DeskMultiFilter* m_levelChip = nullptr;
    TlStatePart* m_state = nullptr;
    QScrollArea* m_body = nullptr;
    TlKeyedChildren* m_parts = nullptr;
};

}  // namespace tallowen
