#pragma once
// Private to core/json: the parsed document behind JsonValue. Nothing outside core/json includes this.
#include <simdjson.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/json_reader.h"

namespace tallowen::json_detail {

enum Segment : std::uint8_t { kRoot = 0, kKey = 1, kIndex = 2 };

// What a value knows of its object's keys: nothing yet, each written once, or one written twice.
enum KeysSeen : std::uint8_t { kKeysUnknown = 0, kKeysOnce = 1, kKeysRepeated = 2 };

// One step of a path, made only for values that have children looked up (objects and arrays), so that
// each child can name its place without building text.
struct PathNode {
    const PathNode* parent;
    const char* key;
    std::uint32_t keyLengthOrIndex;
    std::uint8_t segment;
};

struct DocState {
    DocState();
    ~DocState();  // hands the document's storage back for the next parse on this thread
    DocState(const DocState&) = delete;
    DocState& operator=(const DocState&) = delete;

    simdjson::dom::document document;
    simdjson::dom::element root;

    const PathNode* node(const PathNode* parent, const char* key, std::uint32_t lengthOrIndex,
                         std::uint8_t segment);
    // A stable copy of a key the document does not hold (a key that was looked up and found missing).
    const char* copyKey(std::string_view key);
    // Room for `count` flags, all false, as long as the document lives.
    bool* flags(std::size_t count);

private:
    void* allocate(std::size_t size);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

static_assert(sizeof(simdjson::dom::element) <= 16 && std::is_trivially_copyable_v<simdjson::dom::element>);
static_assert(sizeof(simdjson::dom::array::iterator) <= 16 &&
              std::is_trivially_copyable_v<simdjson::dom::array::iterator>);
static_assert(sizeof(simdjson::dom::object::iterator) <= 16 &&
              std::is_trivially_copyable_v<simdjson::dom::object::iterator>);

// Puts simdjson values into, and takes them out of, the opaque storage of the public types.
template <class T>
T load(const unsigned char (&bytes)[16]) {
    T value;
    std::memcpy(static_cast<void*>(&value), bytes, sizeof(T));
    return value;
}
template <class T>
void store(unsigned char (&bytes)[16], const T& value) {
    std::memcpy(bytes, static_cast<const void*>(&value), sizeof(T));
}

struct Access {
    static JsonValue make(DocState* doc, simdjson::dom::element element, const PathNode* parent,
                          const char* key, std::uint32_t lengthOrIndex, std::uint8_t segment);
    static JsonValue absent(DocState* doc, const PathNode* parent, std::string_view key);
    static simdjson::dom::element element(const JsonValue& value) {
        return load<simdjson::dom::element>(value.element_);
    }
    static DocState* doc(const JsonValue& value) { return value.doc_; }
    static const PathNode* selfNode(const JsonValue& value) { return value.selfNode(); }
    // The range over a parsed array or object (Container: simdjson::dom::array or dom::object).
    template <class Item, class Container>
    static JsonRange<Item> range(const JsonValue& value, const Container& container);
    // Moves a range's iterator to the next item (Position: the container's simdjson iterator).
    template <class Position, class Item>
    static void advance(typename JsonRange<Item>::iterator& it);
};

// The text with what keeps simdjson from reading valid JSON replaced, or none when nothing needed it:
// an integer beyond 64 bits gets ".0" so it reads as a real number; an unpaired UTF-16 surrogate escape
// becomes "\uFFFD".
std::optional<std::string> repairedText(std::string_view text);

std::string formatPath(const PathNode* parent, const char* key, std::uint32_t lengthOrIndex,
                       std::uint8_t segment);

}  // namespace tallowen::json_detail
