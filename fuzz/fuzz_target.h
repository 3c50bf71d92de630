#pragma once
// The fuzz targets: one entry point per parser that reads outside input. Each takes any bytes, must not
// crash, leak or hang, and checks what the parser promises (a value it reads is written back readably, a
// refusal is the documented error). The libFuzzer programs (TALLOWEN_FUZZ=ON) call one entry each; the
// replay test of the ordinary build calls every entry with the saved corpus and crash inputs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/json/json_error.h"

namespace tallowen {
class JsonValue;
}

namespace tallowen::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// X(name): the targets, each defined in fuzz/targets/<name>.cpp. A new target is added here and there.
#define TALLOWEN_FUZZ_TARGETS(X) \
    X(json_document)             \
    X(records)                   \
    X(envelope)                  \
    X(iso_date)                  \
    X(description)               \
    X(csv)                       \
    X(deep_link)                 \
    X(socket_frames)             \
    X(messages)                  \
    X(description_html)          \
    X(doc_content)               \
    X(planning_records)          \
    X(home_records)              \
    X(home_preferences)          \
    X(github_activity)           \
    X(client_chats)              \
    X(portal_records)            \
    X(portal_clients)

#define TALLOWEN_FUZZ_DECLARE(name) int name(const std::uint8_t* data, std::size_t size);
TALLOWEN_FUZZ_TARGETS(TALLOWEN_FUZZ_DECLARE)
#undef TALLOWEN_FUZZ_DECLARE

// Ends the process with a message when a promise of the parser is broken: libFuzzer saves the input as a
// crash, and the replay test fails on it.
[[noreturn]] void broken(const char* target, const char* what, const char* detail = nullptr);

// Sets up what every run shares: a time zone with daylight saving (so local times meet their gaps) and no
// Qt messages on the console (a fatal one still ends the process).
void prepare();
// The name of the input being replayed, which broken() reports; none in a libFuzzer run.
void setCurrentInput(const char* name);

// Reads `text` as JSON and calls `read` for each place where replies carry records: the root, the first four
// items of a list, and the objects under "body" and "data". Each comes with its twin from a second reading
// of the same text, so that a reader can be checked against itself. Nothing for text that is not JSON.
void forEachRecordPlace(std::string_view text, const std::function<void(const JsonValue&, const JsonValue&)>& read);

// What `read` gives, or none when it refuses with JsonError (the one refusal the record readers may make).
template <class Read>
auto readOrRefuse(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

}  // namespace tallowen::fuzz

// FUZZ_CHECK(condition) or FUZZ_CHECK(condition, detail); each target file defines kTarget, its name.
#define FUZZ_CHECK(condition, ...)                                                            \
    do {                                                                                      \
        if (!(condition)) ::tallowen::fuzz::broken(kTarget, #condition __VA_OPT__(, ) __VA_ARGS__); \
    } while (false)
