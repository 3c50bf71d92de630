#pragma once
// The row of filters above the time reports: teams, categories, projects, the billable kinds, the
// period, the include-archived setting, then the page's own controls. It keeps no state: every control
// reads and writes the one shared TimeReportFilters (timeReportFiltersProvider), so every time-report
// page reports over the same filters. The row wraps onto further lines, 8 apart.
//
//   auto* bar = new DeskTimeReportBar(container, {exportMenu});
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/ordered_set.h"

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskReportDuration;
class StateWatcher;
class TimeReportFiltersNotifier;
struct TimeReportFiltersFields;

class DeskTimeReportBar : public QWidget {
    Q_OBJECT
public:
    DeskTimeReportBar(Container& container, const QList<QWidget*>& trailing = {}, QWidget* parent = nullptr);

    // The id that stands for "no category" in the category filter; never stored as a category.
    static const QString kNoCategoryId;

    // How a multi-selection is stored: none (all) when it holds every offered id, otherwise the set
    // itself (in the order of the offered ids, then any others).
    static std::optional<TextSet> storedSelection(const QSet<QString>& selected, const QList<QString>& offered);

    DeskMultiFilter* teamsFilter() const { return m_teams; }
    DeskMultiFilter* categoriesFilter() const { return m_categories; }
    DeskMultiFilter* projectsFilter() const { return m_projects; }
    DeskMenuChip* billableChip() const { return m_billable; }
    DeskReportDuration* periodChip() const { return m_period; }
    DeskMenuChip* settingsChip() const { return m_settings; }

private:
    void rebuild();
    TimeReportFiltersNotifier& filters() const;
    // Replaces the filters with a copy edited by `edit`.
    void change(const std::function<void(TimeReportFiltersFields&)>& edit);

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskMultiFilter* m_teams = nullptr;
    DeskMultiFilter* m_categories = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMenuChip* m_billable = nullptr;
    DeskReportDuration* m_period = nullptr;
    DeskMenuChip* m_settings = nullptr;
    // The ids offered now, in order (for storing selections).
    QList<QString> m_teamIds;
    QList<QString> m_categoryIds;
    QList<QString> m_projectIds;
};

}  // namespace tallowen
