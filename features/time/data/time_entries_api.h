#pragma once
// The REST client of the time-entries report: the grouped and flat report, its totals, the page's context
// and filter choices, saved preferences, the CSV export, and editing or deleting one entry.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

#include "core/state/providers.h"
#include "features/time/data/time_entries.h"
#include "features/time/data/time_entries_query.h"

namespace tallowen {

class Clock;
class HttpClient;

// Stateless. Every reply goes through the envelope rules: a "done": false reply raises RequestException,
// the export and the saved preferences included.
class TimeEntriesApi {
public:
    TimeEntriesApi(std::shared_ptr<HttpClient> client, Clock& clock)
        : client_(std::move(client)), clock_(&clock) {}

    QCoro::Task<TimeEntriesGroups> grouped(TimeEntriesQuery query) const;
    QCoro::Task<TimeEntriesPage> entries(TimeEntriesQuery query) const;
    // Only the scope, people and clients of the query are sent.
    QCoro::Task<TimeEntriesSummary> summary(TimeEntriesQuery query) const;
    QCoro::Task<TimeEntriesContext> context() const;
    QCoro::Task<QList<QString>> statusNames() const;
    QCoro::Task<QList<NamedItem>> clients() const;
    // Entries with neither "user_id" nor "id" are left out.
    QCoro::Task<QList<NamedItem>> people() const;
    QCoro::Task<> savePreferences(TimeEntriesGroup group, TimeEntriesScope scope) const;
    // The CSV bytes as they come (never from or into the response cache) and a safe name to save them
    // under: the one the service suggests, reduced to a base name, else "time-entries-<today>.csv". A reply
    // that refuses the export (an envelope with "done": false) raises RequestException instead.
    QCoro::Task<CsvExport> exportCsv(TimeEntriesQuery query, bool wholeReport) const;
    QCoro::Task<> deleteEntry(QString entryId, QString taskId) const;
    // The duration is sent in whole seconds (fractions dropped), the start as its UTC instant, the
    // description trimmed.
    QCoro::Task<> updateEntry(QString entryId, QString description, std::chrono::microseconds duration,
                              QString projectId, QDateTime start, QString taskId) const;

private:
    std::shared_ptr<HttpClient> client_;
    Clock* clock_;
};

extern const Provider<std::shared_ptr<TimeEntriesApi>> timeEntriesApiProvider;
TALLOWEN_EXTERN_PROVIDER(timeEntriesApiProvider);

}  // namespace tallowen
