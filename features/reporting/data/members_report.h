#pragma once
// The members report: its query (also the period of the member panel) and its rows.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/utils/record.h"
#include "features/reporting/data/report_duration.h"

namespace tallowen {

class JsonValue;

struct MembersReportQueryFields {
    int page = 1;  // from 1
    int size = 10;
    bool isAscending = true;  // by member name
    bool archived = false;
    QString search;
    ReportDuration duration = ReportDuration::lastWeek;
    std::optional<QString> from;  // first day of a custom period, "yyyy-MM-dd"
    std::optional<QString> to;

    bool operator==(const MembersReportQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("page", page), visit("size", size), visit("isAscending", isAscending), visit("archived", archived);
        visit("search", search), visit("duration", duration), visit("from", from), visit("to", to);
    }
};

// The changes of MembersReportQuery::copyWith; what is not given stays.
struct MembersReportChange {
    std::optional<bool> archived;
    std::optional<ReportDuration> duration;
    std::optional<QString> from;
    std::optional<bool> isAscending;
    std::optional<int> page;
    std::optional<QString> search;
    std::optional<int> size;
    std::optional<QString> to;
};

// `MembersReportQuery()` is the members page's starting query: page 1 of 10, names ascending, no archived
// projects, no search, the last seven days.
class MembersReportQuery : public Record<MembersReportQuery, MembersReportQueryFields> {
public:
    static constexpr const char* kTypeName = "MembersReportQuery";
    using Record::Record;
    using Record::copyWith;

    // The given values replace the old ones. The page is the given one; else 1 when the search, the
    // archived switch, the period preset or the sort is given (even unchanged); else the old one. The
    // custom days cannot be cleared here: a preset leaves them in place, where they do nothing.
    MembersReportQuery copyWith(const MembersReportChange& change) const;

    // The duration sent and the range of days, if any, as of `today`.
    std::pair<QString, std::optional<QString>> period(QDate today) const;
    // "index", "size", "field" ("name"), "order", "search" (when set), "archived", "duration",
    // "date_range" (when there is one), as of `today`.
    HttpQuery params(QDate today) const;
};

struct MembersReportRowFields {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    int tasks = 0;
    int overdue = 0;
    int completed = 0;
    int ongoing = 0;
    int todo = 0;  // of "tasks_stat": the shares in those states
    int doing = 0;
    int done = 0;

    bool operator==(const MembersReportRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("email", email), visit("avatarUrl", avatarUrl);
        visit("tasks", tasks), visit("overdue", overdue), visit("completed", completed), visit("ongoing", ongoing);
        visit("todo", todo), visit("doing", doing), visit("done", done);
    }
};

// One member of the members report.
class MembersReportRow : public Record<MembersReportRow, MembersReportRowFields> {
public:
    static constexpr const char* kTypeName = "MembersReportRow";
    using Record::Record;

    static MembersReportRow fromJson(const JsonValue& json);
};

struct MembersReportResultFields {
    QList<MembersReportRow> rows;
    int total = 0;  // members matching on all pages

    bool operator==(const MembersReportResultFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("total", total);
    }
};

class MembersReportResult : public Record<MembersReportResult, MembersReportResultFields> {
public:
    static constexpr const char* kTypeName = "MembersReportResult";
    using Record::Record;
};

}  // namespace tallowen
