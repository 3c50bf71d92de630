// The analytical tabs' heavy cases: the PDF export of an insights segment about 20,000 px tall (figure:
// the growth of resident memory while it exports; aim: under 300 MiB above the window) and a calendar
// year of 200 members with 300 tasks each (figures: the workload rules over the year, and the calendar's
// rebuild with one frame painted; aim: one 16 ms frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>
#include <memory>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_notice.h"
#include "bench/support/once_size.h"
#include "bench/support/resident_memory.h"
#include "bench/support/wait_until.h"
#include "desktop/pages/project/insights/desk_project_insights.h"
#include "desktop/pages/project/workload/desk_workload_calendar.h"
#include "desktop/utils/desk_export.h"
#include "features/workload/domain/workload_period_rules.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;
using bench::resetPeak;
using bench::statusMib;

// The longest wait for the tab's work, which only ends a wait for something that never comes.
constexpr int kWaitMs = 120000;

// The Tasks segment with as many overdue rows as make it about 20,000 px tall, exported to a file.
void BM_TallInsightsExport(benchmark::State& state) {
    QTemporaryDir dir;
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t1"})"));
    // 455 rows make the segment about 20,000 px tall; the check exports a segment of a few bands.
    const int rowCount = bench::sized(455, 40);
    QByteArray rows;
    for (int i = 0; i < rowCount; ++i) {
        if (i) rows += ',';
        rows += R"({"id": "t)" + QByteArray::number(i) + R"(", "name": "Overdue task )" +
                QByteArray::number(i) +
                R"(", "status_name": "To do", "status_color": "#94a3b8", "days_overdue": 3})";
    }
    const QString base = QStringLiteral("/api/v1/project-insights/");
    transport->on("GET", base + "overdue-tasks/p1",
                  test::FakeReply::json(200, R"({"done": true, "body": [)" + rows + "]}"));
    for (const char* path : {"overlogged-tasks/p1", "early-tasks/p1", "late-tasks/p1"})
        transport->on("GET", base + QLatin1String(path),
                      test::FakeReply::json(200, R"({"done": true, "body": []})"));
    Container container(test::scriptedScope(transport));

    auto host = std::make_unique<TlNoticeHost>();
    new TlTheme(host.get());
    host->resize(1000, 800);
    auto* tab = new DeskProjectInsights(container, QStringLiteral("p1"), host.get());
    tab->setGeometry(0, 0, 1000, 800);
    host->QWidget::show();
    tab->setSegment(DeskProjectInsights::Segment::tasks);
    // About three and a half widgets a row.
    bench::waitUntil([&] { return tab->findChildren<QWidget*>().size() > rowCount * 7 / 2; }, kWaitMs);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QWidget* body = tab->findChild<QScrollArea*>()->widget();
    const int tall =
        body->hasHeightForWidth() ? body->heightForWidth(body->width()) : body->minimumSizeHint().height();

    int exports = 0;
    setDeskSaveDialog([&](QWidget*, QString, QString) -> QCoro::Task<std::optional<QString>> {
        co_return dir.filePath(QStringLiteral("export-%1.pdf").arg(++exports));
    });
    double growth = 0;
    double pdfBytes = 0;
    bool peakKnown = true;
    for (auto _ : state) {
        const int before = exports;
        const double window = statusMib("VmRSS");
        peakKnown = resetPeak() && peakKnown;
        tab->exportPdf();
        bench::waitUntil([&] { return exports > before && !tab->exporting(); }, kWaitMs);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        growth = std::max(growth, statusMib("VmHWM") - window);
        pdfBytes = double(QFile(dir.filePath(QStringLiteral("export-%1.pdf").arg(exports))).size());
    }
    setDeskSaveDialog({});
    if (exports == 0) state.SkipWithError("nothing was exported");
    state.counters["segment_px"] = double(tall);
    // With no way to start a new peak the figure is the growth over the process's whole life.
    state.counters["peak_growth_MiB"] = growth;
    state.counters["peak_reset"] = peakKnown ? 1 : 0;
    state.counters["pdf_KiB"] = pdfBytes / 1024.0;
}
BENCHMARK(BM_TallInsightsExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 members of 300 tasks each over 2026 (20 of 30 for the check): tasks of 1 to 14 days, some with only a
// start or an end.
QList<WorkloadMember> yearOfMembers() {
    QRandomGenerator random(64);
    const QDate first(2026, 1, 1);
    const int memberCount = bench::sized(200, 20);
    const int taskCount = bench::sized(300, 30);
    QList<WorkloadMember> members;
    for (int m = 0; m < memberCount; ++m) {
        WorkloadMember member;
        member.id = QStringLiteral("m%1").arg(m);
        member.name = QStringLiteral("Member %1").arg(m);
        member.hoursPerDay = 8;
        member.workingDays = {1, 2, 3, 4, 5};
        for (int t = 0; t < taskCount; ++t) {
            WorkloadTask task;
            task.id = QStringLiteral("t%1-%2").arg(m).arg(t);
            task.name = QStringLiteral("Task %1 of member %2").arg(t).arg(m);
            const QDate start = first.addDays(random.bounded(365));
            const QDate end = start.addDays(random.bounded(14));
            if (t % 10 != 1) task.start = start.toString(Qt::ISODate);
            if (t % 10 != 2) task.end = end.toString(Qt::ISODate);
            task.statusName = QStringLiteral("In progress");
            task.statusColor = QStringLiteral("#3b82f6");
            task.loggedHours = random.bounded(20);
            member.loggedHours += task.loggedHours;
            member.tasks.append(task);
        }
        members.append(member);
    }
    return members;
}

const ProjectWlPeriod kYear{ProjectWlRange::custom, QDate(2026, 1, 1), QDate(2026, 12, 31)};

// The rules behind the table and the calendar for the year: filters, statistics, each member's figures
// and every task's days.
void BM_WorkloadRulesYear(benchmark::State& state) {
    const QList<WorkloadMember> members = yearOfMembers();
    for (auto _ : state) {
        const QList<WorkloadMember> shown = projectWlShown(members, kYear, {}, {QStringLiteral("over")});
        benchmark::DoNotOptimize(projectWlStats(members, kYear));
        qsizetype days = 0;
        for (const WorkloadMember& member : members) {
            benchmark::DoNotOptimize(projectWlFigures(member, kYear));
            for (const WorkloadTask& task : member.tasks)
                days += workloadTaskDays(task, kYear.start, kYear.end()).size();
        }
        benchmark::DoNotOptimize(shown.size());
        state.counters["task_days"] = double(days);
    }
}
BENCHMARK(BM_WorkloadRulesYear)->Unit(benchmark::kMillisecond);

// The calendar given the year's members again (as a refresh does), with one frame of it painted: the
// window's height of the grid, as a frame of the scrolled page exposes.
void BM_CalendarRebuildYear(benchmark::State& state) {
    const QList<WorkloadMember> members = yearOfMembers();
    QWidget window;
    new TlTheme(&window);
    window.resize(1440, 900);
    auto* calendar = new DeskWorkloadCalendar(
        members, kYear.start, kYear.end(), [](const QString&) {}, &window);
    calendar->resize(1400, 900);
    window.show();
    calendar->selectDay(QDate(2026, 6, 3));
    QApplication::processEvents();
    QImage frame(calendar->grid()->width(), 900, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    double membersNs = 0;
    double paintNs = 0;
    for (auto _ : state) {
        timer.start();
        calendar->setMembers(members);
        membersNs += double(timer.nsecsElapsed());
        timer.start();
        calendar->grid()->render(&frame, QPoint(), QRegion(frame.rect()));
        paintNs += double(timer.nsecsElapsed());
    }
    // The two halves of the rebuild: the members read again (counts and the picked day's lines), the grid
    // painted.
    state.counters["members_ms"] = benchmark::Counter(membersNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["largest_day"] = double(calendar->largestCount());
}
BENCHMARK(BM_CalendarRebuildYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
