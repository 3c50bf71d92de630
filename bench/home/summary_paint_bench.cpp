// The time one frame of each summary hero takes to paint at 360 x 186 logical pixels and a device pixel
// ratio of 2, offscreen, as the card's loop advances, once one round of the loop has been drawn (the heroes
// keep pictures of what they draw): the aim is under a millisecond each.
//
// Then the card of each animated style left open for 2 s in a window of its own, its loop running in real
// time: `cpu_pct` is the processor time of the whole process over that time and `paints_per_s` the paint
// events it received, with the window active, inactive (another window active) and minimised. Aims: the
// active window's share of a core a small fraction of what its frames would cost at 60 per second, and no
// work at all while the window is inactive or minimised. CI's run is a check that counts half a second of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <ctime>

#include "core/theme/tl_theme.h"
#include "features/home/presentation/summary_painters.h"
#include "features/home/presentation/summary_widget.h"
#include "bench/support/idle_time.h"
#include "bench/support/once_size.h"
#include "bench/support/paint_check.h"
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
    return {QColor(0x3b, 0x82, 0xf6), QColor(Qt::white), QColor(0xf0, 0x6a, 0x6a), QColor(Qt::white), 0.42};
}

// One frame per iteration; the loop moves on a 60 Hz tick of the 48 s round, a burst runs (unless `burst` is
// false: the frames between bursts). The image is cleared first unless the hero paints every pixel (`opaque`).
template <class Paint>
void frames(benchmark::State& state, Paint paint, bool burst = true, bool opaque = false) {
    QImage image = frameImage();
    // One round first, every fourth frame of it.
    for (int warm = 0; warm < 2880; warm += 4) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, SummaryMotionValues{warm / 2880.0, 1, 0.5, burst});
    }
    int frame = 0;
    for (auto _ : state) {
        if (!opaque) image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal loop = (frame++ % 2880) / 2880.0;
        paint(p, SummaryMotionValues{loop, 1, burst ? 0.5 : 0.0, burst});
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The last frame drew the hero: a good part of the picture is no longer the cleared one.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, SummaryMotionValues{0.25, 1, burst ? 0.5 : 0.0, burst});
    }
    const long drawn = bench::pixelsOtherThan(image, Qt::transparent);
    state.counters["drawn_pct"] = 100.0 * double(drawn) / double(image.width() * image.height());
    if (drawn < image.width() * image.height() / 50) state.SkipWithError("the frame drew next to nothing");
}

// The whole orbit as the card paints it: on the card's colour, with the sun and its count between the layers;
// in a burst (OrbitFrame) and between bursts (OrbitLoopFrame, the frame the loop paints 30 times a second).
void orbitFrames(benchmark::State& state, bool burst) {
    SummaryOrbitView orbit(7);
    orbit.resize(kWidth, kHeight);
    orbit.setColors(benchColors());
    orbit.setSunColors(QColor(0x3b, 0x82, 0xf6), QColor(0x25, 0x63, 0xeb));
    orbit.setBackdrop(QColor(0x11, 0x18, 0x27));
    orbit.setCounts(14, 9, 0.4);
    frames(
        state,
        [&orbit](QPainter& p, const SummaryMotionValues& m) {
            orbit.setMotion(m);
            orbit.paintOrbit(p, QSizeF(kWidth, kHeight));
        },
        burst, true);
}
void OrbitFrame(benchmark::State& state) {
    orbitFrames(state, true);
}
BENCHMARK(OrbitFrame)->Unit(benchmark::kMicrosecond);
void OrbitLoopFrame(benchmark::State& state) {
    orbitFrames(state, false);
}
BENCHMARK(OrbitLoopFrame)->Unit(benchmark::kMicrosecond);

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
    // The line is drawn: its six rows hold its colours.
    image.fill(Qt::transparent);
    line.setShare(0.5, true);
    line.render(&image);
    if (bench::pixelsOtherThan(image.copy(0, 0, image.width(), 12), Qt::transparent) < kWidth)
        state.SkipWithError("the focus line was not drawn");
}
BENCHMARK(FocusLineFrame)->Unit(benchmark::kMicrosecond);

using bench::processCpuSeconds;
using bench::runEventLoopFor;

class PaintCount final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

enum class WindowState { active, inactive, minimised };

// Arguments: the style and the window's state.
void LoopCost(benchmark::State& state) {
    const auto style = SummaryStyle(state.range(0));
    const auto shown = WindowState(state.range(1));
    QWidget window;
    new TlTheme(&window);
    window.resize(420, 460);
    SummaryInputs in;
    in.style = style;
    in.tasksLabel = in.completedLabel = in.focusLabel = in.overdueLabel = QStringLiteral("Label");
    in.billableLabel = in.nonBillableLabel = QStringLiteral("Label");
    in.tasks = 21;
    in.completed = 14;
    in.overdue = 3;
    in.billable = 12 * 3600;
    in.nonBillable = 3 * 3600;
    auto* card = new SummaryPulseCard(nullptr, in, [](SummaryStyle) {}, [](int) {}, nullptr, &window);
    card->setGeometry(10, 10, 400, 440);
    window.show();
    window.activateWindow();
    QWidget other;
    other.resize(200, 200);
    if (shown == WindowState::inactive) {
        other.show();
        other.activateWindow();
    } else if (shown == WindowState::minimised) {
        window.showMinimized();
    }
    // The entrance runs to its end first.
    runEventLoopFor(1800);
    PaintCount count;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        qApp->installEventFilter(&count);
        const double before = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        runEventLoopFor(bench::sized(2000, 500));
        wall = double(clock.nsecsElapsed()) / 1e9;
        cpu = processCpuSeconds() - before;
        qApp->removeEventFilter(&count);
        state.SetIterationTime(wall);
    }
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
    state.counters["paints_per_s"] = count.paints / wall;
    state.counters["window_active"] = window.isActiveWindow() ? 1 : 0;
}
BENCHMARK(LoopCost)
    ->ArgNames({"style", "window"})
    ->ArgsProduct({{int(SummaryStyle::tiles), int(SummaryStyle::orbit), int(SummaryStyle::dial)},
                   {int(WindowState::active), int(WindowState::inactive), int(WindowState::minimised)}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
