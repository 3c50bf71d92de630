#pragma once
// What the time-entries page shows: whose entries, grouped how, in which view, for which dates, filtered,
// sorted and paged; and its translation into the service's query parameters.
#include <QString>
#include <optional>

#include "core/network/http_types.h"
#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

// Sent as "my" and "all".
enum class TimeEntriesScope { mine, all };
// Sent and read as "none", "member", "client", "project".
enum class TimeEntriesGroup { none, member, client, project };
// Only the task view is sent ("view" = "task").
enum class TimeEntriesView { flat, task };
// The date presets with their "date_filter" texts: "today", "yesterday", "this_week", "last_week",
// "no_logged_time", and "custom" (the query's own range).
enum class TimeEntriesDates { today, yesterday, thisWeek, lastWeek, noLoggedTime, custom };

QString wireName(TimeEntriesScope scope);
QString wireName(TimeEntriesGroup group);
QString wireName(TimeEntriesDates dates);
// The group of that name; `none` for any other text or none.
TimeEntriesGroup timeEntriesGroupFromWire(const std::optional<QString>& text);
QString fieldText(TimeEntriesScope scope);
QString fieldText(TimeEntriesGroup group);
QString fieldText(TimeEntriesView view);
QString fieldText(TimeEntriesDates dates);

struct TimeEntriesQueryFields {
    TimeEntriesScope scope = TimeEntriesScope::mine;
    TimeEntriesGroup groupBy = TimeEntriesGroup::none;
    TimeEntriesView view = TimeEntriesView::flat;
    TimeEntriesDates dates = TimeEntriesDates::thisWeek;
    std::optional<QString> from;  // "yyyy-MM-dd", only with `custom`
    std::optional<QString> to;
    QString search;
    TextSet projectIds;
    TextSet personIds;
    TextSet clientIds;
    TextSet priorityIds;
    TextSet statusNames;
    TextSet billable;  // "true" and/or "false"
    int page = 1;
    int size = 20;
    std::optional<QString> sortField;  // "task_name", "user_name", "time_spent", "created_at", ...
    bool isAscending = false;

    bool operator==(const TimeEntriesQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("scope", scope), visit("groupBy", groupBy), visit("view", view), visit("dates", dates);
        visit("from", from), visit("to", to), visit("search", search), visit("projectIds", projectIds);
        visit("personIds", personIds), visit("clientIds", clientIds), visit("priorityIds", priorityIds);
        visit("statusNames", statusNames), visit("billable", billable), visit("page", page),
            visit("size", size);
        visit("sortField", sortField), visit("isAscending", isAscending);
    }
};

// The query of the time-entries report; its default is the page's starting query. The sets compare and
// hash as sets, so the query keys the report's values.
class TimeEntriesQuery : public Record<TimeEntriesQuery, TimeEntriesQueryFields> {
public:
    static constexpr const char* kTypeName = "TimeEntriesQuery";
    using Record::Record;

    // "scope" = "all" or "my"; "client_id" when any, and "person_id" when any under "all" only.
    HttpQuery scopeParams() const;
    // The common filters and "group_by".
    HttpQuery groupedParams() const;
    // The common filters, the column filters, the sort (its order always) and the task view.
    HttpQuery flatParams() const;
    // "mode" ("all" for the whole report, else "filtered") and the common filters without paging; the
    // column filters, the view and the sort only for a filtered export of the flat table (the grouped
    // list applies none of them).
    HttpQuery exportParams(bool wholeReport) const;

private:
    void appendCommon(HttpQuery& query, bool paged) const;
    void appendColumnFilters(HttpQuery& query) const;
};

}  // namespace tallowen
