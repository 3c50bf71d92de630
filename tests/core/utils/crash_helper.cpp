// Crashes on purpose, in the way its first argument names, after installing the crash reporter
// with the folder given as second argument. Run by the crash reporter tests in a child process.
#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <stdexcept>

#include "core/utils/crash_reporter.h"

namespace {

// Kept out of line so that each shows up as a frame of its own in the reports.
[[gnu::noinline]] void helperThrowsUncaught() {
    throw std::runtime_error("helper exploded");
}

[[gnu::noinline]] void helperRaisesSignal(int signal) {
    ::raise(signal);
    std::puts("still alive");  // not reached
}

[[gnu::noinline]] void helperCallsQFatal() {
    qFatal("helper fatal %d", 42);
}

[[gnu::noinline]] QString helperReportsEscapedError() {
    try {
        throw std::logic_error("escaped the zone");
    } catch (...) {
        return tallowen::CrashReporter::reportError(std::current_exception(), {}, false);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A crash on purpose leaves no core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (argc != 3) return 2;
    QCoreApplication app(argc, argv);
    const QByteArray mode = argv[1];
    tallowen::CrashReporter::install(QString::fromLocal8Bit(argv[2]));

    if (mode == "exception") helperThrowsUncaught();
    if (mode == "segv") helperRaisesSignal(SIGSEGV);
    if (mode == "fpe") helperRaisesSignal(SIGFPE);
    if (mode == "abort") std::abort();
    if (mode == "qfatal") helperCallsQFatal();
    if (mode == "report") {
        std::printf("%s\n", qPrintable(helperReportsEscapedError()));
        return 0;
    }
    return 3;
}
