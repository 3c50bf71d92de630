// The time reports at size: a timesheet of 80 people by 300 projects from the reply's bytes to the painted
// table (only the cells in view are made), and a members-time chart of 400 rows captured as a PNG picture
// at twice its size as its menu saves it. The aims: the table painted within one 16 ms frame of the read; the
// picture holding every row within a second and under 300 MiB of peak memory, the window never kept from
// painting for more than a frame meanwhile ("max_stall_ms"). CI's run is a check at a tenth of each size: 8
// people by 30 projects (still more rows than the table's view holds) and a chart of 40 rows.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLayout>
#include <algorithm>
#include <chrono>
#include <sys/resource.h>

#include "bench/support/busy_stretches.h"
#include "bench/support/once_size.h"
#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/reporting/time/members_time_page.h"
#include "desktop/pages/reporting/time/report_parts.h"
#include "desktop/pages/reporting/time/timesheet_page.h"
#include "desktop/utils/desk_export.h"
#include "tests/support/async_wait.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;
const int kPeople = bench::sized(80, 8);
const int kProjects = bench::sized(300, 30);
const int kChartRows = bench::sized(400, 40);

const QByteArray& sheetReply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"done": true, "body": {"users": [)";
        for (int p = 0; p < kPeople; ++p) {
            if (p) out += ',';
            out += R"({"id": "u)" + QByteArray::number(p) + R"(", "name": "Person )" + QByteArray::number(p) +
                   R"(", "total_time": "120h 30m"})";
        }
        out += R"(], "projects": [)";
        for (int r = 0; r < kProjects; ++r) {
            if (r) out += ',';
            out += R"({"name": "Project )" + QByteArray::number(r) + R"(", "color_code": "#6366f1", "status_color_code": "#22c55e", "progress": )" +
                   QByteArray::number(r % 120) + R"(, "total": "40h", "time_logs": [)";
            for (int p = 0; p < kPeople; ++p) {
                if (p) out += ',';
                out += R"({"time_logged": ")" + QByteArray::number((r + p) % 9) + R"(h 15m"})";
            }
            out += "]}";
        }
        return out + "]}}";
    }();
    return bytes;
}

// The read (bytes to records) on its own, then what follows it: the table laid out and painted.
void TimesheetRead(benchmark::State& state) {
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(sheetReply());
        const Timesheet sheet = timesheetFromJson(ApiEnvelope::bodyMap(doc.root()));
        benchmark::DoNotOptimize(sheet.projects.size());
        // Every person and every project with a log per person.
        if (sheet.people.size() != kPeople || sheet.projects.size() != kProjects ||
            sheet.projects.last().logs.size() != kPeople ||
            sheet.projects.last().name != QStringLiteral("Project %1").arg(kProjects - 1)) {
            state.SkipWithError("the timesheet was not read whole");
            break;
        }
    }
}
BENCHMARK(TimesheetRead)->Unit(benchmark::kMillisecond);

void TimesheetFirstPaint(benchmark::State& state) {
    const JsonDocument doc = JsonDocument::parse(sheetReply());
    const auto sheet = std::make_shared<const Timesheet>(timesheetFromJson(ApiEnvelope::bodyMap(doc.root())));
    for (auto _ : state) {
        auto* table = new TlDataTable<int>(g_window);
        table->setGeometry(0, 0, 1200, 760);
        table->setRowHeight(48);
        table->setStickyFirstColumn(true);
        table->setRowKey([](const int& row) { return QString::number(row); });
        table->show();
        showTimesheet(table, sheet, tlCatalogue(g_window));
        table->viewport()->repaint();
        state.counters["rowWidgets"] = table->rowWidgetCount();
        if (table->rowCount() != kProjects + 1 || table->rowWidgetCount() == 0) {  // the projects and the totals
            state.SkipWithError("the timesheet's rows were not laid out");
            delete table;
            break;
        }
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
}
BENCHMARK(TimesheetFirstPaint)->Unit(benchmark::kMillisecond);

long peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void MembersChartPicture(benchmark::State& state) {
    MemberTimeReport report;
    report.loggedHours = kChartRows;
    report.estimatedHours = kChartRows * 1.2;
    const char* states[] = {"under", "optimal", "over", ""};
    for (int i = 0; i < kChartRows; ++i)
        report.rows.append({QStringLiteral("Member %1").arg(i), 3600 + i * 97, 80.5, QString::fromLatin1(states[i % 4]), -1.5});
    for (auto _ : state) {
        auto key = std::make_shared<DeskBoundaryKey>();
        QList<TimeBarRow*> rows;
        auto* holder = new QWidget(g_window);
        holder->setGeometry(0, 0, 1000, 700);
        auto* layout = new QVBoxLayout(holder);
        layout->addWidget(memberTimeChart(key, report, holder, rows));
        holder->show();
        layout->activate();
        // The save as the chart's menu runs it: bands drawn here and compressed on workers meanwhile, the
        // event loop turning between them and asleep while it waits, as the program's does. The longest busy
        // stretch of this thread is the longest the window could not paint.
        int reports = 0;
        bench::BusyStretches busy;
        QByteArray png =
            test::waitFor(deskCapturePngAsync(key, {.progressed = [&](double) { ++reports; }, .cancelled = {}}),
                          std::chrono::seconds(240));  // the sanitized build of CI is far slower
        const qint64 longestStall = busy.longest();
        QBuffer buffer(&png);
        QImageReader reader(&buffer, "png");
        const QSize picture = reader.size();
        state.counters["pictureHeight"] = picture.height();
        state.counters["cardHeight"] = key->boundary() ? key->boundary()->height() : 0;
        state.counters["rows"] = double(rows.size());
        state.counters["peakMiB"] = double(peakMiB());
        state.counters["max_stall_ms"] = double(longestStall) / 1e6;
        state.counters["progress_reports"] = reports;
        state.counters["png_kib"] = double(png.size()) / 1024;
        // The picture must hold the whole card at twice its size.
        if (!picture.isValid() || !key->boundary() || picture.height() != 2 * key->boundary()->height()) {
            state.SkipWithError("the chart's picture was not made whole");
            delete holder;
            break;
        }
        state.PauseTiming();
        delete holder;
        state.ResumeTiming();
    }
}
BENCHMARK(MembersChartPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, {1240, 800}, g_window);
}
