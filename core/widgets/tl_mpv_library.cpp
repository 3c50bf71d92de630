/*
 * Resolves the entry points of libmpv at run time into a table of function pointers. The public
 * calls all go to one shared DeferredLibrary, which is given fill() as the step that completes the
 * table. That step succeeds only when every symbol was found and the major interface version
 * matches.
 */
#include "core/widgets/tl_mpv_library.h"

#include "core/utils/deferred_library.h"

namespace tallowen {

namespace {

// Each lookup after the first stands left of "&& ok", so it runs even when an earlier one failed,
// and the failure still sticks. The version test comes last and checks ok first, because it calls
// through a pointer that must have been found. Version 2.3, for example, is 0x20003, and shifted
// right by 16 bits it gives 2.
bool fill(void* handle, TlMpvLibrary& t, QString& error) {
    bool ok = deferredSymbol(handle, "mpv_client_api_version", t.client_api_version, error);
    ok = deferredSymbol(handle, "mpv_create", t.create, error) && ok;
    ok = deferredSymbol(handle, "mpv_initialize", t.initialize, error) && ok;
    ok = deferredSymbol(handle, "mpv_terminate_destroy", t.terminate_destroy, error) && ok;
    ok = deferredSymbol(handle, "mpv_set_option_string", t.set_option_string, error) && ok;
    ok = deferredSymbol(handle, "mpv_command_async", t.command_async, error) && ok;
    ok = deferredSymbol(handle, "mpv_set_property_async", t.set_property_async, error) && ok;
    ok = deferredSymbol(handle, "mpv_observe_property", t.observe_property, error) && ok;
    ok = deferredSymbol(handle, "mpv_wait_event", t.wait_event, error) && ok;
    ok = deferredSymbol(handle, "mpv_set_wakeup_callback", t.set_wakeup_callback, error) && ok;
    ok = deferredSymbol(handle, "mpv_render_context_create", t.render_context_create, error) && ok;
    ok = deferredSymbol(handle, "mpv_render_context_set_update_callback", t.render_context_set_update_callback,
                        error) &&
         ok;
    ok = deferredSymbol(handle, "mpv_render_context_update", t.render_context_update, error) && ok;
    ok = deferredSymbol(handle, "mpv_render_context_render", t.render_context_render, error) && ok;
    ok = deferredSymbol(handle, "mpv_render_context_free", t.render_context_free, error) && ok;
    // The same major version of the client interface: its calls and structures are the ones built against.
    if (ok && (t.client_api_version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        error = QStringLiteral("%1 has client interface %2, expected %3")
                    .arg(QStringLiteral("libmpv"))
                    .arg(t.client_api_version() >> 16)
                    .arg(MPV_CLIENT_API_VERSION >> 16);
        ok = false;
    }
    return ok;
}

DeferredLibrary<TlMpvLibrary>& library() {
    // Made on first use and never deleted, so no destructor runs for it at program exit.
    static auto* state = new DeferredLibrary<TlMpvLibrary>(
        QStringLiteral("libmpv.so.%1").arg(MPV_CLIENT_API_VERSION >> 16), "media playback", &fill);
    return *state;
}

}  // namespace

const TlMpvLibrary* TlMpvLibrary::get() { return library().get(); }

QString TlMpvLibrary::loadError() { return library().error(); }

void TlMpvLibrary::setFileName(const QString& fileName) { library().setFileName(fileName); }

}  // namespace tallowen
