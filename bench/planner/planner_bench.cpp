// The planning views at size: a roadmap of 10,000 tasks in 20 phases with 2,000 dependencies and a
// timeline of 1,000 projects at the days zoom. Measures the layout of the roadmap (groups, rows, bar
// positions, arrows), the first paint of the time-chart frame and one frame of scrolling right and down
// and back, offscreen. Aim: 16 ms a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "core/theme/tl_theme.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/widgets/time_chart/timeline_rules.h"
#include "desktop/pages/project/roadmap/roadmap_rules.h"

namespace {
using namespace tallowen;

// Both chart benchmarks drive a DeskTimeChart through a row source built from generated data,
// which the chart asks for names, strips and, for the roadmap, arrows painted over the rows. The
// source works out its dates and rows first, the chart then takes its scale and row heights from
// it, and is shown and painted once before benchFrames scrolls it. All dates hang on one fixed
// day, so the data doesn't move with the calendar. The layout benchmark needs no chart and calls
// the roadmap rules directly.
const QDate kBenchToday(2026, 6, 15);

QList<RoadmapPhase> benchPhases() {
    QList<RoadmapPhase> out;
    for (int i = 0; i < 20; ++i) {
        RoadmapPhase p;
        p.id = QStringLiteral("phase-%1").arg(i);
        p.name = QStringLiteral("Phase %1").arg(i);
        p.color = QStringLiteral("#1677ff");
        out.append(p);
    }
    return out;
}

QList<RoadmapTask> benchTasks() {
    QList<RoadmapTask> out;
    out.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        RoadmapTask t;
        t.id = QStringLiteral("task-%1").arg(i);
        t.name = QStringLiteral("Task %1 of the relaunch").arg(i);
        // Phases go round in turn, so each of the 20 holds 500 tasks, and neighbouring task
        // numbers fall in different phases.
        t.phases.append({std::nullopt, QStringLiteral("phase-%1").arg(i % 20), QString()});
        t.start = timelineDayText(kBenchToday.addDays(i % 300 - 150));
        // Starts run from 150 days before the fixed day to 149 after, and the end is 5 to 24 days
        // later. Task 0 runs from 2026-01-16 to 2026-01-21, six days with both ends counted.
        t.end = timelineDayText(kBenchToday.addDays(i % 300 - 150 + 5 + i % 20));
        // Every fifth task waits for the one before it: task-5 is blocked by task-4. Task 0 is
        // left out as it has no predecessor. The two are in neighbouring phases, or in the last
        // and the first, so each dependency crosses groups.
        if (i % 5 == 0 && i > 0) {
            const QString blocker = QStringLiteral("task-%1").arg(i - 1);
            t.blockedBy.append(blocker);
            t.blockedLinks.insert(blocker, QStringLiteral("dep-%1").arg(i));
        }
        out.append(t);
    }
    return out;
}

// Rows and arrows as the roadmap draws them, without the service behind.
class BenchRoadmapRows : public DeskTimeChartSource {
public:
    // The initializers fill tasks and phases before the body calls layout(), which reads both.
    BenchRoadmapRows() : tasks(benchTasks()), phases(benchPhases()) { layout(); }
    // The order matters: lines come from the groups, positions from the groups, lines and first
    // day of the span, and links from the positions. Each call replaces all five results, so lines
    // and groups keep matching.
    void layout() {
        groups = roadmapGroups(RoadmapGroup::phase, tasks, phases);
        lines = roadmapLines(groups, {});
        span = roadmapSpan(DeskTimeZoom::days, kBenchToday, tasks, phases);
        positions = roadmapPositions(groups, lines, span.first, deskZoomDayWidth(DeskTimeZoom::days));
        links = roadmapLinks(tasks, positions);
    }
    QWidget* makeName(int) override { return new QWidget; }
    // The row is an index into lines, whose group and task are in turn indexes into groups. Rows
    // of another kind leave their strip empty. A task row needs a start and an end that roadmapDay
    // can read, as both are dereferenced.
    void makeStrip(int row, QWidget* strip) override {
        const RoadmapLine& line = lines.at(row);
        if (line.kind != RoadmapLineKind::task) return;
        const RoadmapTask& t = groups.at(line.group).tasks.at(line.task);
        const auto s = roadmapDay(t.start);
        const auto e = roadmapDay(t.end);
        auto* bar = new QWidget(strip);
        const qreal w = deskZoomDayWidth(DeskTimeZoom::days);
        // The end day is included, hence the + 1: a task that starts and ends on one day is one
        // day wide, not zero.
        bar->setGeometry(int(span.first.daysTo(*s) * w), 8, int((s->daysTo(*e) + 1) * w), 20);
    }
    void paintOver(QPainter& p, const QRect& exposed) override {
        const QRectF area = QRectF(exposed).adjusted(-10, -10, 10, 10);
        p.setPen(QPen(Qt::gray, 1.4));
        for (const RoadmapArrow& a : std::as_const(links.arrows)) {
            // The margins also give a level arrow some height: with both ends at y 100 the box
            // runs from 95 to 105. QRectF::intersects is false for a box without height, so such
            // an arrow would otherwise be skipped.
            const QRectF bounds(QPointF(std::min(a.fromX, a.toX) - 10, std::min(a.fromY, a.toY) - 5),
                                QPointF(std::max(a.fromX, a.toX) + 10, std::max(a.fromY, a.toY) + 5));
            if (!bounds.intersects(area)) continue;
            const QList<QPointF> route = roadmapArrowRoute(a);
            QPainterPath path(route.first());
            for (int i = 1; i < route.size(); ++i) path.lineTo(route[i]);
            p.drawPath(path);
        }
    }

