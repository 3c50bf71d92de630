#pragma once
// The application library's entry, the one symbol the host program resolves.
#define TALLOWEN_APP_EXPORT __attribute__((visibility("default")))

extern "C" {
// Starts the application inside the host's running QApplication and returns at once;
// the host's event loop runs the interface.
TALLOWEN_APP_EXPORT int tallowen_app_start(int argc, char** argv);
}
