#pragma once
// The filters shared by the time reports (timesheet, projects time, members time, estimate against
// actual), and the options their category and project choices offer.
#include <QString>
#include <optional>

#include "core/utils/ordered_set.h"
#include "core/utils/record.h"
#include "features/reporting/data/report_duration.h"

namespace tallowen {

class JsonValue;

struct TimeReportFiltersFields {
    // None means all; an empty set means nothing is chosen. Sets keep the order of choice, which is the
    // order of the arrays sent, and compare as sets.
    std::optional<TextSet> teamIds;
    std::optional<TextSet> categoryIds;
    std::optional<TextSet> projectIds;
    bool noCategory = true;  // time on projects without a category counts
    bool billable = true;
    bool nonBillable = true;
    bool archived = false;
    ReportDuration duration = ReportDuration::lastWeek;
    std::optional<QString> from;  // first day of a custom period, "yyyy-MM-dd"
    std::optional<QString> to;    // last day of a custom period

    bool operator==(const TimeReportFiltersFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("teamIds", teamIds), visit("categoryIds", categoryIds), visit("projectIds", projectIds);
        visit("noCategory", noCategory), visit("billable", billable), visit("nonBillable", nonBillable);
        visit("archived", archived), visit("duration", duration), visit("from", from), visit("to", to);
    }
};

// `TimeReportFilters()` is the starting choice: every team, category and project, both billable
// kinds, projects without a category, no archived projects, the last seven days. copyWith tells an
// untouched field from one set to none (`f.projectIds = std::nullopt`).
class TimeReportFilters : public Record<TimeReportFilters, TimeReportFiltersFields> {
public:
    static constexpr const char* kTypeName = "TimeReportFilters";
    using Record::Record;
};

struct TimeReportOptionFields {
    std::optional<QString> color;  // a hex colour text (categories only)
    QString id;
    QString name;

    bool operator==(const TimeReportOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("color", color), visit("id", id), visit("name", name);
    }
};

// One entry of the category or project choice. Given by POST /api/v1/reporting/allocation/categories and
// /api/v1/reporting/allocation/projects.
class TimeReportOption : public Record<TimeReportOption, TimeReportOptionFields> {
public:
    static constexpr const char* kTypeName = "TimeReportOption";
    using Record::Record;

    // "id" in its text form; "name" as a text, null or absent giving "", another value its text form;
    // with `withColor`, "color_code" must be a text or null.
    static TimeReportOption fromJson(const JsonValue& json, bool withColor);
};

}  // namespace tallowen
