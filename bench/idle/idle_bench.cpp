// An idle window does no work. The application, against its own stand-in and shown as on a screen, is
// signed in and left alone for 5 s at a location; meanwhile every paint event of the process and its
// processor time are counted. Figures only, no assertions (CI prints them):
//   paints_per_s        paint events per second (aim: none without a running timer)
//   cpu_pct             processor time of the whole process over the 5 s (aim: under 0.5 % of a core)
//   pill_paints_per_s   paints of the toolbar's timer pill (aim: one a second while a timer runs)
//   dot_paints_per_s    paints of a live dot and its glow (aim: the animation's rate, only its own pixels;
//                       none with reduced motion)
//   clock_paints_per_s  paints of the timer clocks of a page (aim: one a second each)
//   other_paints_per_s  every other paint (aim: none)
//   frames_per_s        updates of a window's backing store, each painting what changed since the last (aim:
//                       one a step of the dots' beat, with the clocks' second in one of them)
// Ada (the owner) has a timer running, Ben (an administrator) none. The widgets painted most are listed
// after each line, to show where paints come from. CI's run is a check that counts 1 s at each location.
//
//   build-release/bin/bench_idle                       offscreen
//   QT_QPA_PLATFORM=xcb xvfb-run -a build-release/bin/bench_idle      on an X display
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "core/theme/tl_theme.h"
#include "tests/render/screen_session.h"
#include "bench/support/idle_time.h"
#include "bench/support/once_size.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;
using render::ScreenSession;

const int kIdleMs = bench::sized(5000, 1000);
const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
// The demo project's second task, whose timer Ada left running.
const QString kTimedTask = QStringLiteral("97e78f9b-0006-44d1-a132-2c128d1dc610");

using bench::processCpuSeconds;
using bench::runEventLoopFor;

// The class of an object as the program names it (also classes without a meta-object of their own), worked
// out once per class so that counting costs the idle process next to nothing.
QString classOf(const QObject* object) {
    static QHash<const std::type_info*, QString> known;
    const std::type_info* type = &typeid(*object);
    const auto found = known.constFind(type);
    if (found != known.constEnd()) return *found;
    const char* mangled = type->name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    std::free(readable);
    name.remove(QStringLiteral("tallowen::"));
    name.remove(QStringLiteral("(anonymous namespace)::"));
    known.insert(type, name);
    return name;
}

// Counts paint events by the class of the widget painted.
class PaintTally final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++total;
            ++byClass[classOf(watched)];
        } else if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow()) {
            ++frames;
        }
        return false;
    }
    int of(std::initializer_list<const char*> names) const {
        int n = 0;
        for (auto it = byClass.cbegin(); it != byClass.cend(); ++it)
            for (const char* name : names)
                if (it.key() == QLatin1String(name)) n += it.value();
        return n;
    }
    int total = 0;
    int frames = 0;
    QHash<QString, int> byClass;
};

render::OwnStandin* standin = nullptr;

void idleAt(benchmark::State& state, const QString& user, const QString& location, bool reducedMotion = false) {
    render::SessionOptions options;
    options.standin = standin->url();
    options.user = ScreenSession::emailOf(user);
    options.shownOnScreen = true;
    options.clockRuns = true;
    options.size = QSize(1400, 860);
    std::unique_ptr<ScreenSession> session;
    try {
        session = ScreenSession::start(options);
        // As the desktop's setting would.
        if (reducedMotion)
            for (TlTheme* theme : session->window()->findChildren<TlTheme*>()) theme->setReduceMotion(true);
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
    const int pill = tally.of({"TimerPill", "TimerPill::Face"});
    const int dot = tally.of({"TlLiveDot", "TlLiveDot::Glow", "TlShadowUnderlay", "PulseDot"});
    const int clocks = tally.of({"TimerClock"});
    state.counters["paints_per_s"] = double(tally.total) / wall;
    state.counters["cpu_pct"] = 100.0 * cpu / wall;
    state.counters["pill_paints_per_s"] = pill / wall;
    state.counters["dot_paints_per_s"] = dot / wall;
    state.counters["clock_paints_per_s"] = clocks / wall;
    state.counters["other_paints_per_s"] = (tally.total - pill - dot - clocks) / wall;
    state.counters["frames_per_s"] = tally.frames / wall;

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

const QString& taskList() {
    static const QString location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list");
    return location;
}

// Nothing changes: no paint at all.
void IdleShell(benchmark::State& state) {
    idleAt(state, QStringLiteral("admin"), {});
}
void IdleTaskList(benchmark::State& state) {
    idleAt(state, QStringLiteral("admin"), taskList());
}
// A timer runs: the pill's clock and the live dot.
void IdleShellTimerRunning(benchmark::State& state) {
    idleAt(state, QStringLiteral("owner"), {});
}
void IdleTaskListTimerRunning(benchmark::State& state) {
    idleAt(state, QStringLiteral("owner"), taskList());
}
void IdleShellTimerRunningReducedMotion(benchmark::State& state) {
    idleAt(state, QStringLiteral("owner"), {}, true);
}
// The three ticking clocks: the pill, the task's timer and the page of running timers, one paint a second each.
void ClocksTaskTimer(benchmark::State& state) {
    idleAt(state, QStringLiteral("owner"),
           QStringLiteral("/projects/") + kDemoProject + QStringLiteral("/tasks/") + kTimedTask + QStringLiteral("/time"));
}
void ClocksTimersPage(benchmark::State& state) {
    idleAt(state, QStringLiteral("owner"), QStringLiteral("/timers"));
}
BENCHMARK(IdleShell)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleTaskList)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleShellTimerRunning)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleTaskListTimerRunning)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleShellTimerRunningReducedMotion)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ClocksTaskTimer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ClocksTimersPage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