    QList<RoadmapTask> tasks;
    QList<RoadmapPhase> phases;
    QList<RoadmapGroupView> groups;
    QList<RoadmapLine> lines;
    std::pair<QDate, QDate> span;
    QList<RoadmapPosition> positions;
    RoadmapLinks links;
};

void BM_RoadmapLayout(benchmark::State& state) {
    // Made outside the loop, so generating the tasks and the constructor's own layout aren't
    // timed.
    BenchRoadmapRows rows;
    for (auto _ : state) {
        rows.layout();
        benchmark::DoNotOptimize(rows.links.arrows.size());
    }
}
BENCHMARK(BM_RoadmapLayout)->Unit(benchmark::kMillisecond);

// One frame: scroll a step and paint the viewport at once.
void benchFrames(benchmark::State& state, DeskTimeChart& chart) {
    QImage frame(chart.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // The direction turns every 20 frames: steps 0 to 19 go forward, 20 to 39 back. A full run
        // asks for 6,000 pixels down and 4,000 right, and the scroll bars clamp what goes past
        // their ends.
        const bool back = (step / 20) % 2 == 1;
        chart.verticalScrollBar()->setValue(chart.verticalScrollBar()->value() + (back ? -300 : 300));
        chart.horizontalScrollBar()->setValue(chart.horizontalScrollBar()->value() + (back ? -200 : 200));
        chart.render(&frame);
        ++step;
    }
}

void BM_RoadmapFirstPaintAndScroll(benchmark::State& state) {
    // Declared before the chart, which is given its address, so it is destroyed after the chart.
    BenchRoadmapRows rows;
    DeskTimeChart chart(280, &rows);
    new TlTheme(&chart);
    chart.resize(1200, 800);
    // daysTo gives the difference between two dates, so 1 is added to count both ends: the 1st to
    // the 10th is 9 apart but 10 columns.
    chart.setScale(rows.span.first, int(rows.span.first.daysTo(rows.span.second)) + 1, DeskTimeZoom::days);
    QList<int> heights;
    for (const RoadmapLine& l : std::as_const(rows.lines)) heights.append(l.height);
    // One height per line and in the same order, because makeStrip looks its row up in rows.lines.
    chart.setRows(heights);
    chart.show();
    QImage first(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&first);
    benchFrames(state, chart);
}
BENCHMARK(BM_RoadmapFirstPaintAndScroll)->Unit(benchmark::kMillisecond);

class BenchTimelineRows : public DeskTimeChartSource {
public:
    BenchTimelineRows() {
        for (int i = 0; i < 1000; ++i) {
            TimelineProject p;
            p.id = QStringLiteral("p%1").arg(i);
            p.name = QStringLiteral("Project %1").arg(i);
            p.start = timelineDayText(kBenchToday.addDays(i % 400 - 200));
            // Each project ends 50 days after its start, 51 days with both ends counted, which
            // makes its bar 51 * 40 = 2,040 pixels wide.
            p.end = timelineDayText(kBenchToday.addDays(i % 400 - 150));
            projects.append(p);
        }
        // Must follow the loop, as the window is worked out from the projects.
        window = timelineWindow(projects, DeskTimeZoom::days, kBenchToday, std::nullopt);
    }
    QWidget* makeName(int) override { return new QWidget; }
    void makeStrip(int row, QWidget* strip) override {
        const TimelineProject& p = projects.at(row);
        const auto s = timelineParse(p.start);
        const auto e = timelineParse(p.end);
        auto* bar = new QWidget(strip);
        bar->setGeometry(int(window.first.daysTo(*s) * 40.0), 9, int((s->daysTo(*e) + 1) * 40.0), 26);
    }
    QList<TimelineProject> projects;
    TimelineWindow window;
};

void BM_TimelineDaysFirstPaintAndScroll(benchmark::State& state) {
    BenchTimelineRows rows;
    DeskTimeChart chart(250, &rows);
    new TlTheme(&chart);
    chart.resize(1200, 800);
    chart.setScale(rows.window.first, rows.window.days(), DeskTimeZoom::days);
    // Parentheses make 1,000 rows of height 44, one per project; braces would make a list of the
    // two numbers.
    chart.setRows(QList<int>(1000, 44));
    chart.show();
    QImage first(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&first);
    benchFrames(state, chart);
}
BENCHMARK(BM_TimelineDaysFirstPaintAndScroll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, which is when Qt chooses its platform plugin. A
    // platform already named in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
