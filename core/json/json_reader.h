#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/iso_date.h"
#include "core/json/json_error.h"

// Reading JSON replies and stored documents. A JsonDocument owns the parsed text; JsonValue is a small view
// into it (copy it freely, keep it no longer than its document). The document and its values belong to one
// thread at a time.
//
// Strict getters throw JsonError naming where the value sits and what was wrong:
//   "groups[0].tasks[3].dueDate: expected a string, got number".
// The path costs nothing until an error is built. Objects keep their keys in document order.

namespace tallowen {

namespace json_detail {
struct DocState;
struct PathNode;
struct Access;
}  // namespace json_detail

class JsonValue;
struct JsonField;
template <class Item>
class JsonRange;
// Iteration over an array's items and over an object's fields, in document order.
using JsonArrayRange = JsonRange<JsonValue>;
using JsonObjectRange = JsonRange<JsonField>;

class JsonValue {
public:
    // Absent: the key was not in the object (a value distinct from null).
    enum class Type : std::uint8_t { Absent, Null, Bool, Int64, UInt64, Double, String, Array, Object };

    // An absent value that belongs to no document.
    JsonValue() noexcept = default;

    Type type() const noexcept { return type_; }
    bool isAbsent() const noexcept { return type_ == Type::Absent; }
    bool isNull() const noexcept { return type_ == Type::Null; }
    bool isNullOrAbsent() const noexcept { return type_ == Type::Absent || type_ == Type::Null; }
    bool isBool() const noexcept { return type_ == Type::Bool; }
    bool isNumber() const noexcept {
        return type_ == Type::Int64 || type_ == Type::UInt64 || type_ == Type::Double;
    }
    // Written without fraction or exponent ("3", not "3.0").
    bool isInteger() const noexcept { return type_ == Type::Int64 || type_ == Type::UInt64; }
    bool isString() const noexcept { return type_ == Type::String; }
    bool isArray() const noexcept { return type_ == Type::Array; }
    bool isObject() const noexcept { return type_ == Type::Object; }
    // "null", "boolean", "number", "string", "array", "object", or "nothing" when absent.
    const char* typeName() const noexcept;

    // Objects. A missing key gives an absent value that still knows its path. These throw unless this is an
    // object. A lookup starts where the previous one on this value matched, so reading keys in the order the
    // document has them costs one comparison each. A key written twice (which the service never does) reads
    // as its last value, as the service's own JSON reader takes it, in every reader: field() finds the last,
    // fields() leaves out the earlier ones. The first lookup on a value looks once over its keys for one
    // written twice (time linear in their number).
    JsonValue field(std::string_view key) const;
    JsonValue operator[](std::string_view key) const { return field(key); }
    bool contains(std::string_view key) const;
    JsonObjectRange fields() const;
    // Absent or null gives no fields; any other non-object throws.
    JsonObjectRange fieldsOrEmpty() const;

    // Arrays. items() throws unless this is an array; itemsOrEmpty() also takes absent or null as empty.
    JsonArrayRange items() const;
    JsonArrayRange itemsOrEmpty() const;
    // Elements of an array or fields of an object; throws for anything else.
    std::size_t size() const;

    // Strict getters: the value must be of the type asked for (absent and null included in "not").
    bool toBool() const;
    // A number with an integral value in range: 3 and 3.0 are accepted, 3.5 and 1e300 are not.
    qint64 toInt64() const;
    int toInt() const;
    // A number with an integral value from 0 to 2^64 - 1.
    std::uint64_t toUInt64() const;
    // Any number.
    double toDouble() const;
    QString toString() const;
    // The UTF-8 text, valid while the document lives.
    std::string_view toStringView() const;
    // A string in one of the ISO-8601 forms the syntax allows.
    QDateTime toDateTime(IsoSyntax syntax = {}) const;
    // A string "yyyy-MM-dd".
    QDate toDate() const;

