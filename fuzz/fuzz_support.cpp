/*
 * Gives fuzz targets their process setup, their failure exit and a walk over JSON records. The
 * name stored by setCurrentInput is shared state that broken prints before aborting, so it must be
 * set before the entry runs. The walk hands a callback matching values from two separately parsed
 * documents.
 */
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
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
    // Must follow the qputenv above: the C library takes its zone from TZ here.
    tzset();
    qInstallMessageHandler(quietMessages);
}

void setCurrentInput(const char* name) {
    // Null clears the name; assigning a null pointer to a std::string would be undefined.
    currentInput() = name ? name : "";
}

void forEachRecordPlace(std::string_view text, const std::function<void(const JsonValue&, const JsonValue&)>& read) {
    std::optional<JsonDocument> document;
    try {
        document.emplace(JsonDocument::parse(text));
    } catch (const JsonError&) {
        return;
    }
    // Outside the try, so a JsonError from this second parse reaches the caller instead of passing
    // as bad input.
    const JsonDocument twinDocument = JsonDocument::parse(text);
    const JsonValue root = document->root();
    const JsonValue twin = twinDocument.root();
    read(root, twin);
    if (root.isArray()) {
        auto items = root.items().begin();
        auto twins = twin.items().begin();
        // Both iterators advance together to keep pairs aligned; a list of six gives five calls,
        // root included.
        for (std::size_t i = 0; i < root.size() && i < 4; ++i, ++items, ++twins) read(*items, *twins);
    } else if (root.isObject()) {
        for (const char* key : {"body", "data"}) {
            const JsonValue inner = root.field(key);
            if (inner.isObject()) read(inner, twin.field(key));
        }
    }
}

}  // namespace tallowen::fuzz
