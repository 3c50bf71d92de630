#pragma once
// The time-logs report: the time the team's members logged, entry by entry, one row per task, or summed
// into groups by member, project or client. Its query with the period presets, the REST client, the
// records of its replies and the loaded values the page reads them through.
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/family.h"
#include "core/state/providers.h"
#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

class Clock;
class HttpClient;
class JsonValue;

// The period presets, in menu order. A period travels only as its days.
enum class TimeLogsPeriod {
    today,
    yesterday,
    thisWeek,
    lastWeek,
    last7Days,
    thisMonth,
    lastMonth,
    last30Days,
    last3Months,
    allTime,
    custom
};

inline constexpr TimeLogsPeriod kTimeLogsPeriods[] = {
    TimeLogsPeriod::today,      TimeLogsPeriod::yesterday,  TimeLogsPeriod::thisWeek,    TimeLogsPeriod::lastWeek,
    TimeLogsPeriod::last7Days,  TimeLogsPeriod::thisMonth,  TimeLogsPeriod::lastMonth,   TimeLogsPeriod::last30Days,
    TimeLogsPeriod::last3Months, TimeLogsPeriod::allTime,   TimeLogsPeriod::custom};

QString fieldText(TimeLogsPeriod period);

// The first and last day ("yyyy-MM-dd") of the period as of `today` (weeks start on Monday); none for all
// time and for a custom period missing either day.
std::optional<std::pair<QString, QString>> timeLogsRange(TimeLogsPeriod period, QDate today,
                                                         const std::optional<QString>& from,
                                                         const std::optional<QString>& to);

enum class TimeLogsView { flat, task };
// The grouping; the wire form is the value's name ("none" is never sent).
enum class TimeLogsGroup { none, member, project, client };

QString fieldText(TimeLogsView view);
QString fieldText(TimeLogsGroup group);

// The id of the choices "no client" and "no practice".
inline constexpr char16_t kTimeLogsNoClient[] = u"__no_client__";
inline constexpr char16_t kTimeLogsNoPractice[] = u"__no_practice__";
// The two values of the billable filter.
inline constexpr char16_t kTimeLogsBillable[] = u"billable";
inline constexpr char16_t kTimeLogsNonBillable[] = u"non_billable";

struct TimeLogsQueryFields {
    TimeLogsPeriod period = TimeLogsPeriod::thisWeek;
    std::optional<QString> from;  // "yyyy-MM-dd", used only with a custom period
    std::optional<QString> to;
    // Kept in the order of choice (the order sent); compared as sets.
    TextSet userIds;
    TextSet projectIds;
    TextSet clientIds;    // may hold "__no_client__"
    TextSet practiceIds;  // may hold "__no_practice__"
    TextSet billable;     // "billable", "non_billable", both or neither
    QString search;
    int page = 1;
    int size = 20;
    std::optional<QString> sortField;  // a column key of the entries table
    bool isAscending = false;
    TimeLogsView view = TimeLogsView::flat;
    TimeLogsGroup group = TimeLogsGroup::none;

    bool operator==(const TimeLogsQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("period", period), visit("from", from), visit("to", to), visit("userIds", userIds);
        visit("projectIds", projectIds), visit("clientIds", clientIds), visit("practiceIds", practiceIds);
        visit("billable", billable), visit("search", search), visit("page", page), visit("size", size);
        visit("sortField", sortField), visit("isAscending", isAscending), visit("view", view), visit("group", group);
    }
};

// The changes of TimeLogsQuery::copyWith; what is not given stays. The custom days and the sort field can
// be cleared (an outer value holding none).
struct TimeLogsChange {
    std::optional<TimeLogsPeriod> period;
    std::optional<std::optional<QString>> from;
    std::optional<std::optional<QString>> to;
    std::optional<TextSet> userIds;
    std::optional<TextSet> projectIds;
    std::optional<TextSet> clientIds;
    std::optional<TextSet> practiceIds;
    std::optional<TextSet> billable;
    std::optional<QString> search;
    std::optional<int> page;
    std::optional<int> size;
    std::optional<std::optional<QString>> sortField;
    std::optional<bool> isAscending;
    std::optional<TimeLogsView> view;
    std::optional<TimeLogsGroup> group;
};

// `TimeLogsQuery()` is the page's starting query: this week, no filter, page 1 of 20, unsorted, by entry.
class TimeLogsQuery : public Record<TimeLogsQuery, TimeLogsQueryFields> {
public:
    static constexpr const char* kTypeName = "TimeLogsQuery";
    using Record::Record;
    using Record::copyWith;

    // A given page is taken; else the period, a set, the search, the sort field, the view or the grouping
    // given (even unchanged) returns to page 1; the custom days, the size or the direction alone keep it.
    TimeLogsQuery copyWith(const TimeLogsChange& change) const;
    // This week, no ids, no billable choice, page 1; search, size, sort, view and grouping kept.
    TimeLogsQuery clearFilters() const;
    // One for a period other than this week, one for each chosen set, one for a single billable value.
    int filterCount() const;

