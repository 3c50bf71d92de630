// The projects report's table at its largest page: 50 projects with all fourteen columns shown, from the
// reply's bytes to the painted table (read, columns made, the rows in view built, painted), and one step
// sideways. The aim is one 16 ms frame for each; only the rows in view get cell widgets.
#include <benchmark/benchmark.h>

#include <QScrollBar>

#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;

// Made once and then shared by both benchmarks, as the static local keeps the bytes after the
// first call.
const QByteArray& reply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"done": true, "body": {"total": 500, "projects": [)";
        for (int i = 0; i < 50; ++i) {
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            // The fields that vary stay in range for any row: the end day is 10 + i % 18, so 10 to
            // 27, two digits and a real day in March; the days left are i % 7 - 2, so row 0 has
            // -2, row 6 has 4 and row 7 has -2 again.
            out += R"({"id": "p)" + n + R"(", "name": "Project number )" + n + R"(", "color_code": "#3b7ad4",
                "status_name": "In progress", "status_color": "#3b82f6", "priority_name": "High",
                "priority_color": "#f97316", "health_name": "On track", "health_color": "#22c55e",
                "category_name": "Client work", "category_color": "#0ea5e9", "client": "Northwind Traders",
                "team_name": "Demo Team", "start_date": "2026-01-05", "end_date": "2026-03-)" +
                   QByteArray::number(10 + i % 18) + R"(", "days_left": )" + QByteArray::number(i % 7 - 2) +
                   R"(, "is_overdue": false, "estimated_time_string": "40h", "actual_time_string": "12h",
                "tasks_stat": {"todo": 5, "doing": 3, "done": )" + n + R"(}, "last_activity": {"last_activity_string":
                "Updated the plan"}, "comment": "<p>Going <b>well</b></p>", "project_manager": {"name": "Ada Lindqvist"}})";
        }
        return out + "]}}";
    }();
    return bytes;
}

// Reads the reply into a new table with its columns and rows set, and leaves the painting to the
// caller. The window is its parent, but each caller deletes the table itself, so that tables do
// not pile up in the window.
TlDataTable<ProjectsReportRow>* shownTable() {
    auto* table = new TlDataTable<ProjectsReportRow>(g_window);
    table->setGeometry(0, 0, 1180, 700);
    table->setRowHeight(52);
    table->setRowKey([](const ProjectsReportRow& r) { return r->id; });
    table->show();
    const JsonDocument doc = JsonDocument::parse(reply());
    const QList<ProjectsReportRow> rows = ProjectsReportRow::listOf(ApiEnvelope::bodyMap(doc.root())["projects"]);
    ProjectsReportCells cells;
    cells.day = [](const std::optional<QString>& day) { return day.value_or(QStringLiteral("--")); };
    cells.choose = [](int, const QString&, const QString&) {};
    cells.pickDate = [](const ProjectsReportRow&, bool) {};
    QList<TlColumn<ProjectsReportRow>> columns;
    // One catalogue handle is taken from the table and passed to every column.
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(table);
    for (const QString& key : DeskRepProjectsPage::allColumns()) columns.append(projectsReportColumn(key, l10n, cells));
    table->setColumns(columns);
    table->setRows(rows);
    return table;
}

// The whole of shownTable is timed here, from parsing to setting the rows, together with the
// paint. Only the deletion is left out.
void ProjectsFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto* table = shownTable();
        table->viewport()->repaint();
        state.counters["rowWidgets"] = table->rowWidgetCount();
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
}
BENCHMARK(ProjectsFirstPaint)->Unit(benchmark::kMillisecond);

void ProjectsSidewaysStep(benchmark::State& state) {
    auto* table = shownTable();
    // The first paint is done before the loop, so the first step does not pay for it.
    table->viewport()->repaint();
    QScrollBar* bar = table->horizontalScrollBar();
    for (auto _ : state) {
        // Each step moves a third of the visible width, so part of the last view stays in sight. A
        // step that would pass the end goes back to the start instead: with a width of 1180 and a
        // maximum of 1000 the bar goes 0, 393, 786 and then 0, as 1179 is too far.
        int next = bar->value() + table->viewport()->width() / 3;
        if (next > bar->maximum()) next = 0;
        bar->setValue(next);
        // Painted at once, so that the cost of the step falls within its own iteration.
        table->viewport()->repaint();
    }
    // Read once after the last step, so the figure is the number of row widgets left after all the
    // scrolling.
    state.counters["rowWidgets"] = table->rowWidgetCount();
    delete table;
}
BENCHMARK(ProjectsSidewaysStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1200, 760}, g_window);
}
