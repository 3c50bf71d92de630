// The delivery tabs' heavy cases: the CSV of a custom report of 10,000 rows built in memory (aim: under
// 200 ms), the burndown of 365 days painted (aim: one 16 ms frame), and the bar view of 10,000 rows
// scrolled from top to end, each step painted (aim: one frame a step, with no widget per row).
#include <benchmark/benchmark.h>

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
        const BurndownGeometry g = burndownGeometry(points, QSizeF(canvas.size()), 1);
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