    // Absent or null give none (or the fallback); any other value must be of the type asked for.
    std::optional<bool> toOptionalBool() const;
    std::optional<qint64> toOptionalInt64() const;
    std::optional<double> toOptionalDouble() const;
    std::optional<QString> toOptionalString() const;
    std::optional<QDateTime> toOptionalDateTime(IsoSyntax syntax = {}) const;
    std::optional<QDate> toOptionalDate() const;
    bool toBoolOr(bool fallback) const;
    qint64 toInt64Or(qint64 fallback) const;
    double toDoubleOr(double fallback) const;
    QString toStringOr(const QString& fallback) const;

    // Compact JSON text of the value (keys in document order); throws when absent.
    QByteArray rawJson() const;

    // Where the value sits: "tasks[3].dueDate"; empty for the root.
    std::string path() const;
    // The key this value was read under; empty for the root and for array elements.
    std::string_view key() const noexcept;
    // Throw JsonError with this value's path, for checks of a reader's own ("expected a map or null").
    [[noreturn]] void fail(std::string_view reason) const;
    // "expected <what>, got <type>", for example failExpected("a text or a list").
    [[noreturn]] void failExpected(std::string_view what) const;

private:
    friend struct json_detail::Access;

    const json_detail::PathNode* selfNode() const;

    alignas(8) unsigned char element_[16] = {};  // the parsed element, opaque here
    json_detail::DocState* doc_ = nullptr;
    const json_detail::PathNode* parent_ = nullptr;
    const char* key_ = nullptr;           // with Segment::Key: the key bytes
    std::uint32_t keyLengthOrIndex_ = 0;  // key length, or the index with Segment::Index
    std::uint8_t segment_ = 0;            // json_detail::Segment
    Type type_ = Type::Absent;
    mutable const json_detail::PathNode* self_ = nullptr;  // made on first child lookup
    alignas(8) mutable unsigned char cursor_[16] = {};     // where the next key lookup starts
    mutable bool hasCursor_ = false;
    mutable std::uint8_t keys_ = 0;  // json_detail::KeysSeen: whether a key is written twice, once looked at
};

struct JsonField {
    std::string_view key;  // valid while the document lives
    JsonValue value;
};

template <class Item>
class JsonRange {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item;

        iterator() = default;
        Item operator*() const;
        iterator& operator++();
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const noexcept { return index_ == other.index_; }

    private:
        friend struct json_detail::Access;
        friend class JsonRange;
        alignas(8) unsigned char position_[16] = {};
        json_detail::DocState* doc_ = nullptr;
        const json_detail::PathNode* parent_ = nullptr;
        // Fields of an object that a later one of the same key replaces (none when every key is written
        // once), by their place among all fields; skipped.
        const bool* replaced_ = nullptr;
        std::uint32_t index_ = 0;  // among the items shown
        std::uint32_t place_ = 0;  // among all fields
    };

    iterator begin() const { return begin_; }
    iterator end() const { return end_; }
    std::size_t size() const noexcept { return end_.index_; }
    bool empty() const noexcept { return end_.index_ == 0; }

private:
    friend struct json_detail::Access;
    iterator begin_;
    iterator end_;
};

// Defined in json_reader.cpp for the two ranges.
template <>
JsonValue JsonRange<JsonValue>::iterator::operator*() const;
template <>
JsonRange<JsonValue>::iterator& JsonRange<JsonValue>::iterator::operator++();
template <>
JsonField JsonRange<JsonField>::iterator::operator*() const;
template <>
JsonRange<JsonField>::iterator& JsonRange<JsonField>::iterator::operator++();

class JsonDocument {
public:
    // Text whose buffer has this many spare bytes after its end (QByteArray::capacity) is read in place;
    // other text is copied first.
    static constexpr qsizetype kReadAhead = 64;

    // Parses UTF-8 JSON text; throws JsonError ("malformed JSON: ...") when it does not parse.
    static JsonDocument parse(const QByteArray& text);
    static JsonDocument parse(std::string_view text);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // The top value; an absent value for a document that was moved from.
    JsonValue root() const;

private:
    explicit JsonDocument(std::unique_ptr<json_detail::DocState> state);
    std::unique_ptr<json_detail::DocState> d_;
};

}  // namespace tallowen
