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
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMultiFilter;
class DeskSegmented;
class StateWatcher;
class TlLabel;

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
    void buildToolbar();
    void rebuild();
    void pickCustom();
    QDate today() const;
    QWidget* buildBody(const QList<WorkloadMember>& shown);
    QWidget* buildTable(const QList<WorkloadMember>& shown);
    QWidget* buildStats(const QList<WorkloadMember>& shown);

    Container& m_container;
    QString m_projectId;
    std::function<void(const QString&)> m_openTask;
    ProjectWlPeriod m_period;
    ProjectWlView m_view = ProjectWlView::table;
    QSet<QString> m_expanded;
    QSet<QString> m_memberFilter;
    QSet<QString> m_levelFilter;
    // The query the shown content belongs to, and whether it was the loading view: a view is built anew
    // after the loading view of a new period.
    WorkloadQuery m_shownQuery;
    bool m_freshView = true;
    // The members whose utilisation bar has played its entrance in the table of the shown period.
    QSet<QString> m_grownMeters;
    StateWatcher* m_watcher = nullptr;
    DeskSegmented* m_ranges = nullptr;
    DeskSegmented* m_views = nullptr;
    TlLabel* m_rangeLabel = nullptr;
    QWidget* m_filters = nullptr;
    DeskMultiFilter* m_memberChip = nullptr;
    DeskMultiFilter* m_levelChip = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_view3;  // the chart or calendar kept across refreshes of the same period
};

}  // namespace tallowen
