// The paged reports: a 100-row all-tasks page with every column, from the reply's bytes to the painted
// table; and the group entries dialog's table taking one more page of 25 at page 2 and at page 40. The aims
// are one 16 ms frame for the page and, for the append at page 40, at most 1.5 times the one at page 2 (the
// table makes widgets only for the rows in view).
#include <benchmark/benchmark.h>

#include "bench/support/paint_check.h"
#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/widgets/tl_data_table.h"
#include "desktop/pages/reporting/reports/all_tasks_page.h"
#include "desktop/pages/reporting/time/time_logs_page.h"

namespace {

using namespace tallowen;

// The parent of the tables made below. It starts null and main hands it to runInThemedWindow, so
// the benchmarks read it when they run, not at static initialisation.
QWidget* g_window = nullptr;

// The reply is built on the first call and kept for the life of the process, so later iterations
// parse the same bytes without building them again. The body gives a total of 2400 but holds 100
// rows, as one page of a longer list does.
const QByteArray& allTasksReply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"done": true, "body": {"total": 2400, "stats": {"totalTasks": 2400}, "data": [)";
        for (int n = 0; n < 100; ++n) {
            if (n) out += ',';
            // The row's number as text goes into its id, key and name, so the ids run from t0 to
            // t99 and no two rows share the key that setRowKey reads.
            const QByteArray i = QByteArray::number(n);
            out += R"({"id": "t)" + i + R"(", "task_key": "TLW-)" + i + R"(", "name": "Task number )" + i +
                   R"(", "project_id": "p1", "project_name": "Tallowen Launch", "color_code": "#6366f1",
                   "status_name": "In progress", "status_color": "#3b82f6", "priority_name": "High",
                   "priority_color": "#f97316", "names": [{"name": "Ada Lindqvist"}, {"name": "Ben Okafor"},
                   {"name": "Carla Mendes"}, {"name": "Dritan Hoxha"}], "labels": [{"name": "Bug", "color_code": "#e11d48"}],
                   "start_date": "2026-01-05T00:00:00Z", "end_date": "2026-01-20T00:00:00Z",
                   "completed_at": null, "overdue_days": 3, "total_time_string": "4h",
                   "time_spent_string": "5h 30m", "overlogged_time_string": "1h 30m", "progress": 40,
                   "sub_tasks_count": 2, "phase_name": "Build", "client_name": "Northwind Traders"})";
        }
        return out + "]}}";
    }();
    return bytes;
}

void AllTasksPageFirstPaint(benchmark::State& state) {
    QStringList every;
    for (const char* key : {"key", "project", "status", "priority", "assignees", "start", "due", "completed", "overdue",
                            "estimated", "logged", "overlogged", "phase", "labels", "progress", "subtasks", "client"})
        every << QString::fromLatin1(key);
    for (auto _ : state) {
        // A new table for each iteration, so that no widgets left from an earlier one make the
        // next paint cheaper.
        auto* table = new TlDataTable<AllTasksRow>(g_window);
        table->setGeometry(0, 0, 1200, 720);
        table->setRowHeight(48);
        table->setRowKey([](const AllTasksRow& r) { return r->id; });
        table->setColumns(allTasksColumns(table, every));
        table->show();
        // Counting starts before the rows are set, so the paints that they cause are included.
        const bench::PaintCount painted(table);
        const JsonDocument doc = JsonDocument::parse(allTasksReply());
        const AllTasksReport report = AllTasksReport::fromJson(ApiEnvelope::bodyMap(doc.root()));
        table->setRows(report->rows);
        // repaint() paints before it returns, where update() would leave the paint to the event
        // loop and outside the measured time.
        table->viewport()->repaint();
        // The checks, the counters and the table's deletion stay out of the measured time. The
        // result is taken into a local first, because the table is gone by the time it is tested.
        state.PauseTiming();
        // The page's rows read whole, the rows in view made and painted.
        const bool whole = table->rowCount() == 100 && table->rowWidgetCount() > 0 && painted.paints() > table->rowWidgetCount();
        state.counters["row_widgets"] = table->rowWidgetCount();
        state.counters["paints"] = painted.paints();
        delete table;
        state.ResumeTiming();
        if (!whole) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            // The timer has been resumed and the table deleted by then, so this way out needs no
            // cleaning up.
            state.SkipWithError("the page's rows were not made and painted");
            break;
        }
    }
}
BENCHMARK(AllTasksPageFirstPaint)->Unit(benchmark::kMillisecond);

// Rows numbered from 0, each with its own id. The same number gives the same row whatever the
// count, so entries(50) begins with the 25 rows of entries(25), and a longer list reads as the
// shorter one with rows appended.
QList<TimeLogRow> entries(int count) {
    QList<TimeLogRow> rows;
    rows.reserve(count);
    for (int n = 0; n < count; ++n) {
        rows.append(TimeLogRow({.day = QStringLiteral("2026-01-15"), .description = QStringLiteral("Field notes"),
                                .id = QStringLiteral("l%1").arg(n), .projectId = QStringLiteral("p1"),
                                .projectName = QStringLiteral("Tallowen Launch"), .seconds = 900 + n,
                                .taskId = QStringLiteral("t1"), .taskKey = QStringLiteral("TLW-1"),
                                .taskName = QStringLiteral("Plan the newsletter"), .who = QStringLiteral("Nadia")}));
    }
    return rows;
}

// The dialog's table after `pages` pages, taking the next page of 25.
void GroupDialogAppend(benchmark::State& state) {
    // The argument is the number of pages already in the table: 1 goes from 25 rows to 50 (page
    // 2), and 39 goes from 975 to 1000 (page 40).
    const int pages = int(state.range(0));
    const QList<TimeLogRow> before = entries(25 * pages);
    const QList<TimeLogRow> after = entries(25 * (pages + 1));
    auto* table = new TlDataTable<TimeLogRow>(g_window);
    table->setGeometry(0, 0, 930, 460);
    table->setRowHeight(44);
    table->setRowKey([](const TimeLogRow& r) { return r->id; });
    table->setColumns(timeLogEntryColumns(table, true, false, false));
    table->show();
    bench::PaintCount painted(table);
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the table back to the shorter list with the timer stopped, since the iteration
        // before left it with the longer one. The repaint settles that state, and the reset then
        // drops its paints, so that the check below sees only those of the append.
        table->setRows(before);
        table->viewport()->repaint();
        painted.reset();
        state.ResumeTiming();
        // The table is given the whole longer list, not just the 25 new rows, so the time includes
        // whatever it does with the rows it already had.
        table->setRows(after);
        table->viewport()->repaint();
        // The page taken: every row there, the frame painted.
        if (table->rowCount() != after.size() || painted.paints() == 0) {
            state.SkipWithError("the next page was not taken and painted");
            break;
        }
    }
    // Reached after the break as well, so the one table shared by all iterations is freed on both
    // ways out.
    delete table;
}
BENCHMARK(GroupDialogAppend)->Arg(1)->Arg(39)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1240, 760}, g_window);
}
