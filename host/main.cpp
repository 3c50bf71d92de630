// The host program: owns the application, the main window and the native services, loads the application
// library and talks to it only over the window channel.
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>
#include <QLibrary>
#include <QScopeGuard>
#include <QSettings>
#include <cstdio>

#include "host/activation.h"
#include "host/app_delegate.h"
#include "host/launcher_badge.h"
#include "host/main_window.h"
#include "host/single_instance.h"
#include "host/window_channel.h"

int main(int argc, char** argv) {
    using namespace tallowen;

    // The desktop opens "tallowen" links by starting the program with the link as its argument. A later
    // launch hands them to the running instance before it brings up the toolkit, and ends.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    SingleInstance instance(SingleInstance::defaultDirectory());
    switch (instance.start(arguments)) {
        case SingleInstance::Role::HandedOff:
            return 0;
        case SingleInstance::Role::Failed:
            std::fprintf(stderr, "[host] Tallowen is running but did not answer\n");
            return 1;
        case SingleInstance::Role::Primary:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowen"));
    QApplication::setOrganizationName(QStringLiteral("Tallowen"));
    QApplication::setDesktopFileName(QStringLiteral("tallowen"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tallowen/icons/tallowen.svg")));
    QApplication::setQuitOnLastWindowClosed(true);
    instance.listen();
    const auto stopListening =
        qScopeGuard([&instance] { instance.close(); });  // while the application exists

    const QStringList links = QApplication::arguments().mid(1);  // without the toolkit's own options
    AppDelegate delegate;
    delegate.openUrls(links);  // no forwarder yet: the launch link waits for "takePendingLink"

    LauncherBadge badge(QDBusConnection::sessionBus(), QStringLiteral("tallowen.desktop"));
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tallowen"),
                       QStringLiteral("window"));
    MainWindow window(&delegate, &badge, &settings, QDBusConnection::sessionBus());
    QObject::connect(&instance, &SingleInstance::linksReceived, &window,
                     [&delegate](const QStringList& received) { delegate.openUrls(received); });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     [&window] { bringToFront(&window); });

    // The library stays loaded until the process ends: its widgets live in the window.
    QLibrary library(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TALLOWEN_APP_LIBRARY)));
    auto start = reinterpret_cast<TallowenAppStart>(library.resolve(kTallowenAppStartSymbol));
    if (!start) {
        std::fprintf(stderr, "[host] cannot load the application library: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    if (const int rc = start(argc, argv, window.libraryChannel(), &window); rc != 0) return rc;
    window.show();
    return QApplication::exec();
}
