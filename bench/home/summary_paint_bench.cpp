// The time one frame of each summary hero takes to paint at 360 x 186 logical pixels and a device pixel
// ratio of 2, offscreen, as the card's loop advances: the aim is well under a millisecond each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/theme/tl_theme.h"
#include "features/home/presentation/summary_painters.h"
#include "tests/support/leak_check.h"

namespace tallowen {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 186;

QImage frameImage() {
    QImage image(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

SummaryHeroColors benchColors() {
    return {QColor(0x3b, 0x82, 0xf6), QColor(Qt::white), QColor(0xf0, 0x6a, 0x6a), 0.42};
}

// One frame per iteration; the loop moves on a 60 Hz tick of the 48 s round, a burst runs.
template <class Paint>
void frames(benchmark::State& state, Paint paint) {
    QImage image = frameImage();
    int frame = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal loop = (frame++ % 2880) / 2880.0;
        paint(p, SummaryMotionValues{loop, 1, 0.5, true});
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void OrbitFrame(benchmark::State& state) {
    frames(state, [](QPainter& p, const SummaryMotionValues& m) {
        for (bool front : {false, true})
            SummaryOrbitView::paintLayer(p, QSizeF(kWidth, kHeight), front, 14, 9, 0.4, benchColors(), m);
    });
}
BENCHMARK(OrbitFrame)->Unit(benchmark::kMicrosecond);

void DialFrame(benchmark::State& state) {
    SummaryDialView dial;
    dial.resize(kWidth, kHeight);
    dial.setColors(benchColors());
    dial.setDoneFraction(0.6);
    frames(state, [&dial](QPainter& p, const SummaryMotionValues& m) {
        dial.setMotion(m);
        dial.paintDial(p, QSizeF(kWidth, kHeight));
    });
}
BENCHMARK(DialFrame)->Unit(benchmark::kMicrosecond);

void TilesFrame(benchmark::State& state) {
    const int columns = summaryTileColumns(kWidth);
    const QList<SummaryTileKind> tiles = summaryTilePlan(12, 14, 7, columns);
    frames(state, [&](QPainter& p, const SummaryMotionValues& m) {
        SummaryTilesView::paintTiles(p, tiles, columns, 11, benchColors(), m);
    });
}
BENCHMARK(TilesFrame)->Unit(benchmark::kMicrosecond);

void FocusLineFrame(benchmark::State& state) {
    SummaryFocusLine line;
    line.resize(kWidth, 6);
    line.setColors(Qt::blue, Qt::gray, Qt::lightGray);
    QImage image = frameImage();
    int frame = 0;
    for (auto _ : state) {
        line.setShare((frame++ % 100) / 100.0, true);
        line.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FocusLineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowen

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return tallowen::test::checkLeaksAndFinish(0);
}
