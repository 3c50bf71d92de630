/*
 * Translates the page's query into the service's parameter lists and its enums to and from their
 * wire texts. The grouped, flat and export lists all start from appendCommon, which itself ends
 * with scopeParams; the totals use scopeParams alone. Each method builds a fresh list and leaves
 * the query unchanged, so the calls are independent of one another. What the export sends has to
 * stay in step with what the grouped and flat lists send, or the file would differ from the table
 * on screen.
 */
#include "features/time/data/time_entries_query.h"

namespace tallowen {

namespace {

// An empty set means no filter, so the parameter is left out instead of being sent empty. Several
// ids share one parameter: "a" and "b" go out as "a,b".
void appendIds(HttpQuery& query, const char* key, const TextSet& ids) {
    if (!ids.isEmpty()) query.append({QLatin1String(key), joined(ids, u",")});
}

}  // namespace

QString wireName(TimeEntriesScope scope) {
    return scope == TimeEntriesScope::all ? QStringLiteral("all") : QStringLiteral("my");
}

QString wireName(TimeEntriesGroup group) {
    // There is no default label, so compilers can warn when a new group has no case. The return
    // after the switch serves only values outside the enum.
    switch (group) {
        case TimeEntriesGroup::none:
            return QStringLiteral("none");
        case TimeEntriesGroup::member:
            return QStringLiteral("member");
        case TimeEntriesGroup::client:
            return QStringLiteral("client");
        case TimeEntriesGroup::project:
            return QStringLiteral("project");
    }
    return QStringLiteral("none");
}

QString wireName(TimeEntriesDates dates) {
    switch (dates) {
        case TimeEntriesDates::today:
            return QStringLiteral("today");
        case TimeEntriesDates::yesterday:
            return QStringLiteral("yesterday");
        case TimeEntriesDates::thisWeek:
            return QStringLiteral("this_week");
        case TimeEntriesDates::lastWeek:
            return QStringLiteral("last_week");
        case TimeEntriesDates::noLoggedTime:
            return QStringLiteral("no_logged_time");
        case TimeEntriesDates::custom:
            return QStringLiteral("custom");
    }
    // Reached only by a value outside the enum; it matches the default preset of
    // TimeEntriesQueryFields.
    return QStringLiteral("this_week");
}

TimeEntriesGroup timeEntriesGroupFromWire(const std::optional<QString>& text) {
    if (!text) return TimeEntriesGroup::none;
    // Comparing with wireName keeps reading and writing on the same texts. `none` needs no place
    // in the list, being the fallback, but a new group must be added or it would be sent and then
    // read back as none. Case matters: "Member" gives none.
    for (TimeEntriesGroup group :
         {TimeEntriesGroup::member, TimeEntriesGroup::client, TimeEntriesGroup::project}) {
        if (wireName(group) == *text) return group;
    }
    return TimeEntriesGroup::none;
}

QString fieldText(TimeEntriesScope scope) {
    return wireName(scope);
}
QString fieldText(TimeEntriesGroup group) {
    return wireName(group);
}
QString fieldText(TimeEntriesView view) {
    // "flat" is not a wire text: the parameter methods write "task" themselves and send nothing
    // for the flat view.
    return view == TimeEntriesView::task ? QStringLiteral("task") : QStringLiteral("flat");
}
QString fieldText(TimeEntriesDates dates) {
    return wireName(dates);
}

HttpQuery TimeEntriesQuery::scopeParams() const {
    const TimeEntriesQueryFields& f = **this;
    HttpQuery query{{QStringLiteral("scope"), wireName(f.scope)}};
    // People can only be picked under everyone's time; the picks stay in the query for a return to it,
    // but "my time" is the member's own, so they are not sent with it.
    if (f.scope == TimeEntriesScope::all) appendIds(query, "person_id", f.personIds);
    appendIds(query, "client_id", f.clientIds);
    return query;
}

void TimeEntriesQuery::appendCommon(HttpQuery& query, bool paged) const {
    const TimeEntriesQueryFields& f = **this;
    query.append({QStringLiteral("date_filter"), wireName(f.dates)});
    appendIds(query, "project_id", f.projectIds);
    if (!f.search.isEmpty()) query.append({QStringLiteral("search"), f.search});
    // The range goes out only when both ends are set and the preset is custom. Ends left from an
    // earlier custom choice therefore stay behind when the user switches to, say, this week.
    if (f.dates == TimeEntriesDates::custom && f.from && f.to) {
        query.append({QStringLiteral("date_from"), *f.from});
        query.append({QStringLiteral("date_to"), *f.to});
    }
    // Off for the export, which would otherwise ask for a single page.
    if (paged) {
        query.append({QStringLiteral("page"), QString::number(f.page)});
        query.append({QStringLiteral("page_size"), QString::number(f.size)});
    }
    query.append(scopeParams());
}

void TimeEntriesQuery::appendColumnFilters(HttpQuery& query) const {
    const TimeEntriesQueryFields& f = **this;
    appendIds(query, "status", f.statusNames);
    appendIds(query, "priority_id", f.priorityIds);
    appendIds(query, "billable", f.billable);
}

HttpQuery TimeEntriesQuery::groupedParams() const {
    HttpQuery query;
    appendCommon(query, true);
    // No column filters are sent here. The early return in exportParams relies on that, so adding
    // one here means changing it there too.
    query.append({QStringLiteral("group_by"), wireName((*this)->groupBy)});
    return query;
}

HttpQuery TimeEntriesQuery::flatParams() const {
    const TimeEntriesQueryFields& f = **this;
    HttpQuery query;
    appendCommon(query, true);
    appendColumnFilters(query);
    if (f.sortField) query.append({QStringLiteral("sort_field"), *f.sortField});
    // Sent even when no sort field is chosen, unlike in exportParams.
    query.append(
        {QStringLiteral("sort_order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    if (f.view == TimeEntriesView::task) query.append({QStringLiteral("view"), QStringLiteral("task")});
    return query;
}

HttpQuery TimeEntriesQuery::exportParams(bool wholeReport) const {
    const TimeEntriesQueryFields& f = **this;
    HttpQuery query{
        {QStringLiteral("mode"), wholeReport ? QStringLiteral("all") : QStringLiteral("filtered")}};
    // Comes before the early return, so even a whole export keeps the common filters. With dates =
    // today, billable = {"true"} and the other defaults, a whole export sends mode=all,
    // date_filter=today and scope=my, but no billable.
    appendCommon(query, false);
    // What's shown: the grouped list applies neither the column filters nor the view and the sort.
    if (wholeReport || f.groupBy != TimeEntriesGroup::none) return query;
    appendColumnFilters(query);
    if (f.view == TimeEntriesView::task) query.append({QStringLiteral("view"), QStringLiteral("task")});
    if (f.sortField) {
        query.append({QStringLiteral("sort_field"), *f.sortField});
        query.append(
            {QStringLiteral("sort_order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    }
    return query;
}

}  // namespace tallowen
