#pragma once
// The rows, groups and totals of the time-entries report, and the page's context and filter choices.
// Read leniently: integers are read from their text form (0 when it spells none), texts that are not texts
// read as none, and flags are true only for the JSON true.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/teams/data/team_member.h"  // NamedItem: the clients and people of the filters
#include "features/time/data/time_entries_query.h"

namespace tallowen {

class JsonValue;

// The integer a value's text form spells (3600 and "3600" give 3600); 0 when it spells none (12.5, "",
// a missing value).
int timeEntriesInt(const JsonValue& value);

struct TimeEntryMemberFields {
    std::optional<QString> avatarUrl;
    QString name;

    bool operator==(const TimeEntryMemberFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("name", name);
    }
};

// A person on a row of the task view.
class TimeEntryMember : public Record<TimeEntryMember, TimeEntryMemberFields> {
public:
    static constexpr const char* kTypeName = "TimeEntryMember";
    using Record::Record;
    // "name", else "user_name", else "".
    static TimeEntryMember fromJson(const JsonValue& json);
};

struct TimeEntryRowFields {
    QString id;
    QString taskId;
    QString taskName;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> avatarUrl;
    QList<TimeEntryMember> members;
    bool billable = false;
    std::optional<QString> description;
    int seconds = 0;
    std::optional<QString> dueDate;  // "yyyy-MM-dd", the date part of the service's text
    std::optional<QString> createdAt;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    bool isDone = false;

    bool operator==(const TimeEntryRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("taskId", taskId), visit("taskName", taskName), visit("projectId", projectId);
        visit("projectName", projectName), visit("projectColor", projectColor), visit("userId", userId);
        visit("userName", userName), visit("avatarUrl", avatarUrl), visit("members", members);
        visit("billable", billable), visit("description", description), visit("seconds", seconds);
        visit("dueDate", dueDate), visit("createdAt", createdAt), visit("statusName", statusName);
        visit("statusColor", statusColor), visit("priorityName", priorityName);
        visit("priorityColor", priorityColor), visit("isDone", isDone);
    }
};

// One time entry (one task in the task view). Given by the report's "logs" and its groups' "entries".
class TimeEntryRow : public Record<TimeEntryRow, TimeEntryRowFields> {
public:
    static constexpr const char* kTypeName = "TimeEntryRow";
    using Record::Record;
    static TimeEntryRow fromJson(const JsonValue& json);
};

struct TimeEntryGroupFields {
    QString key;
    std::optional<QString> label;
    std::optional<QString> avatarUrl;
    std::optional<QString> color;
    int subtotal = 0;
    int entryCount = 0;
    int billableTime = 0;
    int nonBillableTime = 0;
    QList<TimeEntryRow> entries;

    bool operator==(const TimeEntryGroupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("key", key), visit("label", label), visit("avatarUrl", avatarUrl), visit("color", color);
        visit("subtotal", subtotal), visit("entryCount", entryCount), visit("billableTime", billableTime);
        visit("nonBillableTime", nonBillableTime), visit("entries", entries);
    }
};

// One member, client or project of the grouped report.
class TimeEntryGroup : public Record<TimeEntryGroup, TimeEntryGroupFields> {
public:
    static constexpr const char* kTypeName = "TimeEntryGroup";
    using Record::Record;
    static TimeEntryGroup fromJson(const JsonValue& json);
};

// The grouped report: its groups and the number of groups.
struct TimeEntriesGroups {
    QList<TimeEntryGroup> groups;
    int total = 0;
    bool operator==(const TimeEntriesGroups&) const = default;
};

// The flat report: a page of rows and the number of rows.
struct TimeEntriesPage {
    QList<TimeEntryRow> rows;
    int total = 0;
    bool operator==(const TimeEntriesPage&) const = default;
};

// Today's and this week's totals in seconds.
struct TimeEntriesSummary {
    int today = 0;
    int todayBillable = 0;
    int week = 0;
    int weekBillable = 0;
    bool operator==(const TimeEntriesSummary&) const = default;
};

// Where the page starts: the saved group and scope, and whether the user may see the whole team.
struct TimeEntriesContext {
    TimeEntriesGroup groupBy = TimeEntriesGroup::none;
    bool hasExpandedScope = false;
    TimeEntriesScope scope = TimeEntriesScope::mine;  // `all` only with the wider view
    bool operator==(const TimeEntriesContext&) const = default;
};

// A CSV export: its bytes and the name to save it under.
struct CsvExport {
    QByteArray bytes;
    QString fileName;
    bool operator==(const CsvExport&) const = default;
};

}  // namespace tallowen
