// The team workload at size: 100 members and 5,000 tasks over the month range. Measures the build after a
// refresh (entries, the row-and-day index, every cell's entries, capacity and each member's utilisation)
// and one hover step of a drag (the target cell's check of the carried entry). Aim: a refresh within a
// 16 ms frame, a hover step under 2 ms.
#include <benchmark/benchmark.h>

#include <QLocale>

#include "features/planner/application/workload_rules.h"

namespace {
using namespace tallowen;

const QDate kWorkloadBenchAnchor(2026, 6, 15);

QList<PlannerTask> workloadBenchTasks() {
    QList<PlannerTask> out;
    out.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        PlannerTask t;
        t.id = QStringLiteral("task-%1").arg(i);
        t.name = QStringLiteral("Task %1 of the relaunch").arg(i);
        t.projectId = QStringLiteral("p%1").arg(i % 40);
        t.projectColor = QStringLiteral("#1677ff");
        t.start = workloadYmd(kWorkloadBenchAnchor.addDays(i % 28));
        t.end = workloadYmd(kWorkloadBenchAnchor.addDays(i % 28 + i % 3));
        t.totalMinutes = (i % 5) * 45;
        t.assigneeIds.insert(QStringLiteral("m%1").arg(i % 100));
        if (i % 4 == 0) t.assigneeIds.insert(QStringLiteral("m%1").arg((i + 7) % 100));
        out.append(t);
    }
    return out;
}

struct WorkloadBenchBuild {
    std::unique_ptr<WorkloadTable> table;
    QList<WorkloadColumn> columns;
    double checksum = 0;
};

QList<WorkloadColumn> workloadBenchColumns() {
    return workloadColumns(WorkloadRange::month, kWorkloadBenchAnchor, PlannerSettings{}.workingDays,
                           QLocale(QLocale::English));
}

WorkloadBenchBuild workloadBenchBuild(const QList<PlannerTask>& tasks, const QList<WorkloadColumn>& columns) {
    WorkloadBenchBuild b;
    const PlannerSettings settings;
    b.columns = columns;
    QList<QDate> all;
    for (const WorkloadColumn& c : b.columns) all.append(c.dates);
    b.table = std::make_unique<WorkloadTable>(WorkloadGroup::members, all, workloadEntries(tasks, std::nullopt, 2.0, all, settings.workingDays),
                                              settings, std::nullopt);
    for (int m = 0; m < 100; ++m) {
        const QString id = QStringLiteral("m%1").arg(m);
        for (const WorkloadColumn& c : b.columns) {
            b.checksum += WorkloadTable::sum(b.table->entriesFor(id, c.dates)) + b.table->capacityOf(id, c.dates);
        }
        b.checksum += b.table->utilPercent(id);
    }
    return b;
}

void BM_WorkloadMonthRefresh(benchmark::State& state) {
    const QList<PlannerTask> tasks = workloadBenchTasks();
    const QList<WorkloadColumn> columns = workloadBenchColumns();
    for (auto _ : state) {
        WorkloadBenchBuild b = workloadBenchBuild(tasks, columns);
        benchmark::DoNotOptimize(b.checksum);
    }
}
BENCHMARK(BM_WorkloadMonthRefresh)->Unit(benchmark::kMillisecond);

// The month's columns with their labels, made once per range, anchor or working week.
void BM_WorkloadMonthColumns(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(workloadBenchColumns());
}
BENCHMARK(BM_WorkloadMonthColumns)->Unit(benchmark::kMillisecond);

void BM_WorkloadDragHoverStep(benchmark::State& state) {
    const QList<PlannerTask> tasks = workloadBenchTasks();
    const WorkloadBenchBuild b = workloadBenchBuild(tasks, workloadBenchColumns());
    const WorkloadEntry carried = b.table->entries().at(1234);
    const QList<WorkloadEntry> cell = b.table->entriesFor(QStringLiteral("m42"), b.columns.at(2).dates);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cell.contains(carried));
    }
}
BENCHMARK(BM_WorkloadDragHoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace
