#pragma once
// libmpv, opened when the first media preview plays rather than linked: it brings some two hundred
// libraries of its own, which every start of the program would otherwise load for a screen few people
// open. The table holds the few entry points the media view calls.
#include <mpv/client.h>
#include <mpv/render.h>

#include <QString>

namespace tallowen {

struct TlMpvLibrary {
    decltype(&mpv_client_api_version) client_api_version;
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_command_async) command_async;
    decltype(&mpv_set_property_async) set_property_async;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_update) render_context_update;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;

    // The library, opened on the first call; null when it is not installed or not of the interface this
    // program was built for (the reason is then in loadError()).
    static const TlMpvLibrary* get();
    static QString loadError();
    // The file opened by get() ("libmpv.so.2"); another name (tests: one that does not exist) makes the
    // next get() open that one instead.
    static void setFileName(const QString& fileName);
};

}  // namespace tallowen
