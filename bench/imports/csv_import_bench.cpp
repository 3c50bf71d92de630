// The spreadsheet import wizard over a large file: a 20 MB file of 100,000 rows read, decoded and parsed
// (the worker thread's part), and the status values and people derived from it (once per change of the
// column mapping, on the interface thread).
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "features/imports/application/csv_import_rules.h"
#include "features/imports/application/csv_import_run.h"

namespace {

using namespace tallowen;

QByteArray largeCsv() {
    static const QByteArray bytes = [] {
        QByteArray out = "Title,Description,Status,Assignee,Due date,Reporter email\n";
        const char* states[] = {"To Do", "In Progress", "Blocked", "Done", "Review"};
        const QByteArray filler(120, 'x');
        for (int i = 0; i < 100000; ++i) {
            out += "Task " + QByteArray::number(i) + ",\"" + filler + ", note " + QByteArray::number(i) + "\"," +
                   states[i % 5] + ",\"Person " + QByteArray::number(i % 40) + "; Person " +
                   QByteArray::number((i + 7) % 40) + "\",2026-02-01,rep" + QByteArray::number(i % 25) + "@x.io\n";
        }
        return out;
    }();
    return bytes;
}

void BM_ReadLargeCsv(benchmark::State& state) {
    const PickedFile file{.path = QStringLiteral("large.csv"), .bytes = largeCsv()};
    for (auto _ : state) benchmark::DoNotOptimize(readCsvFileNow(file));
    state.SetBytesProcessed(state.iterations() * largeCsv().size());
}
BENCHMARK(BM_ReadLargeCsv)->Unit(benchmark::kMillisecond);

void BM_DeriveStatusesAndPeople(benchmark::State& state) {
    const CsvFileRead read = readCsvFileNow(PickedFile{.path = QStringLiteral("large.csv"), .bytes = largeCsv()});
    const CsvOrderedMap columns = csvAutoColumns(read.table.headers);
    for (auto _ : state) {
        benchmark::DoNotOptimize(csvStatusValues(&read.table, columns));
        benchmark::DoNotOptimize(csvPeople(&read.table, columns));
    }
}
BENCHMARK(BM_DeriveStatusesAndPeople)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
