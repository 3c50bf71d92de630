// The host program: owns the application object and loads the application library.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

namespace {
using AppStart = int (*)(int, char**);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowen"));
    QApplication::setOrganizationName(QStringLiteral("Tallowen"));
    QApplication::setQuitOnLastWindowClosed(true);

    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TALLOWEN_APP_LIBRARY)));
    auto start = reinterpret_cast<AppStart>(library.resolve("tallowen_app_start"));
    if (!start) {
        std::fprintf(stderr, "[host] cannot load the application library: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    if (int rc = start(argc, argv); rc != 0) return rc;
    return app.exec();
}
