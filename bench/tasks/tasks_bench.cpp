// Reading a task list reply of 10,000 tasks (about 8 MB) into records, next to the bare parse of the same
// bytes by simdjson (the baseline, run first) and by QJsonDocument, and the memory the rows then hold; then
// the cost per row of lists of 1,000 to 50,000 tasks; then the list work a screen does on 10,000 rows:
// grouping by status, sorting by due date (also 50,000 rows, plain and with keys made once per list),
// filtering by a search text, a drag, and an optimistic edit that the service refuses (shown at once, then
// taken back); and a hostile description of 1 MB read into lines.
// Lines after the baseline report "x_simdjson", their time over the baseline's in the same run; the lines
// that read the reply into records divide by a bare parse timed beside each reading instead. The reading
// lines are timed in the thread's CPU time ("Time" column). Aims: reading within 3x of the bare parse, at
// most 400 bytes per loaded row, a row at 50,000 no dearer than at 1,000 ("per_row_vs_1k" near 1), and
// 50,000 rows sorted within a 16 ms frame.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bench/support/once_size.h"
#include "bench/support/reply_pieces.h"
#include "bench/support/task_list_reply.h"
#include "core/json/json_reader.h"
#include "core/json/shared_texts.h"
#include "core/utils/errors.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/data/description_html.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/task_item.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;
using tallowen::bench::instant;
using tallowen::bench::Lcg;
using tallowen::bench::uuid;
using tallowen::bench::words;

const int kTasks = tallowen::bench::sized(10000, 1000);
constexpr int kGroups = 4;

const QByteArray& reply() {
    static const QByteArray bytes = tallowen::bench::taskListReply(kTasks, kGroups);
    return bytes;
}

// The reply as TasksApi::list reads it.
QList<TaskGroup> readGroups(const QByteArray& bytes) {
    const JsonDocument doc = JsonDocument::parse(bytes);
    const SharedTextScope shared;
    QList<TaskGroup> groups;
    for (const JsonValue group : doc.root()["body"]["groups"].items())
        groups.push_back(TaskGroup::fromJson(group));
    return groups;
}

// A reply of `tasks` rows in four groups, made once per size.
const QByteArray& replyOf(int tasks) {
    static std::map<int, QByteArray> replies;
    auto found = replies.find(tasks);
    if (found == replies.end()) found = replies.emplace(tasks, tallowen::bench::taskListReply(tasks, kGroups)).first;
    return found->second;
}

QList<TaskItem> allRows(int tasks = kTasks) {
    QList<TaskItem> rows;
    for (const TaskGroup& g : readGroups(tasks == kTasks ? reply() : replyOf(tasks))) rows += g->tasks;
    return rows;
}

// Times body() in CPU time against the baseline, for a reading of the whole reply.
template <class Body>
void measure(benchmark::State& state, bool baseline, Body&& body) {
    tallowen::bench::measure(state, baseline, std::size_t(reply().size()), std::forward<Body>(body));
}

void BM_SimdjsonParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    simdjson::dom::parser parser;
    (void)parser.parse(bytes.constData(), size_t(bytes.size()));  // grow the buffers before timing
    measure(state, true, [&] { return parser.parse(bytes.constData(), size_t(bytes.size())).error(); });
}

// Times readGroups(bytes) per iteration (the line's time) and simdjson's bare parse of the same bytes just
// before it; gives the two totals in this thread's CPU time. Timed side by side, the ratio holds on a machine
// whose speed changes from one stretch of a run to the next.
struct ReadAndParse {
    double readNs = 0;
    double parseNs = 0;
};
ReadAndParse readBesideParse(benchmark::State& state, const QByteArray& bytes) {
    simdjson::dom::parser parser;
    (void)parser.parse(bytes.constData(), size_t(bytes.size()));  // grow the buffers before timing
    (void)readGroups(bytes);                                      // warm this thread's parser
    ReadAndParse total;
    for (auto _ : state) {
        double start = tallowen::bench::threadCpuNs();
        benchmark::DoNotOptimize(parser.parse(bytes.constData(), size_t(bytes.size())).error());
        total.parseNs += tallowen::bench::threadCpuNs() - start;
        std::optional<QList<TaskGroup>> groups;
        start = tallowen::bench::threadCpuNs();
        groups.emplace(readGroups(bytes));
        const double ns = tallowen::bench::threadCpuNs() - start;
        total.readNs += ns;
        state.SetIterationTime(ns / 1e9);
        state.PauseTiming();
        groups.reset();
        tallowen::bench::settleAllocator();
        state.ResumeTiming();
    }
    return total;
}

