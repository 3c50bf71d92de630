#pragma once
// The progress-tracking report: the team's projects with their completion, blocked tasks and delivery
// confidence, five summary counts, and the query the page edits.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/network/http_types.h"
#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

// Delivery confidence; the wire form is the value's name.
enum class Confidence { green, amber, red };
// Completion buckets of the filter.
enum class ProgressRange { noTasks, quarter, half, threeQuarters, full };

inline constexpr ProgressRange kProgressRanges[] = {ProgressRange::noTasks, ProgressRange::quarter,
                                                    ProgressRange::half, ProgressRange::threeQuarters,
                                                    ProgressRange::full};

QString fieldText(Confidence confidence);
// "no_tasks", "0_25", "26_50", "51_75", "76_100".
QString percentRange(ProgressRange range);
QString fieldText(ProgressRange range);

struct ProgressQueryFields {
    int page = 1;
    int size = 20;
    std::optional<QString> sortField;  // a column key
    bool isAscending = true;
    QString search;
    std::optional<Confidence> confidence;
    bool unset = false;  // projects whose confidence is not set
    std::optional<ProgressRange> range;
    bool hasBlockers = false;

    bool operator==(const ProgressQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("page", page), visit("size", size), visit("sortField", sortField), visit("isAscending", isAscending);
        visit("search", search), visit("confidence", confidence), visit("unset", unset), visit("range", range);
        visit("hasBlockers", hasBlockers);
    }
};

// The changes of ProgressQuery::copyWith; the sort field, the confidence and the range can be cleared (an
// outer value holding none).
struct ProgressChange {
    std::optional<int> page;
    std::optional<int> size;
    std::optional<std::optional<QString>> sortField;
    std::optional<bool> isAscending;
    std::optional<QString> search;
    std::optional<std::optional<Confidence>> confidence;
    std::optional<bool> unset;
    std::optional<std::optional<ProgressRange>> range;
    std::optional<bool> hasBlockers;
};

// `ProgressQuery()` is the page's starting query: page 1 of 20, no sort, no filter.
class ProgressQuery : public Record<ProgressQuery, ProgressQueryFields> {
public:
    static constexpr const char* kTypeName = "ProgressQuery";
    using Record::Record;
    using Record::copyWith;

    // A given page is taken; else a search, confidence, unset flag, range, blockers flag or sort field
    // given returns to page 1; else (size or direction alone) the page stays.
    ProgressQuery copyWith(const ProgressChange& change) const;
    bool isFiltered() const;
    // "search", "confidence" ("unset" or the name), "percent_range", "has_blockers", "field" and "order",
    // "page", "page_size"; each optional one only when set.
    HttpQuery params() const;
};

struct ProgressRowFields {
    int blocked = 0;
    std::optional<QString> client;
    std::optional<Confidence> confidence;
    int doneTasks = 0;
    QString id;
    QString name;
    std::optional<QString> note;
    std::optional<int> percent;
    int totalTasks = 0;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> updatedBy;

    bool operator==(const ProgressRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("blocked", blocked), visit("client", client), visit("confidence", confidence);
        visit("doneTasks", doneTasks), visit("id", id), visit("name", name), visit("note", note);
        visit("percent", percent), visit("totalTasks", totalTasks), visit("updatedAt", updatedAt);
        visit("updatedBy", updatedBy);
    }
};

// One project of the report.
class ProgressRow : public Record<ProgressRow, ProgressRowFields> {
public:
    static constexpr const char* kTypeName = "ProgressRow";
    using Record::Record;

    // A client, note or updater that is neither a text nor null fails the reading.
    static ProgressRow fromJson(const JsonValue& json);
};

struct ProgressSummaryFields {
    int archivedExcluded = 0;
    int atRisk = 0;
    int notSet = 0;
    int offTrack = 0;
    int onTrack = 0;
    int total = 0;

    bool operator==(const ProgressSummaryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("archivedExcluded", archivedExcluded), visit("atRisk", atRisk), visit("notSet", notSet);
        visit("offTrack", offTrack), visit("onTrack", onTrack), visit("total", total);
    }
};

class ProgressSummary : public Record<ProgressSummary, ProgressSummaryFields> {
public:
    static constexpr const char* kTypeName = "ProgressSummary";
    using Record::Record;
};

struct ProgressReportFields {
    QList<ProgressRow> rows;
    ProgressSummary summary;
    int total = 0;  // matching projects over all pages

    bool operator==(const ProgressReportFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("summary", summary), visit("total", total);
    }
};

class ProgressReport : public Record<ProgressReport, ProgressReportFields> {
public:
    static constexpr const char* kTypeName = "ProgressReport";
    using Record::Record;

    // The map body of the reply; a "summary" that is neither a map nor missing fails the reading.
    static ProgressReport fromJson(const JsonValue& body);
};

}  // namespace tallowen
