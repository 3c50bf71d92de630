/*
 * Holds the report filters and works out the ids in effect as a chain: teams, then the categories
 * of those teams, then the projects of both. At the team and category steps a choice that is set
 * is used as it stands, and an unset one falls back to everything on offer. An empty set is a real
 * choice of nothing and is not widened to all. The setters for teams and categories clear the
 * choices further down the chain.
 */
#include "features/reporting/application/report_filters.h"

#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_reports_api.h"

namespace tallowen {

namespace {

// Single fields of the filters, so that what depends on one field is computed again only when it changes.
const Provider<std::optional<TextSet>> chosenTeamIdsProvider(
    [](Ref ref) { return ref.watch(timeReportFiltersProvider)->teamIds; }, ProviderOptions{true, "chosenTeamIds"});
const Provider<std::optional<TextSet>> chosenCategoryIdsProvider(
    [](Ref ref) { return ref.watch(timeReportFiltersProvider)->categoryIds; },
    ProviderOptions{true, "chosenCategoryIds"});
const Provider<bool> noCategoryProvider([](Ref ref) { return ref.watch(timeReportFiltersProvider)->noCategory; },
                                        ProviderOptions{true, "noCategory"});

// The ids of every team of the reports, in list order.
const FutureProvider<TextSet> allTeamIdsProvider(
    [](Ref ref) -> QCoro::Task<TextSet> {
        const QList<ReportTeam> teams = co_await ref.watchFuture(reportTeamsProvider);
        TextSet ids;
        for (const ReportTeam& team : teams) ids.insert(team->id);
        co_return ids;
    },
    ProviderOptions{true, "allTeamIds"});

}  // namespace

const NotifierProvider<IncludeArchived> includeArchivedProvider(ProviderOptions{false, "includeArchivedProvider"});

const FutureProvider<QList<ReportTeam>> reportTeamsProvider(
    [](Ref ref) -> QCoro::Task<QList<ReportTeam>> {
        // The switch reaches the time reports too: while no team is chosen, their team ids are
        // taken from this list, so flipping it can change their categories and projects.
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->teams(archived);
    },
    ProviderOptions{true, "reportTeamsProvider"});

// Stores the result of `change` as it is, without clearing dependent choices. A new team or
// category choice goes through the setters below, which do.
void TimeReportFiltersNotifier::update(const std::function<TimeReportFilters(const TimeReportFilters&)>& change) {
    setState(change(state()));
}

// Categories and projects are offered per team, so ids chosen under the old teams may not exist
// under the new ones. All three fields change in one setState, so no watcher sees new teams beside
// old categories. The no-category flag is kept, as it names no team's category.
void TimeReportFiltersNotifier::setTeams(std::optional<TextSet> teamIds) {
    setState(state().copyWith([&](TimeReportFiltersFields& f) {
        f.teamIds = std::move(teamIds);
        f.categoryIds = std::nullopt;
        f.projectIds = std::nullopt;
    }));
}

// The set and the flag travel together because the project request depends on both. An empty set
// with the flag on is a valid choice: only time without a category.
void TimeReportFiltersNotifier::setCategories(std::optional<TextSet> categoryIds, bool noCategory) {
    setState(state().copyWith([&](TimeReportFiltersFields& f) {
        f.categoryIds = std::move(categoryIds);
        f.noCategory = noCategory;
        f.projectIds = std::nullopt;
    }));
}

const NotifierProvider<TimeReportFiltersNotifier> timeReportFiltersProvider(
    ProviderOptions{false, "timeReportFiltersProvider"});

const FutureProvider<TextSet> timeReportTeamIdsProvider(
    [](Ref ref) -> QCoro::Task<TextSet> {
        const std::optional<TextSet> chosen = ref.watch(chosenTeamIdsProvider);
        // Tests whether a choice exists, not whether it has ids: an empty set is returned as empty
        // and stops the requests further down.
        if (chosen) co_return *chosen;
        co_return co_await ref.watchFuture(allTeamIdsProvider);
    },
    ProviderOptions{true, "timeReportTeamIdsProvider"});

const FutureProvider<QList<TimeReportOption>> timeReportCategoriesProvider(
    [](Ref ref) -> QCoro::Task<QList<TimeReportOption>> {
        const auto api = ref.watch(timeReportsApiProvider);
        const TextSet teams = co_await ref.watchFuture(timeReportTeamIdsProvider);
        if (teams.isEmpty()) co_return QList<TimeReportOption>();
        co_return co_await api->categories(teams.toList());
    },
    ProviderOptions{true, "timeReportCategoriesProvider"});

const FutureProvider<TextSet> timeReportCategoryIdsProvider(
    [](Ref ref) -> QCoro::Task<TextSet> {
        const std::optional<TextSet> chosen = ref.watch(chosenCategoryIdsProvider);
        // With a choice made, this value does not wait for the category list.
        if (chosen) co_return *chosen;
        const QList<TimeReportOption> options = co_await ref.watchFuture(timeReportCategoriesProvider);
        TextSet ids;
        for (const TimeReportOption& option : options) ids.insert(option->id);
        co_return ids;
    },
    ProviderOptions{true, "timeReportCategoryIdsProvider"});

const FutureProvider<QList<TimeReportOption>> timeReportProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<TimeReportOption>> {
        const auto api = ref.watch(timeReportsApiProvider);
        const bool noCategory = ref.watch(noCategoryProvider);
        const TextSet teams = co_await ref.watchFuture(timeReportTeamIdsProvider);
        if (teams.isEmpty()) co_return QList<TimeReportOption>();
        const TextSet categories = co_await ref.watchFuture(timeReportCategoryIdsProvider);
        // With team t1 and no category, the flag decides: off gives an empty list at once, on
        // sends the request with an empty category list so that projects with uncategorized time
        // can be offered.
        if (categories.isEmpty() && !noCategory) co_return QList<TimeReportOption>();
        co_return co_await api->projects(teams.toList(), categories.toList(), noCategory);
    },
    ProviderOptions{true, "timeReportProjectsProvider"});

}  // namespace tallowen