// The reply read into groups, over the bare parse timed beside it ("x_simdjson"; aim: 3).
void BM_ReadTaskGroups(benchmark::State& state) {
    const ReadAndParse total = readBesideParse(state, reply());
    state.counters["x_simdjson"] = total.readNs / total.parseNs;
    state.counters["tasks"] = double(kTasks);
    state.SetBytesProcessed(std::int64_t(state.iterations() * reply().size()));
}

// The heap in use: small blocks and the large ones the allocator maps on their own.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap that 10,000 loaded rows hold (the groups and everything they share), per row.
void BM_RowMemory(benchmark::State& state) {
    (void)readGroups(reply());  // the thread's kept parser buffers exist before the first count
    double bytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const QList<TaskGroup> groups = readGroups(reply());
        bytes = double(heapInUse() - before);
        benchmark::DoNotOptimize(groups.constData());
    }
    state.counters["bytes_per_row"] = bytes / kTasks;
    state.counters["field_bytes"] = double(sizeof(TaskItemFields));  // of the row's bytes, its fields'
}

// The reading of lists of 1,000 to 50,000 rows: its cost per row, that cost over the 1,000-row list's
// ("per_row_vs_1k"), and over simdjson's bare parse of the same bytes ("x_simdjson", parsed in this line).
// "parse_per_row_vs_1k" is the same growth for the bare parse alone: a reply of 50,000 rows (66 MB) no
// longer fits the processor's caches, which makes every pass over it dearer per row, the parse's included.
void BM_ReadPerRow(benchmark::State& state) {
    static double perRowAt1k = 0;
    static double parsePerRowAt1k = 0;
    const int tasks = int(state.range(0));
    const auto [readNs, parseNs] = readBesideParse(state, replyOf(tasks));
    const double perRow = readNs / double(state.iterations()) / tasks;
    const double parsePerRow = parseNs / double(state.iterations()) / tasks;
    if (tasks == 1000) perRowAt1k = perRow, parsePerRowAt1k = parsePerRow;
    state.counters["ns_per_row"] = perRow;
    state.counters["x_simdjson"] = readNs / parseNs;
    if (perRowAt1k > 0) state.counters["per_row_vs_1k"] = perRow / perRowAt1k;
    if (parsePerRowAt1k > 0) state.counters["parse_per_row_vs_1k"] = parsePerRow / parsePerRowAt1k;
}

void BM_QJsonDocumentParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    measure(state, false, [&] { return QJsonDocument::fromJson(bytes); });
}

// Rows regrouped by status, as a board does with a flat list.
void BM_GroupByStatus(benchmark::State& state) {
    const QList<TaskItem> rows = allRows();
    for (auto _ : state) {
        QHash<QString, QList<TaskItem>> byStatus;
        for (const TaskItem& row : rows) byStatus[row->statusId.value_or(QString())].push_back(row);
        benchmark::DoNotOptimize(byStatus.size());
    }
}

// Rows sorted by due date, then by name, comparing the records themselves.
void BM_SortByDueDate(benchmark::State& state) {
    const QList<TaskItem> rows = allRows(int(state.range(0)));
    for (auto _ : state) {
        QList<TaskItem> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const TaskItem& a, const TaskItem& b) {
            if (a->endDate != b->endDate) return a->endDate < b->endDate;
            return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(sorted.constData());
    }
}

