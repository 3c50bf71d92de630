#pragma once
// The all-tasks report: every task of the team's projects on one server-paged table with six headline
// counts. Its query (the filters the page edits), the rows and counts it reads, and the labels of its
// label filter.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/ordered_set.h"
#include "core/utils/record.h"
#include "features/reporting/data/report_team.h"

namespace tallowen {

class JsonValue;

// Which tasks count by completion; the wire form is the value's name.
enum class AllTasksCompletion { all, completed, incomplete, overdue };
// Which of a task's days the date range applies to.
enum class AllTasksDateField { dueDate, startDate, createdAt, completedAt };
enum class AllTasksBillable { all, billable, nonBillable };

inline constexpr AllTasksCompletion kAllTasksCompletions[] = {AllTasksCompletion::all, AllTasksCompletion::completed,
                                                              AllTasksCompletion::incomplete,
                                                              AllTasksCompletion::overdue};
inline constexpr AllTasksDateField kAllTasksDateFields[] = {AllTasksDateField::dueDate, AllTasksDateField::startDate,
                                                            AllTasksDateField::createdAt,
                                                            AllTasksDateField::completedAt};
inline constexpr AllTasksBillable kAllTasksBillables[] = {AllTasksBillable::all, AllTasksBillable::billable,
                                                          AllTasksBillable::nonBillable};

// "all", "completed", "incomplete", "overdue"; "due_date", "start_date", "created_at", "completed_at";
// "all", "billable", "non-billable".
QString fieldText(AllTasksCompletion completion);
QString fieldText(AllTasksDateField field);
QString fieldText(AllTasksBillable billable);

struct AllTasksQueryFields {
    int page = 1;
    int size = 20;
    QString sortField = QStringLiteral("end_date");
    QString search;
    bool isAscending = true;
    bool includeSubtasks = false;
    bool archived = false;
    // Kept in the order of choice (the order sent); compared as sets.
    TextSet projectIds;
    TextSet statuses;  // status categories: "todo", "doing", "done"
    TextSet priorityIds;
    TextSet assigneeIds;  // may hold "unassigned"
    TextSet teamIds;
    TextSet labelIds;
    TextSet phaseIds;
    TextSet clientIds;
    AllTasksCompletion completion = AllTasksCompletion::all;
    AllTasksDateField dateField = AllTasksDateField::dueDate;
    std::optional<QString> dateFrom;  // "yyyy-MM-dd"
    std::optional<QString> dateTo;
    AllTasksBillable billable = AllTasksBillable::all;

    bool operator==(const AllTasksQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("page", page), visit("size", size), visit("sortField", sortField), visit("search", search);
        visit("isAscending", isAscending), visit("includeSubtasks", includeSubtasks), visit("archived", archived);
        visit("projectIds", projectIds), visit("statuses", statuses), visit("priorityIds", priorityIds);
        visit("assigneeIds", assigneeIds), visit("teamIds", teamIds), visit("labelIds", labelIds);
        visit("phaseIds", phaseIds), visit("clientIds", clientIds), visit("completion", completion);
        visit("dateField", dateField), visit("dateFrom", dateFrom), visit("dateTo", dateTo);
        visit("billable", billable);
    }
};

// The changes of AllTasksQuery::copyWith; what is not given stays. The two days can be cleared: an outer
// value holding none sets none.
struct AllTasksChange {
    std::optional<int> page;
    std::optional<int> size;
    std::optional<QString> sortField;
    std::optional<QString> search;
    std::optional<bool> isAscending;
    std::optional<bool> includeSubtasks;
    std::optional<bool> archived;
    std::optional<TextSet> projectIds;
    std::optional<TextSet> statuses;
    std::optional<TextSet> priorityIds;
    std::optional<TextSet> assigneeIds;
    std::optional<TextSet> teamIds;
    std::optional<TextSet> labelIds;
    std::optional<TextSet> phaseIds;
    std::optional<TextSet> clientIds;
    std::optional<AllTasksCompletion> completion;
    std::optional<AllTasksDateField> dateField;
    std::optional<std::optional<QString>> dateFrom;
    std::optional<std::optional<QString>> dateTo;
    std::optional<AllTasksBillable> billable;
};

// `AllTasksQuery()` is the page's starting query: page 1 of 20 by due day ascending, no filter.
class AllTasksQuery : public Record<AllTasksQuery, AllTasksQueryFields> {
public:
    static constexpr const char* kTypeName = "AllTasksQuery";
    using Record::Record;
    using Record::copyWith;

