// Start-up, offscreen against the stand-in, for a signed-in user with a warm response cache, next to a
// minimal Qt Widgets window (bench_minimal_window, a program that links Qt Widgets only) started the same
// way in the same run. Each iteration starts both; the application child reports, on its steady clock:
//   first_frame_ms        the first painted frame (the splash screen), from the start of the process;
//   first_frame_ratio     that over the minimal window's first frame (aim: at most 2);
//   shell_ms              the first frame of the shell;
//   shell_after_intro_ms  the shell's first frame after the splash intro ended (aim: within one 16 ms frame);
//   libraries             the shared objects loaded at the first frame (the minimal window's: minimal_libraries).
//
//   build-rel/bin/bench_startup --benchmark_repetitions=5
//
// The application child is bench_startup_app (startup_app.cpp), a program of the application's libraries and
// Qt only, as the application links them: this program's own benchmark library is not among what it loads.
// The stand-in is started by the benchmark (node standin/server.js) and primed once: a child signs in as
// the demo team's member and shows the first area, which fills the cookie jar, the stored session and the
// response cache of a data folder that every measured child then starts from. Ten starts of each; CI's run is
// a check of one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/support/once_size.h"
#include "bench/support/standin_process.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;

QString minimalWindow() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_minimal_window"));
}

// The application's start-up, a program of its own (bench_startup_app) beside this one.
QString application() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startup_app"));
}

struct Shared {
    std::unique_ptr<QProcess> standin;
    QString url;
    QTemporaryDir data;
};

Shared* shared = nullptr;

// What a child reported, in milliseconds from its start (negative: not reported).
struct Reports {
    double frame = -1, intro = -1, shell = -1;
    int libraries = 0;
};

// Starts `program` and reads its reports until `last` arrives or it ends (at most 30 s).
Reports timeChild(const QString& program, const QStringList& args, const QByteArray& last) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    // Both windows are measured offscreen, whatever display the benchmark itself was started on (the minimal
    // window, started without one, reported no frame).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    const auto begin = std::chrono::steady_clock::now().time_since_epoch();
    child.start(program, args);
    Reports reports;
    QElapsedTimer limit;
    limit.start();
    bool done = false;
    while (!done && limit.elapsed() < 30000) {
        if (!child.canReadLine()) {
            if (child.state() == QProcess::NotRunning) break;
            child.waitForReadyRead(5);
            continue;
        }
        const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
        if (parts.size() < 2) continue;
        const double ms = double(parts[1].toLongLong() - std::chrono::nanoseconds(begin).count()) / 1e6;
        if (parts[0] == "frame") reports.frame = ms;
        if (parts[0] == "intro") reports.intro = ms;
        if (parts[0] == "shell") reports.shell = ms;
        if (parts[0] == "frame" && parts.size() > 2) reports.libraries = parts[2].toInt();
        done = parts[0] == last;
    }
    child.kill();
    child.waitForFinished(5000);
    return reports;
}

bool setUp() {
    shared = new Shared;
    shared->standin = std::make_unique<QProcess>();
    const std::optional<QString> url = bench::startStandin(*shared->standin);
    if (!url) return false;
    shared->url = *url;
    QProcess prime;
    prime.setStandardErrorFile(QProcess::nullDevice());
    prime.start(application(),
                {QStringLiteral("prime"), QStringLiteral("--data"), shared->data.path(),
                 QStringLiteral("--standin"), shared->url, QStringLiteral("--prime")});
    return prime.waitForFinished(60000) && prime.exitCode() == 0;
}

void StartupFirstFrameAndShell(benchmark::State& state) {
    double minimal = 0, frame = 0, shell = 0, afterIntro = 0;
    int libraries = 0, minimalLibraries = 0;
    for (auto _ : state) {
        const Reports empty = timeChild(minimalWindow(), {}, "frame");
        const Reports app = timeChild(application(),
                                      {QStringLiteral("app"), QStringLiteral("--data"),
                                       shared->data.path(), QStringLiteral("--standin"), shared->url},
                                      "shell");
        if (empty.frame < 0 || app.frame < 0 || app.shell < 0) {
            state.SkipWithError("a child reported no frame");
            return;
        }
        minimal += empty.frame;
        frame += app.frame;
        shell += app.shell;
        // Without a reported end (an intro already over), the shell counts from the first frame.
        afterIntro += app.shell - (app.intro >= 0 ? app.intro : app.frame);
        libraries = app.libraries;
        minimalLibraries = empty.libraries;
        state.SetIterationTime(app.frame / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["minimal_ms"] = minimal / n;
    state.counters["first_frame_ms"] = frame / n;
    state.counters["first_frame_ratio"] = frame / minimal;
    state.counters["shell_ms"] = shell / n;
    state.counters["shell_after_intro_ms"] = afterIntro / n;
    state.counters["libraries"] = libraries;
    state.counters["minimal_libraries"] = minimalLibraries;
}
BENCHMARK(StartupFirstFrameAndShell)->UseManualTime()->Iterations(bench::sized(10, 1))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!setUp()) {
        std::fputs("the stand-in could not be started or primed\n", stderr);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared->standin->terminate();
    shared->standin->waitForFinished(5000);
    delete shared;
    return tallowen::test::checkLeaksAndFinish(0);
}
