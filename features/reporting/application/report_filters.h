#pragma once
// The state the report pages share for the whole run: the include-archived switch of the team reports,
// the teams of the reports, and the filters of the time reports with the team, category and project
// choices in effect. None of it is reset by a team switch.
#include <QList>
#include <functional>
#include <optional>

#include "core/state/providers.h"
#include "features/reporting/data/report_team.h"
#include "features/reporting/data/time_report_filters.h"

namespace tallowen {

// Whether archived projects count in the team reports; false at start.
class IncludeArchived : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool value) { setState(value); }
    void toggle() { setState(!state()); }
};

extern const NotifierProvider<IncludeArchived> includeArchivedProvider;
TALLOWEN_EXTERN_NOTIFIER(includeArchivedProvider);

// The teams of the reports, following the include-archived switch.
extern const FutureProvider<QList<ReportTeam>> reportTeamsProvider;
TALLOWEN_EXTERN_FUTURE(reportTeamsProvider);

// The one filter record of the time reports.
class TimeReportFiltersNotifier : public Notifier<TimeReportFilters> {
public:
    TimeReportFilters build() override { return TimeReportFilters(); }

    // Replaces the record by `change` applied to it.
    void update(const std::function<TimeReportFilters(const TimeReportFilters&)>& change);
    // The teams (none: all); the category and project choices return to all.
    void setTeams(std::optional<TextSet> teamIds);
    // The categories (none: all) and the no-category flag; the project choice returns to all.
    void setCategories(std::optional<TextSet> categoryIds, bool noCategory);
};

extern const NotifierProvider<TimeReportFiltersNotifier> timeReportFiltersProvider;
TALLOWEN_EXTERN_NOTIFIER(timeReportFiltersProvider);

// The team ids in effect: the chosen ones, or every team of the reports in list order.
extern const FutureProvider<TextSet> timeReportTeamIdsProvider;
TALLOWEN_EXTERN_FUTURE(timeReportTeamIdsProvider);
// The categories of the teams in effect (none asked for when no team is in effect).
extern const FutureProvider<QList<TimeReportOption>> timeReportCategoriesProvider;
TALLOWEN_EXTERN_FUTURE(timeReportCategoriesProvider);
// The category ids in effect: the chosen ones, or every category offered.
extern const FutureProvider<TextSet> timeReportCategoryIdsProvider;
TALLOWEN_EXTERN_FUTURE(timeReportCategoryIdsProvider);
// The projects of the teams and categories in effect; none asked for when no team is in effect, or when
// no category is and time without a category is left out.
extern const FutureProvider<QList<TimeReportOption>> timeReportProjectsProvider;
TALLOWEN_EXTERN_FUTURE(timeReportProjectsProvider);

}  // namespace tallowen
