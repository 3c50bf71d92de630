// An idle window does no work. The application, offscreen against its own stand-in and shown as on a
// screen, is signed in and left alone for 5 s, once on the shell's first area and once on a project's task
// list; meanwhile every paint event of the process and its processor time are counted. Figures only, no
// assertions (CI prints them):
//   paints_per_s   paint events per second (aim: only a running timer pill's, once a second, and animations
//                  that are running)
//   cpu_pct        processor time of the whole process over the 5 s (aim: under 1 % of a core)
// The widgets painted most are listed after each line, to show where paints come from.
//
//   build-rel/bin/bench_idle
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "tests/render/screen_session.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;
using render::ScreenSession;

constexpr int kIdleMs = 5000;
const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Lets the event loop wait for events, as a program left alone does.
void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts paint events by the class of the widget painted.
class PaintTally final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++total;
            ++byClass[QString::fromLatin1(watched->metaObject()->className())];
        }
        return false;
    }
    int total = 0;
    QHash<QString, int> byClass;
};

render::OwnStandin* standin = nullptr;

void idleAt(benchmark::State& state, const QString& location) {
    render::SessionOptions options;
    options.standin = standin->url();
    options.user = ScreenSession::emailOf(QStringLiteral("owner"));
    options.shownOnScreen = true;
    options.size = QSize(1400, 860);
    std::unique_ptr<ScreenSession> session;
    try {
        session = ScreenSession::start(options);
        if (!location.isEmpty()) session->go(location);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Entrances and page transitions run to their end first (they last well under a second).
    runEventLoopFor(1500);

    PaintTally tally;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        qApp->installEventFilter(&tally);
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        runEventLoopFor(kIdleMs);
        wall = double(clock.nsecsElapsed()) / 1e9;
        cpu = processCpuSeconds() - cpuBefore;
        qApp->removeEventFilter(&tally);
        state.SetIterationTime(wall);
    }
    state.counters["paints_per_s"] = double(tally.total) / wall;
    state.counters["cpu_pct"] = 100.0 * cpu / wall;

    QList<QPair<int, QString>> most;
    for (auto it = tally.byClass.cbegin(); it != tally.byClass.cend(); ++it) most.append({it.value(), it.key()});
    std::sort(most.begin(), most.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("%s: %d paints in %.1f s", qPrintable(location.isEmpty() ? QStringLiteral("shell") : location),
                tally.total, wall);
    for (int i = 0; i < std::min<int>(5, int(most.size())); ++i)
        std::printf("%s %s x%d", i ? "," : ";", qPrintable(most[i].second), most[i].first);
    std::printf("\n");
    std::fflush(stdout);
}

void IdleShell(benchmark::State& state) {
    idleAt(state, {});
}
void IdleTaskList(benchmark::State& state) {
    idleAt(state, QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list"));
}
BENCHMARK(IdleShell)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleTaskList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        standin = new render::OwnStandin;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete standin;
    return tallowen::test::checkLeaksAndFinish(0);
}
