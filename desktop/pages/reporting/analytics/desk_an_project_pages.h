#pragma once
// The analytics reports over projects. Project health: how many of the selected projects stand on
// track, at risk and off track, progress against budget used per project, the spread over the four
// health tones, and a sortable table of the projects.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/widgets/tl_table_logic.h"
#include "features/reporting/data/analytics_api.h"

namespace tallowen {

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

class DeskAnProjectHealthPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskAnProjectHealthPage(Container& container, std::optional<AnalyticsTemplate> opened = std::nullopt,
                                     QWidget* parent = nullptr);
    ~DeskAnProjectHealthPage() override;

    DeskAnalyticsShell* shell() const { return m_shell; }
    AnalyticsReportFilters* filterState() const { return m_state; }
    std::optional<TlSort> sort() const { return m_sort; }
    void setSort(const std::optional<TlSort>& sort);

    class Content;
    Content* content() const;
    // The project table, once a report has loaded.
    AnalyticsTable<AnalyticsHealthRow>* table() const;

private:
    void rebuild();
    QWidget* contentFor(const AnalyticsHealth& report, QWidget* shown);

    Container& m_container;
    std::shared_ptr<DeskBoundaryKey> m_key;
    AnalyticsReportFilters* m_state;
    AsyncValueView<AnalyticsHealth>* m_body;
    DeskAnalyticsShell* m_shell;
    StateWatcher* m_watcher = nullptr;
    std::optional<TlSort> m_sort;
    int m_scope = 0;
};

}  // namespace tallowen
