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

}  // namespace tallowen
