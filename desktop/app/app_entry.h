#pragma once
// The application library's entry, the one symbol the host program resolves (see host/window_channel.h).
#include <type_traits>

#include "host/window_channel.h"

#define TALLOWEN_APP_EXPORT __attribute__((visibility("default")))

extern "C" {
// Starts the application inside the host's running QApplication and returns at once; the host's event loop
// runs the interface. `channel` joins the library to the host over "tallowen/window"; `window` is the host's
// main window, whose contents the library provides. Without a window the library opens its own.
TALLOWEN_APP_EXPORT int tallowen_app_start(int argc, char** argv, tallowen::ChannelEndpoint* channel,
                                           QMainWindow* window);
}

// The entry must keep the signature the host calls it with.
static_assert(std::is_same_v<decltype(&tallowen_app_start), TallowenAppStart>);
