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
// The stand-in is started by the benchmark (node standin/server.js) and primed once: a child signs in as
// the demo team's member and shows the first area, which fills the cookie jar, the stored session and the
// response cache of a data folder that every measured child then starts from. Ten starts of each; CI's run is
// a check of one.
#include <benchmark/benchmark.h>
#include <link.h>

#include <QApplication>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/once_size.h"
#include "bench/support/standin_process.h"
#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/secret_store.h"
#include "core/utils/async.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/feature_links.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/shell/desk_shell.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/leak_check.h"

namespace {

using namespace tallowen;

// The stored session in a file of the data folder, so that it outlives the child (the keychain stand-in).
class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(const QString& path) : settings_(path, QSettings::IniFormat) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        const QVariant v = settings_.value(key);
        co_return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        settings_.setValue(key, value);
        settings_.sync();
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        settings_.remove(key);
        settings_.sync();
        co_return;
    }

private:
    QSettings settings_;
};

int loadedLibraries() {
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name && info->dlpi_name[0]) ++*static_cast<int*>(data);
        return 0;
    }, &count);
    return count;
}

// One line "<what> <steady clock in ns> [<number>]" to the parent.
void report(const char* what, long long extra = -1) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (extra >= 0) std::printf("%s %lld %lld\n", what, static_cast<long long>(std::chrono::nanoseconds(now).count()), extra);
    else std::printf("%s %lld\n", what, static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
}

bool insideShell(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<DeskShell*>(o)) return true;
    }
    return false;
}

// Reports the first painted frame of the window, then the shell's first frame, and ends the process there.
class Frames final : public QObject {
public:
    explicit Frames(QWidget* window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!first_ && (widget == window_ || window_->isAncestorOf(widget))) {
            first_ = true;
            report("frame", loadedLibraries());
        }
        if (insideShell(watched)) {
            report("shell");
            std::_Exit(0);
        }
        return false;
    }

private:
    QWidget* window_;
    bool first_ = false;
};

// The child: "app" and "prime" run the whole start-up over the data folder.
int runChild(int argc, char** argv, const QString& mode, const QString& data, const QString& standin) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto preferences = Preferences::openFile(QDir(data).filePath(QStringLiteral("preferences.ini")));
    BootstrapOptions options;
    options.environment.appDataDirectory = data;
    options.environment.secrets = std::make_shared<FileSecretStore>(QDir(data).filePath(QStringLiteral("keychain.ini")));
    options.environment.openPreferences = [preferences]() -> QCoro::Task<std::shared_ptr<Preferences>> {
        co_return preferences;
    };
    options.environment.installCrashReporting = false;
    HttpClientConfig config;
    config.baseUrl = QUrl(standin);
    options.overrides.push_back(httpConfigProvider.overrideWithValue(config));
    addFeatureLinks(options.overrides);
    QWidget window;
    window.resize(1280, 800);
    Frames frames(&window);
    if (mode == u"app") app.installEventFilter(&frames);
    Subscription intro;  // measured runs only: they end the process before anything is torn down
    const bool measured = mode == u"app";
    options.startInterface = [&window, &intro, measured](Container& root) {
        if (measured) {
            intro = root.listen(splashIntroDoneProvider, [](const bool*, const bool& done) {
                if (done) report("intro");
            });
        }
        auto* view = new TallowenDesktopApp(root, &window);
        view->resize(window.size());
        window.show();
        if (QCoreApplication::arguments().contains(QStringLiteral("--prime"))) {
            // Sign in, show the first area for a moment (its replies fill the cache), then end.
            auto signIn = [](Container& c) -> QCoro::Task<> {
                while (c.read(authControllerProvider).isLoading()) co_await QCoro::sleepFor(std::chrono::milliseconds(20));
                co_await c.notifier(authControllerProvider)
                    .login(QStringLiteral("dritan@demo.tallowen.test"), QStringLiteral("tallowen-demo"));
                co_await QCoro::sleepFor(std::chrono::milliseconds(1500));
                QCoreApplication::exit(0);
            };
            launch("bench", signIn(root));
        }
    };
    runBootstrap(std::move(options));
    return app.exec();
}

QString minimalWindow() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_minimal_window"));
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
    prime.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("prime"), QStringLiteral("--data"), shared->data.path(),
                 QStringLiteral("--standin"), shared->url, QStringLiteral("--prime")});
    return prime.waitForFinished(60000) && prime.exitCode() == 0;
}

void StartupFirstFrameAndShell(benchmark::State& state) {
    double minimal = 0, frame = 0, shell = 0, afterIntro = 0;
    int libraries = 0, minimalLibraries = 0;
    for (auto _ : state) {
        const Reports empty = timeChild(minimalWindow(), {}, "frame");
        const Reports app = timeChild(QCoreApplication::applicationFilePath(),
                                      {QStringLiteral("--child"), QStringLiteral("app"), QStringLiteral("--data"),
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
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0) {
            QString data, standin;
            for (int j = 1; j + 1 < argc; ++j) {
                if (std::strcmp(argv[j], "--data") == 0) data = QString::fromLocal8Bit(argv[j + 1]);
                if (std::strcmp(argv[j], "--standin") == 0) standin = QString::fromLocal8Bit(argv[j + 1]);
            }
            return runChild(argc, argv, QString::fromLocal8Bit(argv[i + 1]), data, standin);
        }
    }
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
