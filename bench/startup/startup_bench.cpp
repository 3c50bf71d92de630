// Start-up: from process start to the first painted frame of the shell, for a signed-in user with a warm
// response cache, offscreen against the stand-in; beside it an empty Qt window started the same way, in the
// same run. Each iteration starts this program twice as a child ("--child empty" and "--child app") and
// times both until the child reports its first frame; the counter "ratio" is app over empty.
//
//   build-rel/bin/bench_startup --benchmark_repetitions=5
//
// The stand-in is started by the benchmark (node standin/server.js) and primed once: a child signs in as
// the demo team's member and shows the first area, which fills the cookie jar, the stored session and the
// response cache of a data folder that every measured child then starts from.
#include <benchmark/benchmark.h>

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

#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/secret_store.h"
#include "core/utils/async.h"
#include "desktop/app/bootstrap.h"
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

// Reports the first paint of a widget that passes `match`, then ends the process at once.
class FirstFrame final : public QObject {
public:
    explicit FirstFrame(std::function<bool(QObject*)> match) : match_(std::move(match)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && match_(watched)) {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    std::function<bool(QObject*)> match_;
};

bool insideShell(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<DeskShell*>(o)) return true;
    }
    return false;
}

// The child: "empty" shows a bare window; "app" and "prime" run the whole start-up over the data folder.
int runChild(int argc, char** argv, const QString& mode, const QString& data, const QString& standin) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (mode == u"empty") {
        QWidget window;
        window.resize(1280, 800);
        FirstFrame frame([&window](QObject* o) { return o == &window; });
        app.installEventFilter(&frame);
        window.show();
        return app.exec();
    }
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
    QWidget window;
    window.resize(1280, 800);
    FirstFrame frame(insideShell);
    if (mode == u"app") app.installEventFilter(&frame);
    options.startInterface = [&window](Container& root) {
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

struct Shared {
    std::unique_ptr<QProcess> standin;
    QString url;
    QTemporaryDir data;
};

Shared* shared = nullptr;

// Milliseconds from starting the child to its report of the first frame; negative on failure.
double timeChild(const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const auto begin = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), args);
    QElapsedTimer limit;
    limit.start();
    while (!child.canReadLine() && limit.elapsed() < 30000 && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(5);
    }
    const auto end = std::chrono::steady_clock::now();
    const bool painted = child.canReadLine() && child.readLine().startsWith("painted");
    child.kill();
    child.waitForFinished(5000);
    if (!painted) return -1;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

bool setUp() {
    shared = new Shared;
    shared->standin = std::make_unique<QProcess>();
    shared->standin->setStandardErrorFile(QProcess::nullDevice());
    shared->standin->start(QStringLiteral("node"), {QStringLiteral(TALLOWEN_SOURCE_DIR "/standin/server.js"),
                                                    QStringLiteral("--port"), QStringLiteral("0"),
                                                    QStringLiteral("--seed"), QStringLiteral("test")});
    if (!shared->standin->waitForStarted(10000)) return false;
    QElapsedTimer waited;
    waited.start();
    while (!shared->standin->canReadLine() && waited.elapsed() < 15000) shared->standin->waitForReadyRead(100);
    bool ok = false;
    const int port = shared->standin->readLine().trimmed().toInt(&ok);
    if (!ok) return false;
    shared->url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QProcess prime;
    prime.setStandardErrorFile(QProcess::nullDevice());
    prime.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("prime"), QStringLiteral("--data"), shared->data.path(),
                 QStringLiteral("--standin"), shared->url, QStringLiteral("--prime")});
    return prime.waitForFinished(60000) && prime.exitCode() == 0;
}

void StartupToFirstShellFrame(benchmark::State& state) {
    double emptyTotal = 0, appTotal = 0;
    for (auto _ : state) {
        const double empty = timeChild({QStringLiteral("--child"), QStringLiteral("empty")});
        const double app = timeChild({QStringLiteral("--child"), QStringLiteral("app"), QStringLiteral("--data"),
                                      shared->data.path(), QStringLiteral("--standin"), shared->url});
        if (empty < 0 || app < 0) {
            state.SkipWithError("a child reported no frame");
            return;
        }
        emptyTotal += empty;
        appTotal += app;
        state.SetIterationTime(app / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["empty_ms"] = emptyTotal / n;
    state.counters["app_ms"] = appTotal / n;
    state.counters["ratio"] = appTotal / emptyTotal;
}
BENCHMARK(StartupToFirstShellFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
