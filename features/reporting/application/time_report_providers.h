#pragma once
// The loaded values of the time reports: the common request body, the unit of estimate against actual,
// the four reports, and the members-time report's own filters and member list. Every report holds none
// (and sends nothing) while the body is none: no team, no project, or no category while time without
// one is left out.
#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

#include "core/state/providers.h"
#include "core/utils/ordered_set.h"
#include "features/reporting/data/time_report_rows.h"
#include "features/teams/data/team_member.h"

namespace tallowen {

// The common body of the filters in effect, as of the app's clock; none when nothing is chosen.
extern const FutureProvider<std::optional<TimeReportBody>> timeReportBodyProvider;
TALLOWEN_EXTERN_FUTURE(timeReportBodyProvider);

// Whether estimate against actual counts man days (true) or working days (false, at start); kept for the
// whole run.
class EstimateInManDays : public Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool manDays) { setState(manDays); }
};

extern const NotifierProvider<EstimateInManDays> estimateInManDaysProvider;
TALLOWEN_EXTERN_NOTIFIER(estimateInManDaysProvider);

extern const FutureProvider<std::optional<QList<EstimateActualRow>>> estimateVsActualProvider;
TALLOWEN_EXTERN_FUTURE(estimateVsActualProvider);
extern const FutureProvider<std::optional<Timesheet>> timesheetProvider;
TALLOWEN_EXTERN_FUTURE(timesheetProvider);
extern const FutureProvider<std::optional<QList<ProjectTimeRow>>> projectTimesProvider;
TALLOWEN_EXTERN_FUTURE(projectTimesProvider);

// The extra filters of members time. The three optional sets: none means all members, and no department
// or practice filter; an empty set means nothing is chosen.
struct MemberTimeFilters {
    std::optional<TextSet> memberIds;
    std::optional<TextSet> departmentIds;  // may hold "__no_department__"
    std::optional<TextSet> practiceIds;    // may hold "__no_practice__"
    TextSet states{QStringLiteral("under"), QStringLiteral("optimal"), QStringLiteral("over")};
    bool onlyWithLogs = false;
    bool hideUtilization = false;  // only hides the figure cards; never sent

    // The changes of copyWith; what is not given stays. The three sets can be set to none (an outer value
    // holding none).
    struct Change {
        std::optional<std::optional<TextSet>> memberIds;
        std::optional<std::optional<TextSet>> departmentIds;
        std::optional<std::optional<TextSet>> practiceIds;
        std::optional<TextSet> states;
        std::optional<bool> onlyWithLogs;
        std::optional<bool> hideUtilization;
    };
    MemberTimeFilters copyWith(const Change& change) const;
};

// The extra filters for the whole run (a team switch does not reset them). They have no equality: every
// update is a change.
class MemberTimeFiltersNotifier : public Notifier<MemberTimeFilters> {
public:
    MemberTimeFilters build() override { return MemberTimeFilters(); }
    void update(const std::function<MemberTimeFilters(const MemberTimeFilters&)>& change) {
        setState(change(state()));
    }
};

extern const NotifierProvider<MemberTimeFiltersNotifier> memberTimeFiltersProvider;
TALLOWEN_EXTERN_NOTIFIER(memberTimeFiltersProvider);

// The team's members (the first 1,000 of the members report, by name) as choices of the members filter.
extern const FutureProvider<QList<NamedItem>> timeReportMembersProvider;
TALLOWEN_EXTERN_FUTURE(timeReportMembersProvider);

// The members-time body: the common one with "department_ids" and "practice_ids" (when filtered),
// "members" (the chosen ids, else every member's), "utilization" and "showOnlyMembersWithTimeLogs"; none
// when no member, no state, or an empty department or practice choice is left.
std::optional<QByteArray> memberTimesBody(const TimeReportBody& body, const MemberTimeFilters& filters,
                                          const QList<NamedItem>& members);

extern const FutureProvider<std::optional<MemberTimeReport>> memberTimesProvider;
TALLOWEN_EXTERN_FUTURE(memberTimesProvider);

}  // namespace tallowen
