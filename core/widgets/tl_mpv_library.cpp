#include "core/widgets/tl_mpv_library.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <vector>

#include "core/utils/log.h"

namespace tallowen {

namespace {

struct Loaded {
    std::mutex lock;
    QString fileName = QStringLiteral("libmpv.so.%1").arg(MPV_CLIENT_API_VERSION >> 16);
    bool tried = false;
    const TlMpvLibrary* table = nullptr;
    // Every table opened, never freed: a player made from one may run as long as the program does.
    std::vector<std::unique_ptr<TlMpvLibrary>> opened;
    QString error;
};

Loaded& loaded() {
    static Loaded* state = new Loaded;
    return *state;
}

template <class F>
bool resolve(void* handle, const char* name, F& slot, QString& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && error.isEmpty()) error = QStringLiteral("%1 is missing").arg(QLatin1String(name));
    return slot != nullptr;
}

std::unique_ptr<TlMpvLibrary> open(const QString& fileName, QString& error) {
    void* handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? QString::fromLocal8Bit(reason) : fileName + QStringLiteral(": cannot be opened");
        return nullptr;
    }
    auto t = std::make_unique<TlMpvLibrary>();
    bool ok = resolve(handle, "mpv_client_api_version", t->client_api_version, error);
    ok = resolve(handle, "mpv_create", t->create, error) && ok;
    ok = resolve(handle, "mpv_initialize", t->initialize, error) && ok;
    ok = resolve(handle, "mpv_terminate_destroy", t->terminate_destroy, error) && ok;
    ok = resolve(handle, "mpv_set_option_string", t->set_option_string, error) && ok;
    ok = resolve(handle, "mpv_command_async", t->command_async, error) && ok;
    ok = resolve(handle, "mpv_set_property_async", t->set_property_async, error) && ok;
    ok = resolve(handle, "mpv_observe_property", t->observe_property, error) && ok;
    ok = resolve(handle, "mpv_wait_event", t->wait_event, error) && ok;
    ok = resolve(handle, "mpv_set_wakeup_callback", t->set_wakeup_callback, error) && ok;
    ok = resolve(handle, "mpv_render_context_create", t->render_context_create, error) && ok;
    ok = resolve(handle, "mpv_render_context_set_update_callback", t->render_context_set_update_callback, error) &&
         ok;
    ok = resolve(handle, "mpv_render_context_update", t->render_context_update, error) && ok;
    ok = resolve(handle, "mpv_render_context_render", t->render_context_render, error) && ok;
    ok = resolve(handle, "mpv_render_context_free", t->render_context_free, error) && ok;
    // The same major version of the client interface: its calls and structures are the ones built against.
    if (ok && (t->client_api_version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        error = QStringLiteral("%1 has client interface %2, expected %3")
                    .arg(fileName)
                    .arg(t->client_api_version() >> 16)
                    .arg(MPV_CLIENT_API_VERSION >> 16);
        ok = false;
    }
    if (!ok) {
        dlclose(handle);
        return nullptr;
    }
    return t;
}

}  // namespace

const TlMpvLibrary* TlMpvLibrary::get() {
    Loaded& s = loaded();
    std::lock_guard guard(s.lock);
    if (!s.tried) {
        s.tried = true;
        if (auto table = open(s.fileName, s.error)) {
            s.table = table.get();
            s.opened.push_back(std::move(table));
        } else {
            logLine(log_area::ui, QStringLiteral("media playback is unavailable: %1").arg(s.error));
        }
    }
    return s.table;
}

QString TlMpvLibrary::loadError() {
    Loaded& s = loaded();
    std::lock_guard guard(s.lock);
    return s.error;
}

void TlMpvLibrary::setFileName(const QString& fileName) {
    Loaded& s = loaded();
    std::lock_guard guard(s.lock);
    if (fileName == s.fileName) return;
    s.fileName = fileName;
    s.tried = false;
    s.table = nullptr;
    s.error.clear();
}

}  // namespace tallowen
