// The team schedule at size: the months window of 70 days with 100 members and 5,000 tasks. Measures the
// first paint (index, levels, rows and the painted table), the repaint after a realtime refresh brings
// the same data again, and one hover step of a dragged chip over the days zoom. Aim: 16 ms for a paint,
// 2 ms for a hover step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>

#include "core/theme/tl_theme.h"
#include "desktop/pages/planner/schedule_chip.h"
#include "desktop/pages/planner/schedule_grid.h"

namespace {
using namespace tallowen;

// One generated team feeds all three benchmarks, which differ in what stays alive between
// iterations. The first paint builds a new grid each time, the refresh hands the same input again
// to a grid that is kept, and the hover sends drag events to the cells of a grid already shown.
// The input is made before each timed loop, so generating it isn't measured.
const QDate kSchedMonday(2026, 6, 15);

ScheduleGridInput schedInput(ScheduleZoom zoom) {
    ScheduleGridInput in;
    in.start = kSchedMonday;
    in.zoom = zoom;
    in.today = kSchedMonday.addDays(2);
    for (int m = 0; m < 100; ++m) {
        PlannerMember member;
        member.id = QStringLiteral("m%1").arg(m);
        member.name = QStringLiteral("Member %1").arg(m);
        in.members.append(member);
    }
    for (int i = 0; i < 5000; ++i) {
        PlannerTask t;
        t.id = QStringLiteral("t%1").arg(i);
        t.name = QStringLiteral("Task %1 of the launch").arg(i);
        t.projectId = QStringLiteral("p%1").arg(i % 20);
        t.projectColor = QStringLiteral("#2563eb");
        const QDate start = kSchedMonday.addDays(i % 70);
        t.start = start.toString(Qt::ISODate);
        t.end = start.addDays(i % 4).toString(Qt::ISODate);
        // Each member gets 50 tasks, and they pile up: member 0 has tasks 0, 100, 200 and so on,
        // whose starts fall on only seven different days. Tasks 0, 700, 1400 up to 4900 all start
        // on the first day, eight on top of each other.
        t.assigneeIds = TextSet{QStringLiteral("m%1").arg(i % 100)};
        t.totalMinutes = 60 + (i % 8) * 30;
        in.tasks.append(t);
    }
    return in;
}

void BM_ScheduleMonthsFirstPaint(benchmark::State& state) {
    const ScheduleGridInput in = schedInput(ScheduleZoom::months);
    for (auto _ : state) {
        // Grid and image live inside the loop, so nothing is carried over from the previous paint;
        // destroying them is part of the iteration too.
        ScheduleGrid grid({});
        new TlTheme(&grid);
        grid.resize(1200, 800);
        grid.setInput(in);
        grid.show();
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ScheduleMonthsFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ScheduleMonthsRepaintAfterRefresh(benchmark::State& state) {
    const ScheduleGridInput in = schedInput(ScheduleZoom::months);
    ScheduleGrid grid({});
    new TlTheme(&grid);
    grid.resize(1200, 800);
    grid.setInput(in);
    grid.show();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.setInput(in);
        grid.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ScheduleMonthsRepaintAfterRefresh)->Unit(benchmark::kMillisecond);

void BM_ScheduleDragHoverStep(benchmark::State& state) {
    const ScheduleGridInput in = schedInput(ScheduleZoom::days);
    ScheduleGrid grid({});
    new TlTheme(&grid);
    grid.resize(1200, 800);
    grid.setInput(in);
    grid.show();
    QMimeData mime;
    // Fields are split by line breaks. The date, m0 and t0 match the generated data: task t0
    // starts on that Monday and belongs to member m0.
    mime.setData(QString::fromLatin1(kScheduleChipMime), QByteArrayLiteral("2026-06-15\nm0\n0\nt0"));
    int step = 0;
    for (auto _ : state) {
        // Five columns and seven rows share no factor, so 35 different points are visited before
        // the first returns: (20, 40), (170, 100), (320, 160) and on.
        const QPointF at(20 + (step % 5) * 150, 40 + (step % 7) * 60);
        ++step;
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns only after the event was handled, so the work is inside the iteration
        // and the event can live on the stack.
        QCoreApplication::sendEvent(grid.cells(), &move);
        benchmark::DoNotOptimize(move.isAccepted());
    }
}
BENCHMARK(BM_ScheduleDragHoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace
