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
// The cursor meets a key written twice twice, in document order: a reader keeps the last value it met, as
// JsonValue's lookups and fields() read such an object.
//
// The cursor is a view into the document of the object it walks: keep it no longer than that document.
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/json/json_bytes.h"
#include "core/json/json_reader.h"

namespace tallowen {

class JsonFieldCursor {
public:
    explicit JsonFieldCursor(const JsonValue& object);

    // Moves to the first field, then to each next one; false after the last (and on every call after).
    bool next() noexcept {
        if (started_) {
            if (kindAt(at_) == '}') return false;
            at_ = after(at_ + 1);
        }
        started_ = true;
        if (kindAt(at_) == '}') {
            key_ = {};
            type_ = JsonValue::Type::Absent;
            return false;
        }
        key_ = textOf(tape_[at_]);
        type_ = typeOf(kindAt(at_ + 1));
        return true;
    }

    std::string_view key() const noexcept { return key_; }
    JsonValue::Type type() const noexcept { return type_; }
    // The scalar of the current field; each only for its own type.
    std::string_view string() const noexcept { return textOf(tape_[at_ + 1]); }
    bool boolean() const noexcept { return kindAt(at_ + 1) == 't'; }
    qint64 int64() const noexcept {  // Type::Int64
        qint64 value;
        std::memcpy(&value, &tape_[at_ + 2], sizeof value);
        return value;
    }
    double number() const noexcept {  // any number
        const std::uint64_t bits = tape_[at_ + 2];
        switch (type_) {
            case JsonValue::Type::Int64: return double(qint64(bits));
            case JsonValue::Type::UInt64: return double(bits);
            default: {
                double value;
                std::memcpy(&value, &bits, sizeof value);
                return value;
            }
        }
    }
    // The current field as a full value that knows its path ("groups[0].tasks[3].dueDate").
    JsonValue value() const;

    // For readers that meet the same lists and maps over and over: the current field's value compared by
    // its content (the kinds of its parts, texts byte for byte, numbers bit for bit; keys in their order)
    // with a value of the same document read before. Both cost time linear in the value's size.
    std::size_t valuePlace() const noexcept { return at_ + 1; }  // names the value for sameValueAs
    std::uint64_t valueHash() const noexcept;                    // equal for values of equal content
    bool sameValueAs(std::size_t place) const noexcept;

private:
    // The parsed document is a tape of 64-bit words, one or two a value: a kind letter in the top byte and
    // a payload below it. A text's payload is its place among the document's texts, each stored as a 32-bit
    // length and its bytes; a number's bits are the next word; an object's or an array's payload is the
    // place after its end. The walk reads the words in line, since a call for each of a long list's fields
    // would cost more than the reading itself; core/json checks that the layout is the one it was built for.
    char kindAt(std::size_t at) const noexcept { return char(tape_[at] >> 56); }
    std::string_view textOf(std::uint64_t word) const noexcept {
        const unsigned char* text = strings_ + (word & kPayload);
        std::uint32_t length;
        std::memcpy(&length, text, sizeof length);
        return {reinterpret_cast<const char*>(text + sizeof length), length};
    }
    // The place of the word after the value at `at`.
    std::size_t after(std::size_t at) const noexcept {
        const std::uint64_t word = tape_[at];
        switch (char(word >> 56)) {
            case '{':
            case '[': return std::size_t(word & 0xFFFFFFFFu);
            case 'l':
            case 'u':
            case 'd': return at + 2;
            default: return at + 1;
        }
    }
    static JsonValue::Type typeOf(char kind) noexcept {
        switch (kind) {
            case '"': return JsonValue::Type::String;
            case 'l': return JsonValue::Type::Int64;
            case 'u': return JsonValue::Type::UInt64;
            case 'd': return JsonValue::Type::Double;
            case 't':
            case 'f': return JsonValue::Type::Bool;
            case '{': return JsonValue::Type::Object;
            case '[': return JsonValue::Type::Array;
            default: return JsonValue::Type::Null;
        }
    }
    static constexpr std::uint64_t kPayload = (std::uint64_t(1) << 56) - 1;

    JsonValue object_;
    const std::uint64_t* tape_ = nullptr;
    const unsigned char* strings_ = nullptr;
    std::size_t at_ = 0;  // the current field's key; the object's end after the last field
    std::string_view key_;
    JsonValue::Type type_ = JsonValue::Type::Absent;
    bool started_ = false;
};

}  // namespace tallowen