// The same order with the keys made once per list ("keys_ms", the making, is not part of a sort);
// "x_frame" is a sort's mean time over a 16 ms frame.
void BM_SortByDueDateWithKeys(benchmark::State& state) {
    const QList<TaskItem> rows = allRows(int(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    const TaskSortKeys keys(rows);
    state.counters["keys_ms"] = double(timer.nsecsElapsed()) / 1e6;
    double totalNs = 0;
    for (auto _ : state) {
        timer.restart();
        const QList<TaskItem> sorted = keys.byDueDate();
        totalNs += double(timer.nsecsElapsed());
        benchmark::DoNotOptimize(sorted.constData());
    }
    state.counters["x_frame"] = totalNs / double(state.iterations()) / 16e6;
}

// Rows whose name or key holds a search text.
void BM_FilterBySearch(benchmark::State& state) {
    const QList<TaskItem> rows = allRows();
    const QString search = QStringLiteral("review");
    for (auto _ : state) {
        QList<TaskItem> found;
        for (const TaskItem& row : rows) {
            if (row->name.contains(search, Qt::CaseInsensitive) ||
                row->taskKey.value_or(QString()).contains(search, Qt::CaseInsensitive)) {
                found.push_back(row);
            }
        }
        benchmark::DoNotOptimize(found.constData());
    }
}

// A drag of the last row of one group to the top of another, with the order the service then gets.
void BM_DragAcrossGroups(benchmark::State& state) {
    const QList<TaskGroup> groups = readGroups(reply());
    const QString taskId = groups[0]->tasks.last()->id;
    for (auto _ : state) {
        const QList<TaskGroup> moved = placeTask(groups, taskId, groups[kGroups - 1]->id, 0);
        const QList<SortOrderEntry> order = orderOf(moved, groups[kGroups - 1]->id);
        benchmark::DoNotOptimize(order.constData());
    }
}

// A socket whose every rename the service refuses at once.
class RefusingSocket final : public TaskSocket {
public:
    RefusingSocket() : TaskSocket(nullptr) {}
    QCoro::Task<> rename(QString, QString, std::optional<QString>) const override {
        throw RequestException(QStringLiteral("Refused"));
        co_return;
    }
};

// The list of the reply, loaded without a service.
class LoadedList final : public TaskListController {
public:
    using TaskListController::TaskListController;
    QCoro::Task<QList<TaskGroup>> build() override { co_return readGroups(reply()); }
};

// One rename of a row in the middle of a 10,000-row list: the rows change at once, the refusal puts the
// state back. Both steps, with the notifications they schedule, are timed.
void BM_OptimisticEditAndRollBack(benchmark::State& state) {
    Container::Options options;
    options.overrides.push_back(taskSocketProvider.overrideWithValue(std::make_shared<RefusingSocket>()));
    options.overrides.push_back(taskListProvider.overrideWith(
        [](const QString& projectId) { return std::make_unique<LoadedList>(projectId); }));
    Container container(std::move(options));
    const auto member = taskListProvider(QStringLiteral("p1"));
    Subscription watch = container.listen(member, [](const auto*, const auto&) {});
    TaskListController& list = container.notifier(member);
    const QList<TaskGroup> before = list.state().value();
    const TaskItem row = before[1]->tasks[before[1]->tasks.size() / 2];
    int n = 0;
    for (auto _ : state) {
        QCoro::Task<> edit = list.rename(row, QStringLiteral("Renamed %1").arg(++n));
        benchmark::DoNotOptimize(edit);
        state.PauseTiming();
        if (!list.state().value()[1]->tasks.contains(row)) state.SkipWithError("not taken back");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A hostile task description of 1 MB read into lines, as the task panel does on the interface thread:
// stray closing tags between unclosed inline elements, which once defeated the parser's nesting budget.
// The line should stay well under 100 ms in a release build.
void BM_HostileDescription(benchmark::State& state) {
    const QString html = QStringLiteral("<span></x>").repeated(tallowen::bench::sized(50000, 5000)) +
                         QStringLiteral("<i><b></x></y>").repeated(tallowen::bench::sized(40000, 4000));
    for (auto _ : state) {
        const QList<DocLine> lines = DescriptionHtml::toLines(html);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * html.size());
}

// Registration order is run order: the baseline first.
BENCHMARK(BM_SimdjsonParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTaskGroups)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPerRow)->UseManualTime()->Arg(tallowen::bench::sized(1000, 200))->Arg(tallowen::bench::sized(10000, 1000))->Arg(tallowen::bench::sized(50000, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocumentParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupByStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDueDate)->Arg(tallowen::bench::sized(10000, 1000))->Arg(tallowen::bench::sized(50000, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDueDateWithKeys)->Arg(tallowen::bench::sized(10000, 1000))->Arg(tallowen::bench::sized(50000, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBySearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragAcrossGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimisticEditAndRollBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostileDescription)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the state container posts its notifications to the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("reply: %d tasks in %d groups, %.1f MB\n", kTasks, kGroups, double(reply().size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
