#pragma once
// The analytics reports over projects. Project health: how many of the selected projects stand on
// track, at risk and off track, progress against budget used per project, the spread over the four
// health tones, and a sortable table of the projects.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/reporting/application/analytics_rows.h"
#include "features/reporting/data/analytics_records.h"
#include "features/reporting/data/analytics_report.h"
#include "features/reporting/data/analytics_template.h"

class QLocale;

namespace tallowen {

template <class T>
class AnalyticsBody;

class AnalyticsReportFilters;
class AppLocalizations;
class Container;
class DeskAnalyticsShell;
class DeskBoundaryKey;
class StateWatcher;
struct TlColors;
template <class T>
class AsyncValueView;
template <class Row>
class AnalyticsTable;

// A tone's colour and label.
QColor analyticsToneColor(const TlColors& colors, HealthTone tone);
QString analyticsToneName(const AppLocalizations& l10n, HealthTone tone);
// "5 (63%)" of a total above 0, else the count alone.
QString analyticsShareText(int count, int total);
// All four tones with their counts, zero counts included: "On track 5, At risk 2, Off track 1, Not set 0".
QString analyticsHealthSpoken(const AppLocalizations& l10n, const AnalyticsHealth& health);
// The budget-used text: the percentage when the project has a budget, else "—".
QString analyticsBudgetUsedText(const QLocale& locale, const AnalyticsHealthRow& row);
// The rows in the order of the table's sort: by name ignoring case, progress, due date (none first when
// ascending), open and overdue tasks, budget used.
QList<AnalyticsHealthRow> analyticsHealthSorted(const QList<AnalyticsHealthRow>& rows,
                                                const std::optional<TlSort>& sort);

// What the project report pages share: the filter state, the frame, the capture key, the table's sort
// and the number of projects in scope (the projects of the selected teams) that decides the chart rows.
class AnalyticsProjectPage : public QWidget {
    Q_OBJECT
public:
    ~AnalyticsProjectPage() override;

    DeskAnalyticsShell* shell() const { return m_shell; }
    AnalyticsReportFilters* filterState() const { return m_state; }
    std::optional<TlSort> sort() const { return m_sort; }
    void setSort(const std::optional<TlSort>& sort);

protected:
    AnalyticsProjectPage(Container& container, AnalyticsReport report, std::optional<AnalyticsTemplate> opened,
                         QWidget* parent);
    // Puts the frame with `body` into the page and runs `rebuild` on every change.
    void place(const QString& title, QWidget* body, bool showHealth, std::function<void()> rebuild);
    // The frame's filters, the scope size and, once the report is there, its time and whether it exports.
    void showFrame(const std::optional<QDateTime>& lastUpdated, bool present, bool exportable);
    // The rows the chart shows, of rows keyed by project.
    template <class Row>
    QList<Row> chartOf(const QList<Row>& rows) const {
        return chartRows<Row>(
            rows, [](const Row& r) { return r.projectId; }, m_scope, selectedProjects(),
            [](const Row& r) { return r.updatedAt; });
    }
    // The projects chosen in the filters.
    const QList<QString>& selectedProjects() const;

    Container& m_container;
    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsReportFilters* m_state;
    DeskAnalyticsShell* m_shell = nullptr;
    StateWatcher* m_watcher = nullptr;
    std::optional<TlSort> m_sort;
    int m_scope = 0;

private:
    AnalyticsReport m_report;
};

class DeskAnProjectHealthPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnProjectHealthPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                     QWidget* parent = nullptr);
    ~DeskAnProjectHealthPage() override;

    class Content;
    Content* content() const;
    // The project table, once a report has loaded.
    AnalyticsTable<AnalyticsHealthRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsHealth& report, QWidget* shown);

    AnalyticsBody<AnalyticsHealth>* m_body;
};

// "+2.5 days", "0 days", "-1 days".
QString analyticsVarianceDays(const AppLocalizations& l10n, const QLocale& locale, double days);
// The average variance tile's value, "#,##0.#" in en_US followed by "d": "1.3d", "-3d".
QString analyticsAverageVariance(const AppLocalizations& l10n, double days);
QList<AnalyticsPlannedTasksRow> analyticsPlannedSorted(const QList<AnalyticsPlannedTasksRow>& rows,
                                                       const std::optional<TlSort>& sort);

// Planned against actual tasks: per project the tasks with a due date, how many were completed and how
// many ran late, and the average days between the actual and the planned dates.
class DeskAnPlannedTasksPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnPlannedTasksPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                    QWidget* parent = nullptr);
    ~DeskAnPlannedTasksPage() override;

    class Content;
    Content* content() const;
    AnalyticsTable<AnalyticsPlannedTasksRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsPlannedTasks& report, QWidget* shown);

    AnalyticsBody<AnalyticsPlannedTasks>* m_body;
};

// The milestones the chart shows: the 20 with the latest planned dates (undated ones last), from the
// earliest of them to the latest.
QList<AnalyticsMilestoneRow> analyticsMilestoneChartRows(const QList<AnalyticsMilestoneRow>& rows);
QList<AnalyticsMilestoneRow> analyticsMilestonesSorted(const QList<AnalyticsMilestoneRow>& rows,
                                                       const std::optional<TlSort>& sort);

// Planned against actual milestones: how many are late or on time, the average slip, the days late of
// up to 20 milestones and a sortable table of all of them.
class DeskAnMilestonesPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnMilestonesPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                  QWidget* parent = nullptr);
    ~DeskAnMilestonesPage() override;

    class Content;
    Content* content() const;
    AnalyticsTable<AnalyticsMilestoneRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsMilestones& report, QWidget* shown);

    AnalyticsBody<AnalyticsMilestones>* m_body;
};

// The average utilization's colour: red above 100, green above 80 (and for a value that is no number),
// else amber.
QColor analyticsUtilizationColor(const TlColors& colors, double pct);
QColor analyticsLevelColor(const TlColors& colors, UtilizationLevel level);
QString analyticsLevelName(const AppLocalizations& l10n, UtilizationLevel level);
QList<AnalyticsUtilizationRow> analyticsUtilizationSorted(const QList<AnalyticsUtilizationRow>& rows,
                                                          const std::optional<TlSort>& sort);

// Utilization: the members' logged hours against their capacity, with the service's level per member.
class DeskAnUtilizationPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnUtilizationPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                   QWidget* parent = nullptr);
    ~DeskAnUtilizationPage() override;

    class Content;
    Content* content() const;
    AnalyticsTable<AnalyticsUtilizationRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsUtilization& report, QWidget* shown);

    AnalyticsBody<AnalyticsUtilization>* m_body;
};

// The projects the time chart draws: with a project selection all of them newest first, else the 20 most
// recently updated.
QList<AnalyticsTimeProject> analyticsTimeChartProjects(const QList<AnalyticsTimeProject>& projects,
                                                       bool projectsSelected);
// "m1:p1": one member on one project.
QString analyticsTimeRowKey(const AnalyticsTimeRow& row);
QList<AnalyticsTimeRow> analyticsTimeSorted(const QList<AnalyticsTimeRow>& rows, const std::optional<TlSort>& sort);

// The time report: hours logged, estimated, billable and above estimate, logged against estimated hours
// per project, and a sortable table of each member on each project.
class DeskAnTimeReportPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnTimeReportPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                  QWidget* parent = nullptr);
    ~DeskAnTimeReportPage() override;

    class Content;
    Content* content() const;
    AnalyticsTable<AnalyticsTimeRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsTimeReport& report, QWidget* shown);

    AnalyticsBody<AnalyticsTimeReport>* m_body;
};

// The currency of the totals: the first budgeted row's, else the first row's, else "USD".
QString analyticsPageCurrency(const QList<AnalyticsBudgetRow>& rows);
QColor analyticsAlertColor(const TlColors& colors, BudgetAlert alert);
QString analyticsAlertName(const AppLocalizations& l10n, BudgetAlert alert);
QList<AnalyticsBudgetRow> analyticsBudgetSorted(const QList<AnalyticsBudgetRow>& rows,
                                                const std::optional<TlSort>& sort);

// Budget tracking: total budget, spent, remaining and projects over budget in one currency, budget
// against spent per project, and a sortable project table in each project's own currency.
class DeskAnBudgetPage : public AnalyticsProjectPage {
    Q_OBJECT
public:
    explicit DeskAnBudgetPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                              QWidget* parent = nullptr);
    ~DeskAnBudgetPage() override;

    class Content;
    Content* content() const;
    AnalyticsTable<AnalyticsBudgetRow>* table() const;
    // The chart of the latest projects, once shown.
    QWidget* chart() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsBudget& report, QWidget* shown);

    AnalyticsBody<AnalyticsBudget>* m_body;
};

}  // namespace tallowen
