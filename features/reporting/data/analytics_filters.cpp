/*
 * Turns the filter choices of a report page into what the reporting service takes, and reads
 * stored choices back. Period presets, views and sorts map to fixed wire texts, and each report
 * maps to its addresses. A request body takes its dates from a preset resolved against the
 * caller's clock, so equal filters give different dates on different days. Template filters keep
 * the preset's name instead, and reading them back goes through the same edit-and-copy step as any
 * other change. The filter set also supplies a hash that has to agree with its equality, because
 * it is used as a key.
 */
#include "features/reporting/data/analytics_filters.h"

#include <QTimeZone>
#include <QVariantList>
#include <algorithm>

#include "core/json/json_map.h"
#include "core/json/json_writer.h"
#include "core/utils/calendar.h"

namespace tallowen {

namespace {

// Ends in a slash because the report's segment is appended directly.
const QString kAnalyticsRoot = QStringLiteral("/api/v1/reporting/analytics/");

// The segment of the report's service addresses: cumulative flow is "cfd" there.
QString serviceSegment(AnalyticsReport report) {
    // Only the addresses use "cfd". analyticsKind keeps "cumulative-flow", so changing the name
    // there would also change what templates are matched by.
    return report == AnalyticsReport::cumulativeFlow ? QStringLiteral("cfd") : analyticsKind(report);
}

// The conversion to UTC must come before formatting, as the pattern prints no offset and the Z is
// simply appended. Local midnight of 1 May at UTC+2 becomes 2024-04-30T22:00:00.000Z for the year
// 2024.
QString isoUtc(const QDateTime& local) {
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

OrderedJson emptyArray() {
    return OrderedJson::array();
}

// The template value as a list of texts; none when it is missing or not a list.
std::optional<QList<QString>> templateIds(const JsonMap& filters, const QString& key) {
    if (!filters.contains(key)) return std::nullopt;
    const QVariant value = filters.value(key);
    // No result means "keep the current selection" once it reaches copyWith. A stored empty list
    // is different: it passes this check, comes back as an empty list and clears the selection.
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<QString> ids;
    for (const QVariant& item : value.toList())
        ids.append(item.typeId() == QMetaType::QString ? item.toString() : jsonValueText(item));
    return ids;
}

}  // namespace

QString datePreset(AnalyticsPeriod period) {
    switch (period) {
    case AnalyticsPeriod::last7: return QStringLiteral("last_7_days");
    case AnalyticsPeriod::last14: return QStringLiteral("last_14_days");
    case AnalyticsPeriod::last30: return QStringLiteral("last_30_days");
    case AnalyticsPeriod::last60: return QStringLiteral("last_60_days");
    case AnalyticsPeriod::last90: return QStringLiteral("last_90_days");
    case AnalyticsPeriod::thisQuarter: return QStringLiteral("this_quarter");
    }
    // Reached only by a value outside the enumerators; the result is then a null text.
    return {};
}

QString analyticsKind(AnalyticsReport report) {
    switch (report) {
    case AnalyticsReport::projectHealth: return QStringLiteral("project-health");
    case AnalyticsReport::plannedVsActualTasks: return QStringLiteral("planned-vs-actual-tasks");
    case AnalyticsReport::plannedVsActualMilestones: return QStringLiteral("planned-vs-actual-milestones");
    case AnalyticsReport::utilization: return QStringLiteral("utilization");
    case AnalyticsReport::timeReport: return QStringLiteral("time-report");
    case AnalyticsReport::budgetTracking: return QStringLiteral("budget-tracking");
    case AnalyticsReport::velocity: return QStringLiteral("velocity");
    case AnalyticsReport::cumulativeFlow: return QStringLiteral("cumulative-flow");
    case AnalyticsReport::timeInStatus: return QStringLiteral("time-in-status");
    }
    return {};
}

QString analyticsSeriesPath(AnalyticsReport report) {
    return kAnalyticsRoot + serviceSegment(report) + QStringLiteral("/series");
}

// Complements analyticsExcelPath: for any report exactly one of the two has an address, so callers
// must check before they dereference.
std::optional<QString> analyticsCsvPath(AnalyticsReport report) {
    if (report == AnalyticsReport::velocity) return std::nullopt;
    return kAnalyticsRoot + serviceSegment(report) + QStringLiteral("/export/csv");
}

std::optional<QString> analyticsExcelPath(AnalyticsReport report) {
    if (report != AnalyticsReport::velocity) return std::nullopt;
    return kAnalyticsRoot + serviceSegment(report) + QStringLiteral("/export/excel");
}

QList<AnalyticsPeriod> analyticsPeriods(AnalyticsReport) {
    // Every report offers every preset until the service narrows a report down.
    return QList<AnalyticsPeriod>(std::begin(kAnalyticsPeriods), std::end(kAnalyticsPeriods));
}

// Follows analyticsPeriods, so a report whose preset list became empty would also lose its dates
// in the bodies that ask here. Velocity, cumulative flow and time in status send dates without
// asking.
bool analyticsHasDates(AnalyticsReport report) {
    return !analyticsPeriods(report).isEmpty();
}

// Searches through analyticsKind, so both directions share one table of names. The address segment
// "cfd" is not a kind and finds nothing.
std::optional<AnalyticsReport> analyticsReportOfKind(const QString& kind) {
    for (AnalyticsReport report : kAnalyticsReports) {
        if (analyticsKind(report) == kind) return report;
    }
    return std::nullopt;
}

std::pair<QDateTime, QDateTime> analyticsPeriodRange(AnalyticsPeriod period, const QDateTime& now) {
    // Today is the local date of the instant, so a `now` given in another zone is converted before
    // its date is taken.
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    const auto midnight = [](QDate day) { return QDateTime(day, QTime(0, 0), Qt::LocalTime); };
    // Stepping back one millisecond from tomorrow's midnight gives 23:59:59.999 today, even when a
    // clock change makes the day shorter or longer than 24 hours.
    const QDateTime to = midnight(today.addDays(1)).addMSecs(-1);
    int back = 0;
    switch (period) {
    case AnalyticsPeriod::last7: back = 7; break;
    case AnalyticsPeriod::last14: back = 14; break;
    case AnalyticsPeriod::last30: back = 30; break;
    case AnalyticsPeriod::last60: back = 60; break;
    case AnalyticsPeriod::last90: back = 90; break;
    case AnalyticsPeriod::thisQuarter: {
        // Integer division groups the months by three: August gives (7 / 3) * 3 + 1 = 7, so the
        // quarter starts on 1 July.
        const int firstMonth = ((today.month() - 1) / 3) * 3 + 1;
        return {midnight(calendarDate(today.year(), firstMonth, 1)), to};
    }
    }
    // The day passed on may be zero or negative, and calendarDate has to carry it into earlier
    // months: 10 March with 30 days back asks for day -20, which is 8 February in a common year.
    // Today comes on top of the days counted back, so last7 on 10 May runs from 3 May 00:00 to the
    // end of 10 May.
    return {midnight(calendarDate(today.year(), today.month(), today.day() - back)), to};
}

QString tisViewText(TisView view) {
    return view == TisView::perIssue ? QStringLiteral("per_issue") : QStringLiteral("aggregate");
}

QString tisSortText(TisSort sort) {
    switch (sort) {
    case TisSort::avgDesc: return QStringLiteral("avg_desc");
    case TisSort::avgAsc: return QStringLiteral("avg_asc");
    case TisSort::medianDesc: return QStringLiteral("median_desc");
    case TisSort::countDesc: return QStringLiteral("count_desc");
    case TisSort::nameAsc: return QStringLiteral("name_asc");
    case TisSort::totalDesc: return QStringLiteral("total_desc");
    case TisSort::totalAsc: return QStringLiteral("total_asc");
    case TisSort::keyAsc: return QStringLiteral("key_asc");
    }
    return {};
}

// The order matters and no list may be empty, because effectiveTisSort falls back to the first
// entry. Only nameAsc is allowed in both views.
QList<TisSort> tisSortsOf(TisView view) {
    if (view == TisView::perIssue) return {TisSort::totalDesc, TisSort::totalAsc, TisSort::keyAsc, TisSort::nameAsc};
    return {TisSort::avgDesc, TisSort::avgAsc, TisSort::medianDesc, TisSort::countDesc, TisSort::nameAsc};
}

AnalyticsFilters AnalyticsFilters::copyWith(const AnalyticsFiltersEdit& edit) const {
    AnalyticsFilters next = *this;
    if (edit.teamIds) next.teamIds = *edit.teamIds;
    if (edit.projectIds) next.projectIds = *edit.projectIds;
    if (edit.memberIds) next.memberIds = *edit.memberIds;
    if (edit.healthIds) next.healthIds = *edit.healthIds;
    if (edit.period) next.period = *edit.period;
    if (edit.tisView) next.tisView = *edit.tisView;
    if (edit.tisSort) next.tisSort = *edit.tisSort;
    if (edit.excludeWeekends) next.excludeWeekends = *edit.excludeWeekends;
    if (edit.wipLimits) next.wipLimits = *edit.wipLimits;
    return next;
}

// The picked sort stays stored even when the view does not allow it. With medianDesc picked, the
// perIssue view sorts by totalDesc, and going back to aggregate brings medianDesc into effect
// again.
TisSort AnalyticsFilters::effectiveTisSort() const {
    const QList<TisSort> allowed = tisSortsOf(tisView);
    if (tisSort && allowed.contains(*tisSort)) return *tisSort;
    return allowed.first();
}

JsonObjectWriter AnalyticsFilters::bodyFor(AnalyticsReport report, const QDateTime& now) const {
    const auto [from, to] = analyticsPeriodRange(period, now);
    JsonObjectWriter body;
    // The lambda gets its own copies of the two structured bindings, since not every compiler
    // accepts capturing them implicitly. It writes into `body` by reference, so the dates land
    // wherever a case calls it.
    const auto dates = [&, from = from, to = to] {
        body.set("date_from", isoUtc(from)).set("date_to", isoUtc(to));
    };
    switch (report) {
    case AnalyticsReport::velocity:
        body.set("view_by", "project").set("project_ids", projectIds).set("member_ids", memberIds);
        body.set("team_ids", teamIds).set("sprint_count", 6);
        dates();
        body.set("metric", "story_points").set("avg_window", 3).set("trend", "false");
        break;
    case AnalyticsReport::cumulativeFlow: {
        body.set("project_ids", projectIds).set("team_ids", teamIds).set("status_ids", emptyArray());
        dates();
        body.set("group_by", "all").set("smoothing", "raw");
        // Without limits the "wip_thresholds" key is left out altogether rather than sent as an
        // empty object.
        if (!wipLimits.isEmpty()) {
            // Sorted by status id, so one filter set always sends the same bytes.
            QList<QString> ids = wipLimits.keys();
            std::sort(ids.begin(), ids.end());
            JsonObjectWriter thresholds;
            for (const QString& id : ids) thresholds.set(id.toStdString(), wipLimits.value(id));
            body.setObject("wip_thresholds", std::move(thresholds));
        }
        body.set("sprint_overlay", "false");
        break;
    }
    case AnalyticsReport::timeInStatus:
        body.set("project_ids", projectIds).set("team_ids", teamIds).set("status_ids", emptyArray());
        // The member selection travels as "assignee_ids" in this report. The lists the filter set
        // has no field for go out empty.
        body.set("assignee_ids", memberIds).set("issue_types", emptyArray()).set("label_ids", emptyArray());
        body.set("epic_ids", emptyArray()).set("sprint_ids", emptyArray());
        dates();
        body.set("date_mode", "overlapping").set("exclude_weekends", excludeWeekends ? "true" : "false");
        body.set("view_mode", tisViewText(tisView)).set("sort", tisSortText(effectiveTisSort()));
        // The row limit depends on the view, 100 per issue and 50 for aggregates, and the offset
        // is fixed at 0, so one body asks for the first rows only.
        body.set("limit", tisView == TisView::perIssue ? 100 : 50).set("offset", 0);
        break;
    case AnalyticsReport::projectHealth:
        // The picked projects do not enter this body: "project_ids" is empty whatever projectIds
        // holds. The planned tasks case below does the same.
        body.set("project_ids", emptyArray()).set("team_ids", teamIds).set("member_ids", memberIds);
        body.set("health_ids", healthIds);
        if (analyticsHasDates(report)) dates();
        break;
    case AnalyticsReport::plannedVsActualTasks:
        body.set("project_ids", emptyArray()).set("team_ids", teamIds).set("member_ids", memberIds);
        if (analyticsHasDates(report)) dates();
        break;
    case AnalyticsReport::plannedVsActualMilestones:
    case AnalyticsReport::utilization:
    case AnalyticsReport::timeReport:
    case AnalyticsReport::budgetTracking:
        body.set("project_ids", projectIds).set("team_ids", teamIds).set("member_ids", memberIds);
        if (analyticsHasDates(report)) dates();
        break;
    }
    return body;
}

// Stores the preset's name and not its dates, so a template opened later covers the days up to
// that later day. The time-in-status view, sort and weekend flag and the WIP limits are not
// stored.
JsonObjectWriter AnalyticsFilters::toTemplate(AnalyticsReport report) const {
    JsonObjectWriter filters;
    filters.set("project_ids", projectIds).set("member_ids", memberIds).set("team_ids", teamIds);
    if (report == AnalyticsReport::projectHealth) filters.set("health_ids", healthIds);
    filters.set("date_preset", datePreset(period));
    return filters;
}

AnalyticsFilters AnalyticsFilters::withTemplate(const JsonMap& filters) const {
    AnalyticsFiltersEdit edit;
    if (filters.contains(QStringLiteral("date_preset"))) {
        const QVariant preset = filters.value(QStringLiteral("date_preset"));
        // A preset that is not a text or matches no known name leaves edit.period unset, and the
        // current period stays.
        for (AnalyticsPeriod candidate : kAnalyticsPeriods) {
            if (preset.typeId() == QMetaType::QString && preset.toString() == datePreset(candidate)) {
                edit.period = candidate;
                break;
            }
        }
    }
    edit.projectIds = templateIds(filters, QStringLiteral("project_ids"));
    // "assignee_ids" is read only when "member_ids" is missing or null. An empty "member_ids" list
    // counts as present and clears the members, while one of another type leaves them as they are.
    const bool noMembers =
        !filters.contains(QStringLiteral("member_ids")) || isJsonNull(filters.value(QStringLiteral("member_ids")));
    edit.memberIds = templateIds(filters, noMembers ? QStringLiteral("assignee_ids") : QStringLiteral("member_ids"));
    edit.teamIds = templateIds(filters, QStringLiteral("team_ids"));
    edit.healthIds = templateIds(filters, QStringLiteral("health_ids"));
    return copyWith(edit);
}

// Sets that compare equal must hash equally, so only fields that take part in the comparison may
// be mixed in. Leaving a field out would merely cause more collisions.
size_t AnalyticsFilters::hash(size_t seed) const {
    const AnalyticsFilters& filters = *this;
    QtPrivate::QHashCombine combine;
    seed = combine(seed, filters.teamIds);
    seed = combine(seed, filters.projectIds);
    seed = combine(seed, filters.memberIds);
    seed = combine(seed, filters.healthIds);
    seed = combine(seed, int(filters.period));
    seed = combine(seed, int(filters.tisView));
    // -1 marks "no sort picked" and keeps it apart from avgDesc, whose enum value is 0.
    seed = combine(seed, filters.tisSort ? int(*filters.tisSort) : -1);
    seed = combine(seed, filters.excludeWeekends);
    // Entries combine independently of their order.
    size_t limits = 0;
    // Equal hash maps may iterate in different orders, so the entry hashes are added up, which
    // gives the same sum in any order. Each entry is hashed as one text such as "a=3", tying the
    // limit to its status.
    for (auto it = filters.wipLimits.cbegin(); it != filters.wipLimits.cend(); ++it)
        limits += qHash(it.key() + QLatin1Char('=') + QString::number(it.value()));
    return combine(seed, limits);
}

}  // namespace tallowen
