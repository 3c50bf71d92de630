// A cumulative flow of 25 statuses over 365 dates: reading the reply against the bare parse of the same
// bytes (aim: within 6 times), and one paint of its stacked areas at 1200 by 308 (aim: one 16 ms frame), as
// each step of the reveal and each hover paints it; "first_paint_ms" is the first paint at a width, which makes
// the areas' picture (a resize does it again).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "bench/support/themed_window_main.h"
#include "core/json/json_reader.h"
#include "desktop/pages/reporting/analytics/parts/stacked_area.h"
#include "features/reporting/data/analytics_api.h"

namespace {
using namespace tallowen;

QWidget* g_window = nullptr;

constexpr int kStatuses = 25;
constexpr int kDates = 365;

QByteArray flowReply() {
    QByteArray out = R"({"indicators":{"current_wip":40,"avg_throughput_per_day":"2.5","avg_cycle_days":3.1},"dates":[)";
    const QDate first(2025, 1, 1);
    for (int d = 0; d < kDates; ++d) out += (d ? ",\"" : "\"") + first.addDays(d).toString(Qt::ISODate).toUtf8() + '"';
    out += R"(],"series":[)";
    for (int s = 0; s < kStatuses; ++s) {
        out += (s ? "," : "") + QByteArray(R"({"status_id":"s)") + QByteArray::number(s) + R"(","values":[)";
        for (int d = 0; d < kDates; ++d) out += (d ? "," : "") + QByteArray::number((s * 7 + d) % 40);
        out += "]}";
    }
    out += R"(],"statuses":[)";
    for (int s = 0; s < kStatuses; ++s) {
        out += (s ? "," : "") + QByteArray(R"({"id":"s)") + QByteArray::number(s) + R"(","name":"Status )" +
               QByteArray::number(s) + R"(","category":"doing","color":"#3b82f6","sort_order":)" +
               QByteArray::number(kStatuses - s) + "}";
    }
    out += R"(],"wip_breaches":[{"status_id":"s3","date":"2025-12-31"}],"last_updated_at":"2026-01-01T10:00:00Z"})";
    return out;
}

void BM_FlowBareParse(benchmark::State& state) {
    const QByteArray bytes = flowReply();
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(bytes);
        benchmark::DoNotOptimize(doc.root().isObject());
    }
}
BENCHMARK(BM_FlowBareParse)->Unit(benchmark::kMillisecond);

void BM_FlowRead(benchmark::State& state) {
    const QByteArray bytes = flowReply();
    for (auto _ : state) {
        const JsonDocument doc = JsonDocument::parse(bytes);
        const AnalyticsFlow flow = AnalyticsFlow::fromJson(doc.root());
        benchmark::DoNotOptimize(flow.counts.size());
        // Every status with a count per date, the dates and the indicators.
        if (flow.statuses.size() != kStatuses || flow.counts.size() != kStatuses || flow.dates.size() != kDates ||
            flow.counts.value(QStringLiteral("s24")).size() != kDates || flow.currentWip != 40) {
            state.SkipWithError("the flow was not read whole");
            break;
        }
    }
}
BENCHMARK(BM_FlowRead)->Unit(benchmark::kMillisecond);

void BM_FlowPaint(benchmark::State& state) {
    const QByteArray bytes = flowReply();
    const JsonDocument doc = JsonDocument::parse(bytes);
    const AnalyticsFlow flow = AnalyticsFlow::fromJson(doc.root());
    QList<AnalyticsAreaSeries> series;
    for (const AnalyticsFlowStatus& s : flow.statuses) series.append({QColor(59, 130, 246), s.name, flow.counts.value(s.id)});
    auto* chart = new AnalyticsStackedArea(flow.dates, series, g_window);
    chart->resize(1200, AnalyticsStackedArea::kHeight);
    chart->show();
    QImage frame(chart->size(), QImage::Format_ARGB32_Premultiplied);
    // The first paint at a width makes the areas' picture; a resize makes it again.
    QElapsedTimer first;
    first.start();
    frame.fill(Qt::white);
    chart->render(&frame);
    state.counters["first_paint_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        frame.fill(Qt::white);
        chart->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    // The areas must be there: the middle of the plot is the series' blue, not the white it was filled with.
    const QColor middle = frame.pixelColor(AnalyticsStackedArea::kPlotLeft + 600, int(AnalyticsStackedArea::kTopRoom) + 270);
    if (middle.blue() <= middle.red() + 40) state.SkipWithError("the stacked areas were not painted");
    delete chart;
}
BENCHMARK(BM_FlowPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1280, 800), g_window);
}
