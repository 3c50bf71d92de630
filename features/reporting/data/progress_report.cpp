/*
 * Holds the progress report's wire words, the edits of its query and the reading of its reply. An
 * edited query comes from copyWith and becomes request pairs in params, which takes its filter
 * words from fieldText and percentRange. The reply is read from the outside in: the report reads
 * its summary and hands each project to ProgressRow::fromJson, which matches confidence against
 * the same fieldText words that params sends.
 */
#include "features/reporting/data/progress_report.h"

#include "core/json/iso_date.h"
#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

// Used for both sending and reading, so a changed word alters the request filter and the words
// accepted in replies. The empty text at the end is reached only by a value outside the enum.
QString fieldText(Confidence confidence) {
    switch (confidence) {
    case Confidence::green:
        return QStringLiteral("green");
    case Confidence::amber:
        return QStringLiteral("amber");
    case Confidence::red:
        return QStringLiteral("red");
    }
    return {};
}

QString percentRange(ProgressRange range) {
    switch (range) {
    case ProgressRange::noTasks:
        return QStringLiteral("no_tasks");
    case ProgressRange::quarter:
        return QStringLiteral("0_25");
    case ProgressRange::half:
        return QStringLiteral("26_50");
    case ProgressRange::threeQuarters:
        return QStringLiteral("51_75");
    case ProgressRange::full:
        return QStringLiteral("76_100");
    }
    return {};
}

QString fieldText(ProgressRange range) {
    return percentRange(range);
}

ProgressQuery ProgressQuery::copyWith(const ProgressChange& c) const {
    return copyWith([&c](ProgressQueryFields& f) {
        // For the doubly optional changes this tests the outer value, so clearing the confidence
        // also counts as a change and returns to page 1. Direction and size are not in the list.
        const bool refilters = c.search || c.confidence || c.unset || c.range || c.hasBlockers || c.sortField;
        if (c.size) f.size = *c.size;
        // The outer value says that a change was given, the inner one is what gets stored. An
        // outer value holding none therefore clears the sort field, while an empty outer value
        // leaves it as it was.
        if (c.sortField) f.sortField = *c.sortField;
        if (c.isAscending) f.isAscending = *c.isAscending;
        if (c.search) f.search = *c.search;
        if (c.confidence) f.confidence = *c.confidence;
        if (c.unset) f.unset = *c.unset;
        if (c.range) f.range = *c.range;
        if (c.hasBlockers) f.hasBlockers = *c.hasBlockers;
        if (c.page) {
            f.page = *c.page;
        } else if (refilters) {
            f.page = 1;
        }
    });
}

bool ProgressQuery::isFiltered() const {
    const auto& f = **this;
    // The optionals are tested for presence, not for their value, so Confidence::green and
    // ProgressRange::noTasks count as filters although they are the first of their enums. Sort,
    // page and size do not count.
    return !f.search.isEmpty() || f.confidence || f.unset || f.range || f.hasBlockers;
}

HttpQuery ProgressQuery::params() const {
    const auto& f = **this;
    HttpQuery query;
    if (!f.search.isEmpty()) query.append({QStringLiteral("search"), f.search});
    // Both filters share one key, and copyWith does not clear one when the other is set. The unset
    // flag wins: with green chosen and the flag on, only "unset" is sent.
    if (f.unset) {
        query.append({QStringLiteral("confidence"), QStringLiteral("unset")});
    } else if (f.confidence) {
        query.append({QStringLiteral("confidence"), fieldText(*f.confidence)});
    }
    if (f.range) query.append({QStringLiteral("percent_range"), percentRange(*f.range)});
    if (f.hasBlockers) query.append({QStringLiteral("has_blockers"), QStringLiteral("true")});
    // The direction goes out only together with a sort field; without one, isAscending has no
    // effect on the request.
    if (f.sortField) {
        query.append({QStringLiteral("field"), *f.sortField});
        query.append({QStringLiteral("order"), f.isAscending ? QStringLiteral("asc") : QStringLiteral("desc")});
    }
    query.append({QStringLiteral("page"), QString::number(f.page)});
    query.append({QStringLiteral("page_size"), QString::number(f.size)});
    return query;
}

ProgressRow ProgressRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProgressRowFields f;
    f.blocked = reportCount(json["blocked_count"]);
    f.client = report_reading::optionalText(json["client_name"]);
    // A value that is not a text, or a text matching none of the three words exactly, leaves the
    // confidence empty.
    if (json["confidence"].isString()) {
        const QString wire = json["confidence"].toString();
        for (Confidence c : {Confidence::green, Confidence::amber, Confidence::red}) {
            if (wire == fieldText(c)) f.confidence = c;
        }
    }
    f.doneTasks = reportCount(json["done_tasks"]);
    f.id = report_reading::idText(json["id"]);
    f.name = report_reading::nameText(json["name"]);
    f.note = report_reading::optionalText(json["confidence_note"]);
    // Kept empty when null or missing, so an unknown percentage stays distinct from a real 0.
    if (!json["percent_complete"].isNullOrAbsent()) f.percent = reportCount(json["percent_complete"]);
    f.totalTasks = reportCount(json["total_tasks"]);
    if (!json["confidence_updated_at"].isNullOrAbsent()) {
        f.updatedAt = parseIsoDateTime(record_json::textFormOf(json["confidence_updated_at"]));
    }
    f.updatedBy = report_reading::optionalText(json["confidence_updated_by_name"]);
    return ProgressRow(std::move(f));
}

ProgressReport ProgressReport::fromJson(const JsonValue& body) {
    ProgressSummaryFields s;
    // Without a summary its six counts stay 0, and the rows are still read.
    if (const std::optional<JsonValue> summary = report_reading::optionalMap(body["summary"])) {
        const JsonValue& m = *summary;
        s.archivedExcluded = reportCount(m["archived_excluded"]);
        s.atRisk = reportCount(m["at_risk"]);
        s.notSet = reportCount(m["not_set"]);
        s.offTrack = reportCount(m["off_track"]);
        s.onTrack = reportCount(m["on_track"]);
        s.total = reportCount(m["total"]);
    }
    ProgressReportFields f;
    for (const JsonValue& row : asJsonList(body["projects"])) f.rows.append(ProgressRow::fromJson(row));
    f.summary = ProgressSummary(std::move(s));
    // Read from the body itself, apart from the summary's own "total"; the two are not compared.
    f.total = reportCount(body["total"]);
    return ProgressReport(std::move(f));
}

}  // namespace tallowen
