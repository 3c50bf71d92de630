// A project's finance read at size: 5,000 tasks in 20 groups. The read into records is compared with the
// bare parse of the same bytes (aim: within 6 times), and the tab's sums over every row (part of the frame
// after the read) should stay far under a 16-ms frame.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "bench/support/finance_reply.h"
#include "core/json/json_reader.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/project_finance.h"

namespace {

using namespace tallowen;

const QByteArray& reply() {
    static const QByteArray bytes = bench::projectFinanceReply(20, 250);
    return bytes;
}

void BM_ProjectFinanceBareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(JsonDocument::parse(reply()));
}
BENCHMARK(BM_ProjectFinanceBareParse)->Unit(benchmark::kMillisecond);

// The read must hold what the reply holds: 20 groups of 250 tasks, the last task's figures and members read.
bool readWhole(const ProjectFinanceData& data) {
    if (data.groups.size() != 20 || data.currency.compare(u"eur", Qt::CaseInsensitive) != 0) return false;
    for (const FinanceTaskGroup& group : data.groups)
        if (group.tasks.size() != 250) return false;
    const FinanceTaskRow& last = data.groups.last().tasks.last();
    return last.id == u"4999" && last.estimatedSeconds == 14400 && last.fixedCost == 12.5 && last.billable;
}

void BM_ProjectFinanceRead(benchmark::State& state) {
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(reply());
        const ProjectFinanceData data = ProjectFinanceData::fromJson(doc.root());
        benchmark::DoNotOptimize(data.groups.size());
        if (!readWhole(data)) {
            state.SkipWithError("the read lost tasks or figures");
            break;
        }
    }
}
BENCHMARK(BM_ProjectFinanceRead)->Unit(benchmark::kMillisecond);

void BM_ProjectFinanceTotals(benchmark::State& state) {
    const JsonDocument doc = JsonDocument::parse(reply());
    const ProjectFinanceData data = ProjectFinanceData::fromJson(doc.root());
    for (auto _ : state) {
        benchmark::DoNotOptimize(financeTotals(data));
        for (const FinanceTaskGroup& group : data.groups) benchmark::DoNotOptimize(financeTotals(group.tasks, data.hoursPerDay));
    }
}
BENCHMARK(BM_ProjectFinanceTotals)->Unit(benchmark::kMicrosecond);

}  // namespace
