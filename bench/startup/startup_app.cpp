// The child of the start-up benchmark (bench_startup): the application's start-up over a data folder, as the
// program makes it, in a program that links the application's libraries and Qt only (no benchmark library),
// so that what the loader maps and relocates before the first frame is the application's.
//
//   bench_startup_app app|prime --data <folder> --standin <address> [--prime]
//
// "prime" signs in and shows the first area until its replies came (they fill the folder's cookie jar, stored
// session and response cache), then ends. "app" reports, one line each on stdout ("<what> <steady clock in ns>
// [<number>]"): "frame" (the first painted frame of the window, with the shared objects loaded then), "intro"
// (the splash intro ended) and "shell" (the shell's first frame), and ends the process there.
#include <link.h>

#include <QApplication>
#include <QCoroTimer>
#include <QDir>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "core/network/network_providers.h"
#include "core/state/state.h"
#include "core/storage/preferences.h"
#include "core/storage/secret_store.h"
#include "core/utils/async.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/feature_links.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/shell/desk_shell.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/counting_transport.h"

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
    // The prime waits for the first area's replies, which it counts; a measured run keeps the application's own
    // transport.
    const bool priming = QCoreApplication::arguments().contains(QStringLiteral("--prime"));
    auto transport = std::make_shared<test::CountingTransport>();
    if (priming) options.overrides.push_back(httpAdapterProvider.overrideWithValue(std::shared_ptr<HttpTransport>(transport)));
    QWidget window;
    window.resize(1280, 800);
    Frames frames(&window);
    if (mode == u"app") app.installEventFilter(&frames);
    Subscription intro;  // measured runs only: they end the process before anything is torn down
    const bool measured = mode == u"app";
    options.startInterface = [&window, &intro, measured, priming, transport](Container& root) {
        if (measured) {
            intro = root.listen(splashIntroDoneProvider, [](const bool*, const bool& done) {
                if (done) report("intro");
            });
        }
        auto* view = new TallowenDesktopApp(root, &window);
        view->resize(window.size());
        window.show();
        if (priming) {
            // Sign in, show the first area until its replies came (they fill the cache), then end.
            auto signIn = [](Container& c, QWidget* window,
                             std::shared_ptr<test::CountingTransport> transport) -> QCoro::Task<> {
                const auto until = [](std::function<bool()> done) -> QCoro::Task<> {
                    while (!done()) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                };
                co_await until([&c] { return !c.read(authControllerProvider).isLoading(); });
                co_await c.notifier(authControllerProvider)
                    .login(QStringLiteral("dritan@demo.tallowen.test"), QStringLiteral("tallowen-demo"));
                // The shell is up and the requests sent since the sign-in (the first area's) have their replies.
                const int signedIn = transport->sent();
                co_await until([&] {
                    auto* shell = window->findChild<DeskShell*>();
                    return shell && shell->isVisible() && transport->sent() > signedIn && transport->pending() == 0;
                });
                QCoreApplication::exit(0);
            };
            launch("bench", signIn(root, &window, transport));
        }
    };
    runBootstrap(std::move(options));
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QString data, standin;
    for (int j = 1; j + 1 < argc; ++j) {
        if (std::strcmp(argv[j], "--data") == 0) data = QString::fromLocal8Bit(argv[j + 1]);
        if (std::strcmp(argv[j], "--standin") == 0) standin = QString::fromLocal8Bit(argv[j + 1]);
    }
    if (argc < 2 || data.isEmpty() || standin.isEmpty()) {
        std::fputs("usage: bench_startup_app app|prime --data <folder> --standin <address> [--prime]\n", stderr);
        return 2;
    }
    return runChild(argc, argv, QString::fromLocal8Bit(argv[1]), data, standin);
}
