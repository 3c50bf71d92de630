#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {

namespace {

std::string& currentInput() {
    static std::string name;
    return name;
}

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "qFatal: %s\n", qPrintable(message));
    std::abort();
}

}  // namespace

void broken(const char* target, const char* what, const char* detail) {
    std::fprintf(stderr, "\nfuzz target %s: broken promise: %s\n", target, what);
    if (detail) std::fprintf(stderr, "  %s\n", detail);
    if (!currentInput().empty()) std::fprintf(stderr, "  input: %s\n", currentInput().c_str());
    std::fflush(stderr);
    std::abort();
}

void prepare() {
    qputenv("TZ", QByteArrayLiteral("Europe/Berlin"));
    tzset();
    qInstallMessageHandler(quietMessages);
}

void setCurrentInput(const char* name) {
    currentInput() = name ? name : "";
}

}  // namespace tallowen::fuzz