    // The days of the period as of `today`.
    std::optional<std::pair<QString, QString>> range(QDate today) const;
    // The rows' body: the filters, "page", "page_size", "view", and the sort when there is one.
    QByteArray listBody(QDate today) const;
    // The groups' body: the filters, "group_by", "page", "page_size".
    QByteArray groupsBody(QDate today) const;
    // The export's parameters: "format", "mode", the days, and (unless everything in the period is asked
    // for) the filters with the sort and view or the grouping.
    HttpQuery exportParams(QDate today, bool all, bool csv) const;
};

struct TimeLogRowFields {
    std::optional<QString> avatarUrl;
    bool billable = false;
    std::optional<QString> client;
    std::optional<QString> day;  // a day or a date-time text
    std::optional<QString> description;
    int entries = 1;
    QString id;
    QString projectId;
    std::optional<QString> projectName;
    int seconds = 0;
    QString taskId;
    std::optional<QString> taskKey;
    std::optional<QString> taskName;
    std::optional<QString> who;

    bool operator==(const TimeLogRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("billable", billable), visit("client", client), visit("day", day);
        visit("description", description), visit("entries", entries), visit("id", id);
        visit("projectId", projectId), visit("projectName", projectName), visit("seconds", seconds);
        visit("taskId", taskId), visit("taskKey", taskKey), visit("taskName", taskName), visit("who", who);
    }
};

// One time entry, or in the task view all entries of one task.
class TimeLogRow : public Record<TimeLogRow, TimeLogRowFields> {
public:
    static constexpr const char* kTypeName = "TimeLogRow";
    using Record::Record;

    static TimeLogRow fromJson(const JsonValue& json);
};

struct TimeLogGroupRowFields {
    std::optional<QString> avatarUrl;
    int billableSeconds = 0;
    std::optional<QString> color;
    int entries = 0;
    QString key;
    std::optional<QString> label;
    int members = 0;
    int nonBillableSeconds = 0;
    int projects = 0;
    int seconds = 0;
    int tasks = 0;

    bool operator==(const TimeLogGroupRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("billableSeconds", billableSeconds), visit("color", color);
        visit("entries", entries), visit("key", key), visit("label", label), visit("members", members);
        visit("nonBillableSeconds", nonBillableSeconds), visit("projects", projects), visit("seconds", seconds);
        visit("tasks", tasks);
    }
};

// One group of the grouped report.
class TimeLogGroupRow : public Record<TimeLogGroupRow, TimeLogGroupRowFields> {
public:
    static constexpr const char* kTypeName = "TimeLogGroupRow";
    using Record::Record;

    static TimeLogGroupRow fromJson(const JsonValue& json);
};

// A reply of the rows or the groups: the page's rows and the totals over the whole result.
template <class Row>
struct TimeLogsResult {
    QList<Row> rows;
    int total = 0;  // rows (or groups) on all pages
    int totalEntries = 0;
    int totalSeconds = 0;

    bool operator==(const TimeLogsResult&) const = default;
};

// A choice of the member and project filters.
struct TimeLogsOption {
    QString id;
    QString name;

    bool operator==(const TimeLogsOption&) const = default;
};

// Stateless: every operation is one request through the shared HTTP client; periods are taken as of the
// clock's local day.
class TimeLogsApi {
public:
    explicit TimeLogsApi(std::shared_ptr<HttpClient> client);
    TimeLogsApi(std::shared_ptr<HttpClient> client, Clock& clock) : client_(std::move(client)), clock_(&clock) {}

    // POST /api/v1/reporting/time-logs with the list body.
    QCoro::Task<TimeLogsResult<TimeLogRow>> logs(TimeLogsQuery query) const;
    // POST /api/v1/reporting/time-logs/groups with the groups body.
    QCoro::Task<TimeLogsResult<TimeLogGroupRow>> groups(TimeLogsQuery query) const;
    // GET /api/v1/reporting/time-logs/projects.
    QCoro::Task<QList<TimeLogsOption>> projects() const;
    // GET /api/v1/reporting/time-logs/members with the period's days only.
    QCoro::Task<QList<TimeLogsOption>> members(TimeLogsQuery query) const;
    // GET /api/v1/reporting-export/time-logs/export: the file's bytes, empty when the service sent none; a
    // refusal fails the call.
    QCoro::Task<QByteArray> exportLogs(TimeLogsQuery query, bool all, bool csv) const;

    QDate today() const;

private:
    std::shared_ptr<HttpClient> client_;
    Clock* clock_;
};

// The one TimeLogsApi, over the shared HTTP client.
extern const Provider<std::shared_ptr<TimeLogsApi>> timeLogsApiProvider;
TALLOWEN_EXTERN_PROVIDER(timeLogsApiProvider);
// The loaded rows, groups and member choices of a query; disposed when no screen watches them.
extern const FutureProviderFamily<TimeLogsResult<TimeLogRow>, TimeLogsQuery> timeLogsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeLogsProvider);
extern const FutureProviderFamily<TimeLogsResult<TimeLogGroupRow>, TimeLogsQuery> timeLogGroupsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeLogGroupsProvider);
extern const FutureProviderFamily<QList<TimeLogsOption>, TimeLogsQuery> timeLogMembersProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeLogMembersProvider);
extern const FutureProvider<QList<TimeLogsOption>> timeLogProjectsProvider;
TALLOWEN_EXTERN_FUTURE(timeLogProjectsProvider);

}  // namespace tallowen
