#pragma once
// A walk over one object's fields that makes no JsonValue for a field until asked: for readers of very
// large replies (a task list of ten thousand rows), which take most fields straight from their scalar and
// ask for the full value (with its path, for errors and lenient conversions) only when a field is not of
// the plain type they expect.
//
//   JsonFieldCursor field(row);  // throws like JsonValue::fields() unless row is an object
//   while (field.next()) {
//       if (field.key() == "name" && field.type() == JsonValue::Type::String) name = field.string();
//       else other(field.value());
//   }
//
// The cursor is a view into the document of the object it walks: keep it no longer than that document.
#include <QtGlobal>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/json/json_reader.h"

namespace tallowen {

class JsonFieldCursor {
public:
    explicit JsonFieldCursor(const JsonValue& object);

    // Moves to the first field, then to each next one; false after the last.
    bool next() noexcept;

    std::string_view key() const noexcept { return key_; }
    JsonValue::Type type() const noexcept { return type_; }
    // The scalar of the current field; each only for its own type.
    std::string_view string() const noexcept;
    bool boolean() const noexcept;
    qint64 int64() const noexcept;   // Type::Int64
    double number() const noexcept;  // any number
    // The current field as a full value that knows its path ("groups[0].tasks[3].dueDate").
    JsonValue value() const;

private:
    JsonValue object_;
    alignas(8) unsigned char position_[16] = {};
    alignas(8) unsigned char end_[16] = {};
    alignas(8) unsigned char element_[16] = {};
    std::string_view key_;
    JsonValue::Type type_ = JsonValue::Type::Absent;
    bool started_ = false;
};

// Whether two short byte strings (keys, ids, colours) are equal: compared eight bytes at a time in line,
// where a call of memcmp for each of a row's keys would cost more than the comparison itself.
inline bool sameBytes(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    std::size_t n = a.size();
    for (; n >= 8; x += 8, y += 8, n -= 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v) return false;
    }
    for (; n > 0; ++x, ++y, --n) {
        if (*x != *y) return false;
    }
    return true;
}

}  // namespace tallowen
