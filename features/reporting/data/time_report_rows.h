#pragma once
// The common request body of the time reports and the records of their replies: estimate against actual,
// the timesheet (one column per person, one row per project), time per project and time per member.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "core/network/http_types.h"

namespace tallowen {

class JsonObjectWriter;
class JsonValue;

// What every time report sends: the teams, projects and categories in effect, the period and the
// switches. Written by json() with exactly the service's keys, in its order.
struct TimeReportBody {
    QList<QString> teams;
    QList<QString> projects;
    QList<QString> categories;
    QString duration;  // the wire form; a custom period goes as "LAST_WEEK"
    std::optional<std::pair<QString, QString>> dateRange;  // null on the wire for a custom period lacking a day
    bool archived = false;
    bool billable = true;
    bool nonBillable = true;
    bool noCategory = true;

    bool operator==(const TimeReportBody&) const = default;

    // {"teams", "projects", "categories", "duration", "date_range", "archived", "billable": {"billable",
    // "nonBillable"}, "noCategory"}; `more` adds a report's own keys after them.
    QByteArray json(const std::function<void(JsonObjectWriter&)>& more = {}) const;
    // The allocation export's parameters: "teams", "projects", "duration", "date_range" (left out when
    // null), "include_archived", "billable", "nonBillable". Categories are not sent.
    HttpQuery exportParams() const;
};

// One project of estimate against actual, both figures in days.
struct EstimateActualRow {
    double actual = 0;
    std::optional<QString> color;
    std::optional<QString> end;  // "yyyy-MM-dd"
    double estimated = 0;
    QString name;

    bool operator==(const EstimateActualRow&) const = default;
    static EstimateActualRow fromJson(const JsonValue& json);
};

// One person (a column) of the timesheet; the total is formatted by the service.
struct TimesheetPerson {
    QString id;
    QString name;
    QString total;

    bool operator==(const TimesheetPerson&) const = default;
    static TimesheetPerson fromJson(const JsonValue& json);
};

// One project (a row) of the timesheet. logs[i] is the time of people[i]; the list may be shorter.
struct TimesheetProject {
    std::optional<QString> color;
    QList<QString> logs;
    QString name;
    int progress = 0;
    std::optional<QString> statusColor;
    QString total;

    bool operator==(const TimesheetProject&) const = default;
    static TimesheetProject fromJson(const JsonValue& json);
};

struct Timesheet {
    QList<TimesheetPerson> people;
    QList<TimesheetProject> projects;

    bool operator==(const Timesheet&) const = default;
};

// One project of projects time.
struct ProjectTimeRow {
    std::optional<QString> color;
    QString id;
    QString name;
    qint64 seconds = 0;

    bool operator==(const ProjectTimeRow&) const = default;
    static ProjectTimeRow fromJson(const JsonValue& json);
};

// The utilization states the service gives a member, and their filter's starting choice.
inline constexpr char16_t kUtilUnder[] = u"under";
inline constexpr char16_t kUtilOptimal[] = u"optimal";
inline constexpr char16_t kUtilOver[] = u"over";
// The ids of the choices "no department" and "no practice" of members time.
inline constexpr char16_t kNoDepartment[] = u"__no_department__";
inline constexpr char16_t kNoPractice[] = u"__no_practice__";

// One member of members time.
struct MemberTimeRow {
    QString name;
    qint64 seconds = 0;
    double percent = 0;
    QString state;  // "under", "optimal", "over", or another text the service sent
    double overUnderHours = 0;  // above (positive) or below (negative) the expected time

    bool operator==(const MemberTimeRow&) const = default;
    static MemberTimeRow fromJson(const JsonValue& json);
};

struct MemberTimeReport {
    double loggedHours = 0;
    double estimatedHours = 0;
    QList<MemberTimeRow> rows;

    bool operator==(const MemberTimeReport&) const = default;
    // "totals" must be a map or absent; "filteredRows" a list (or a map with a "data" list).
    static MemberTimeReport fromJson(const JsonValue& body);
};

// The timesheet of a reply body: "users" and "projects", each a list of maps.
Timesheet timesheetFromJson(const JsonValue& body);

}  // namespace tallowen
