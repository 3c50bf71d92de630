// The delivery tabs' heavy cases: the CSV of a custom report of 10,000 rows built in memory (aim: under
// 200 ms), the burndown of 365 days painted (aim: one 16 ms frame), the bar view of 10,000 rows
// scrolled from top to end, each step painted (aim: one frame a step, with no widget per row), and the
// line and donut views opened over 100 and 10,000 rows: built, laid out and painted once. Their counters:
//   open_ms         the median open
//   over_100_ms     the 10,000-row open less the 100-row open of the same view (aim: within one 16 ms frame)
//   widgets         the widgets the open view holds (aim: as many for 10,000 rows as for 100)
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include "desktop/pages/project/reports/desk_custom_reports.h"
#include "desktop/pages/project/reports/desk_project_reports.h"
#include "l10n/gen/app_localizations.h"

namespace {

using namespace tallowen;

CustomReportData benchRows(int count) {
    CustomReportData data;
    data.unit = CustomReportUnit::points;
    for (int i = 0; i < count; ++i)
        data.rows.append({std::nullopt, QString::number(i), QStringLiteral("Member %1 \"x\"").arg(i), i * 0.25 - 3});
    return data;
}

void BM_CsvOfTenThousandRows(benchmark::State& state) {
    const auto l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const CustomReportData data = benchRows(10000);
    CustomReport report;
    for (auto _ : state) benchmark::DoNotOptimize(customReportCsv(*l10n, report, data));
}
BENCHMARK(BM_CsvOfTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_BurndownOf365Days(benchmark::State& state) {
    QList<BurndownPoint> points;
    for (int i = 0; i < 365; ++i)
        points.append({QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 365.0 - i, i < 200 ? std::optional<double>(370.0 - i) : std::nullopt,
                       i % 30 == 0 ? 2.0 : 0.0});
    QImage canvas(900, 260, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        const BurndownGeometry g = burndownGeometry(points, QSizeF(canvas.size()), 1, QLocale::c());
        for (const QList<QPointF>* line : {&g.ideal, &g.remaining}) {
            QPainterPath path(line->first());
            for (const QPointF& point : *line) path.lineTo(point);
            p.strokePath(path, QPen(Qt::blue, 2));
        }
        for (const QPointF& dot : g.scopeDots) p.drawEllipse(dot, 4.5, 4.5);
    }
}
BENCHMARK(BM_BurndownOf365Days)->Unit(benchmark::kMillisecond);

void BM_BarViewScrolled(benchmark::State& state) {
    CustomReportDefinition definition;
    const CustomReportData data = benchRows(10000);
    CustomReportVisualView view(data, definition, CustomReportVisual::bar);
    view.resize(700, 280);
    view.show();
    QApplication::processEvents();
    auto* scroll = view.findChild<QScrollArea*>();
    const qsizetype widgets = view.findChildren<QWidget*>().size();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QScrollBar* bar = scroll->verticalScrollBar();
        for (int at = 0; at < bar->maximum(); at += bar->maximum() / 50) {
            bar->setValue(at);
            view.render(&frame);
        }
    }
    if (view.findChildren<QWidget*>().size() != widgets) state.SkipWithError("scrolling made widgets");
    state.counters["widgets"] = double(widgets);
}
BENCHMARK(BM_BarViewScrolled)->Unit(benchmark::kMillisecond);

// One open of a view: made, shown, laid out and painted, as a report's tab shows it.
double openViewMs(const CustomReportData& data, CustomReportVisual visual, qsizetype* widgets) {
    CustomReportDefinition definition;
    QImage frame(700, 280, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    auto view = std::make_unique<CustomReportVisualView>(data, definition, visual);
    view->resize(frame.size());
    view->show();
    QApplication::processEvents();
    view->render(&frame);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *widgets = view->findChildren<QWidget*>().size();
    return ms;
}

// Arguments: the view (line or donut) and the rows. The 100-row line of a view runs before its
// 10,000-row line, which is set against it.
void BM_ReportViewOpen(benchmark::State& state) {
    static std::map<int, double> hundred;  // by view, the 100-row open's median
    const auto visual = CustomReportVisual(state.range(0));
    const int rows = int(state.range(1));
    const CustomReportData data = benchRows(rows);
    std::vector<double> opens;
    qsizetype widgets = 0;
    for (auto _ : state) {
        const double ms = openViewMs(data, visual, &widgets);
        opens.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    std::sort(opens.begin(), opens.end());
    const double median = opens.at(opens.size() / 2);
    state.counters["open_ms"] = median;
    state.counters["widgets"] = double(widgets);
    if (rows == 100) hundred[int(visual)] = median;
    else if (hundred.count(int(visual))) state.counters["over_100_ms"] = median - hundred[int(visual)];
}
BENCHMARK(BM_ReportViewOpen)
    ->ArgNames({"view", "rows"})
    ->Args({int(CustomReportVisual::line), 100})
    ->Args({int(CustomReportVisual::line), 10000})
    ->Args({int(CustomReportVisual::donut), 100})
    ->Args({int(CustomReportVisual::donut), 10000})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