    // A given page is taken; else any filter, the search, the archived switch or a day given (even
    // unchanged) returns to page 1; else (size or sort alone) the page stays.
    AllTasksQuery copyWith(const AllTasksChange& change) const;
    // The eight id sets emptied, completion and billable "all", no sub-tasks, due days, no days, page 1;
    // search, size, sort and the archived switch kept.
    AllTasksQuery clearFilters() const;
    // The chosen ids over the eight sets, and one for each of: a day, billable, completion, sub-tasks.
    int filterCount() const;
    // The request body (the reads and the exports send the same).
    QByteArray body() const;
};

struct AllTasksStatsFields {
    int completed = 0;
    int dueThisWeek = 0;
    int inProgress = 0;
    int overdue = 0;
    int total = 0;
    int unassigned = 0;

    bool operator==(const AllTasksStatsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("completed", completed), visit("dueThisWeek", dueThisWeek), visit("inProgress", inProgress);
        visit("overdue", overdue), visit("total", total), visit("unassigned", unassigned);
    }
};

class AllTasksStats : public Record<AllTasksStats, AllTasksStatsFields> {
public:
    static constexpr const char* kTypeName = "AllTasksStats";
    using Record::Record;
};

struct ReportLabelFields {
    std::optional<QString> color;
    QString id;
    QString name;

    bool operator==(const ReportLabelFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("color", color), visit("id", id), visit("name", name);
    }
};

// A task label: of a row, or a choice of the label filter (a row's labels have no id).
class ReportLabel : public Record<ReportLabel, ReportLabelFields> {
public:
    static constexpr const char* kTypeName = "ReportLabel";
    using Record::Record;

    // "id" and "name" in their text form (a missing name gives ""), "color_code" when it is a text.
    static ReportLabel fromJson(const JsonValue& json);
};

struct AllTasksRowFields {
    QString id;
    QString key;
    QString name;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    QList<ReportPerson> assignees;
    QList<ReportLabel> labels;
    std::optional<QString> start;  // "yyyy-MM-dd"
    std::optional<QString> end;
    std::optional<QString> completed;
    std::optional<int> overdue;  // days
    std::optional<QString> estimated;  // time texts of the service
    std::optional<QString> logged;
    std::optional<QString> overlogged;
    int progress = 0;  // percent
    int subtasks = 0;
    std::optional<QString> phase;
    std::optional<QString> client;

    bool operator==(const AllTasksRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("key", key), visit("name", name), visit("projectId", projectId);
        visit("projectName", projectName), visit("projectColor", projectColor), visit("statusName", statusName);
        visit("statusColor", statusColor), visit("priorityName", priorityName);
        visit("priorityColor", priorityColor), visit("assignees", assignees), visit("labels", labels);
        visit("start", start), visit("end", end), visit("completed", completed), visit("overdue", overdue);
        visit("estimated", estimated), visit("logged", logged), visit("overlogged", overlogged);
        visit("progress", progress), visit("subtasks", subtasks), visit("phase", phase), visit("client", client);
    }
};

// One task of the report.
class AllTasksRow : public Record<AllTasksRow, AllTasksRowFields> {
public:
    static constexpr const char* kTypeName = "AllTasksRow";
    using Record::Record;

    // A colour, status or priority that is neither a text nor null fails the reading.
    static AllTasksRow fromJson(const JsonValue& json);
};

struct AllTasksReportFields {
    QList<AllTasksRow> rows;
    AllTasksStats stats;
    int total = 0;  // tasks matching on all pages

    bool operator==(const AllTasksReportFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("stats", stats), visit("total", total);
    }
};

class AllTasksReport : public Record<AllTasksReport, AllTasksReportFields> {
public:
    static constexpr const char* kTypeName = "AllTasksReport";
    using Record::Record;

    // The map body of the reply; a "stats" that is neither a map nor missing fails the reading.
    static AllTasksReport fromJson(const JsonValue& body);
};

}  // namespace tallowen
