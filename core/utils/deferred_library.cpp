/*
 * Thin layer over the dynamic loader: the DeferredLibrary template opens a file, resolves names
 * from its handle and closes it when its table cannot be filled, while isSharedObjectLoaded
 * searches the objects already in the process.
 */
#include "core/utils/deferred_library.h"

#include <dlfcn.h>
#include <link.h>

#include <QFileInfo>

#include "core/utils/log.h"

namespace tallowen {

namespace deferred_detail {

void* open(const QString& fileName, QString& error) {
    // RTLD_NOW resolves function references at once, so an unresolvable one fails here with a
    // reason instead of at a later call; RTLD_LOCAL keeps the symbols from later-loaded libraries.
    void* handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? QString::fromLocal8Bit(reason) : fileName + QStringLiteral(": cannot be opened");
    }
    return handle;
}

void close(void* handle) { dlclose(handle); }

void* symbol(void* handle, const char* name) { return dlsym(handle, name); }

void logUnavailable(const char* what, const QString& error) {
    logLine(log_area::ui, QStringLiteral("%1 is unavailable: %2").arg(QLatin1String(what), error));
}

}  // namespace deferred_detail

bool isSharedObjectLoaded(const QString& prefix) {
    struct Search {
        QByteArray prefix;
        bool found = false;
    } search{prefix.toLocal8Bit()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name || !info->dlpi_name[0]) return 0;
            const QByteArray name = QFileInfo(QString::fromLocal8Bit(info->dlpi_name)).fileName().toLocal8Bit();
            s->found = s->found || name.startsWith(s->prefix);
            // A non-zero result ends the walk at the first match.
            return s->found ? 1 : 0;
        },
        &search);
    return search.found;
}

}  // namespace tallowen
