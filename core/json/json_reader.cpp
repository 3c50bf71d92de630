/*
 * Reads typed values out of a document parsed by simdjson, and throws a JsonError naming the
 * value's path when the shape is not the expected one. A JsonValue joins a simdjson element to its
 * DocState, its parent's path node and its own key or index; field() and the range iterators make
 * further values from it through Access. Path nodes lie in DocState's blocks and are made only
 * when a value is asked for its children, while path text is put together only on request or
 * failure. When a key is written twice, lookups and iteration show the last one. Const reads fill
 * caches in the value and allocate from the DocState without locking, so one document must not be
 * read from several threads at once.
 */
#include "core/json/json_reader.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "core/json/json_bytes.h"
#include "core/json/json_detail.h"

namespace tallowen {

using json_detail::Access;
using json_detail::DocState;
using json_detail::PathNode;
namespace dom = simdjson::dom;

namespace {

// Worked out once, when a value is made. The getters test the stored type and can then take the
// simdjson value with value_unsafe().
JsonValue::Type typeOf(dom::element element) {
    switch (element.type()) {
        case dom::element_type::ARRAY:
            return JsonValue::Type::Array;
        case dom::element_type::OBJECT:
            return JsonValue::Type::Object;
        case dom::element_type::INT64:
            return JsonValue::Type::Int64;
        case dom::element_type::UINT64:
            return JsonValue::Type::UInt64;
        case dom::element_type::DOUBLE:
            return JsonValue::Type::Double;
        case dom::element_type::STRING:
            return JsonValue::Type::String;
        case dom::element_type::BOOL:
            return JsonValue::Type::Bool;
        case dom::element_type::NULL_VALUE:
            return JsonValue::Type::Null;
    }
    return JsonValue::Type::Null;
}

// A piece of a bad value for an error message: at most 40 bytes, cut on a character boundary, with
// control characters shown as "?".
std::string badValueExcerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::size_t end = text.size();
    bool cut = false;
    if (end > kMax) {
        // text[end] is the first byte left out. If it continues a character, the cut moves back to
        // where that character starts: a two-byte character at 39 and 40 is dropped whole, leaving
        // 39 bytes.
        end = kMax;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        cut = true;
    }
    std::string out = "\"";
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    out += cut ? "...\"" : "\"";
    return out;
}

// The number as JSON text, whichever of the three number types holds it, for error messages.
std::string numberText(dom::element element) {
    return simdjson::minify(element);
}

// The document stores container sizes saturated at 0xFFFFFF; count beyond that.
template <class Container>
std::uint32_t exactSize(const Container& container) {
    // A stored 0xFFFFFF (16777215) may mean exactly that many or more, so only then is the
    // container walked.
    const std::size_t stored = container.size();
    if (stored < 0xFFFFFF) return static_cast<std::uint32_t>(stored);
    std::uint32_t count = 0;
    for (auto it = container.begin(), end = container.end(); it != end; ++it) ++count;
    return count;
}

// Whether a key of the object is written twice; with `replaced` (room for a flag per field, all false), also
// marks every field that a later one of the same key replaces. Each key goes once into a table of twice as
// many slots by its hash, and only keys of equal hashes are compared: time linear in the number of keys.
bool repeatedKeys(const dom::object& object, std::uint32_t count, bool* replaced) {
    if (count < 2) return false;
    // For a few keys, comparing each with those before it takes at most 28 comparisons and no
    // hashing. This way stops at the first repeat, so it cannot serve a caller who wants the
    // flags.
    if (count <= 8 && !replaced) {
        std::string_view keys[8];
        std::uint32_t n = 0;
        for (auto it = object.begin(), end = object.end(); it != end; ++it) {
            const std::string_view key = it.key();
            for (std::uint32_t i = 0; i < n; ++i) {
                if (sameBytes(keys[i], key)) return true;
            }
            keys[n++] = key;
        }
        return false;
    }
    // The width stays a power of two, so that & (width - 1) wraps a hash into the table. At least
    // half the slots stay free, so probing always ends: 9 keys get 32 slots, 32 keys get 64, and
    // 33 keys get 128, on the heap.
    std::size_t width = 16;
    while (width < 2 * std::size_t(count)) width *= 2;
    // place is the field's position in the object as written, which is also its index in replaced.
    struct Slot {
        std::string_view key;
        std::uint32_t place = 0;
        bool used = false;
    };
    // A row's few dozen keys take no allocation.
    constexpr std::size_t kInPlace = 64;
    Slot inPlace[kInPlace];
    std::vector<Slot> onHeap(width > kInPlace ? width : 0);
    Slot* const table = width > kInPlace ? onHeap.data() : inPlace;
    bool repeated = false;
    std::uint32_t place = 0;
    for (auto it = object.begin(), end = object.end(); it != end; ++it, ++place) {
        const std::string_view key = it.key();
        std::size_t at = std::hash<std::string_view>{}(key) & (width - 1);
        while (table[at].used && !sameBytes(table[at].key, key)) at = (at + 1) & (width - 1);
        if (table[at].used) {
            // Without flags to fill, the first repeat settles the answer.
            if (!replaced) return true;
            repeated = true;
            replaced[table[at].place] = true;
        }
        // Also overwrites the slot of a repeated key, so that a third copy marks the second: keys
        // a, b, a, a set the flags at 0 and 2 and leave the last a unmarked.
        table[at] = {key, place, true};
    }
    return repeated;
}

}  // namespace

// ---- DocState ----

void* DocState::allocate(std::size_t size) {
    // Rounding up to 8 keeps the next piece aligned for pointers: 13 bytes take 16. Pieces are not
    // freed one by one; they last as long as the blocks do.
    size = (size + 7) & ~std::size_t(7);
    if (size > left_) {
        constexpr std::size_t kBlock = 16 * 1024;
        // A piece over 4096 bytes that does not fit gets a block of exactly its size. next_ and
        // left_ stay as they were, so the rest of the current block goes on serving small pieces.
        const std::size_t blockSize = size > kBlock / 4 ? size : kBlock;
        blocks_.push_back(std::make_unique<std::byte[]>(blockSize));
        if (blockSize != kBlock) return blocks_.back().get();  // a large piece gets a block of its own
        next_ = blocks_.back().get();
        left_ = blockSize;
    }
    void* result = next_;
    next_ += size;
    left_ -= size;
    return result;
}

// Nothing runs a destructor on the node, so PathNode must not come to own anything.
const PathNode* DocState::node(const PathNode* parent, const char* key, std::uint32_t lengthOrIndex,
                               std::uint8_t segment) {
    return new (allocate(sizeof(PathNode))) PathNode{parent, key, lengthOrIndex, segment};
}

// Cleared to false, as repeatedKeys requires of the flags it is given.
bool* DocState::flags(std::size_t count) {
    auto* room = static_cast<bool*>(allocate(count));
    std::memset(room, 0, count);
    return room;
}

// Copies a key that the document does not hold, so that an absent value can still name it once the
// caller's text is gone. The copy has no ending zero, so its length must be kept beside it.
const char* DocState::copyKey(std::string_view key) {
    if (key.empty()) return "";
    auto* bytes = static_cast<char*>(allocate(key.size()));
    std::memcpy(bytes, key.data(), key.size());
    return bytes;
}

// ---- Access ----

JsonValue Access::make(DocState* doc, dom::element element, const PathNode* parent, const char* key,
                       std::uint32_t lengthOrIndex, std::uint8_t segment) {
    // For a field, key points at the document's own bytes and lengthOrIndex is their count; for an
    // array item, key is null and lengthOrIndex is the position.
    JsonValue value;
    json_detail::store(value.element_, element);
    value.doc_ = doc;
    value.parent_ = parent;
    value.key_ = key;
    value.keyLengthOrIndex_ = lengthOrIndex;
    value.segment_ = segment;
    value.type_ = typeOf(element);
    return value;
}

// Keeps enough to report the path of a missing field, but fills in no element. A getter must
// therefore see from type_ that the value is absent before it takes anything out of the element.
JsonValue Access::absent(DocState* doc, const PathNode* parent, std::string_view key) {
    JsonValue value;
    value.doc_ = doc;
    value.parent_ = parent;
    value.key_ = doc->copyKey(key);
    value.keyLengthOrIndex_ = static_cast<std::uint32_t>(key.size());
    value.segment_ = json_detail::kKey;
    value.type_ = JsonValue::Type::Absent;
    return value;
}

// Builds both ends of an iteration. For an object with repeated keys, index_ counts the fields
// shown while place_ counts them as written, hidden ones included, and the two must not be mixed
// up.
template <class Item, class Container>
JsonRange<Item> Access::range(const JsonValue& value, const Container& container) {
    JsonRange<Item> range;
    // One node for this value, shared as parent by every child the range yields.
    const PathNode* self = value.selfNode();
    for (auto* it : {&range.begin_, &range.end_}) {
        it->doc_ = value.doc_;
        it->parent_ = self;
    }
    json_detail::store(range.begin_.position_, container.begin());
    json_detail::store(range.end_.position_, container.end());
    const std::uint32_t count = exactSize(container);
    range.end_.index_ = count;
    if constexpr (std::is_same_v<Container, dom::object>) {
        // The check for repeats walks the whole object, so its result is kept in the value and
        // used by field() as well.
        if (value.keys_ == json_detail::kKeysUnknown) {
            value.keys_ = repeatedKeys(container, count, nullptr) ? json_detail::kKeysRepeated : json_detail::kKeysOnce;
        }
        if (value.keys_ == json_detail::kKeysRepeated) {
            // One flag more, never set: the place past the last field (which no later one replaces).
            bool* replaced = value.doc_->flags(std::size_t(count) + 1);
            repeatedKeys(container, count, replaced);
            std::uint32_t skipped = 0;
            for (std::uint32_t i = 0; i < count; ++i) skipped += replaced[i] ? 1 : 0;
            range.begin_.replaced_ = replaced;
            // The end counts only the fields shown, since advance() raises index_ once for each of
            // them. With keys a, b, a one field is hidden: begin moves to b at place 1, and the
            // end index is 2.
            range.end_.index_ = count - skipped;
            // The first field shown.
            auto position = container.begin();
            while (replaced[range.begin_.place_]) {
                ++position;
                ++range.begin_.place_;
            }
            json_detail::store(range.begin_.position_, position);
        }
    }
    return range;
}

// Steps to the next element shown. An array, or an object without repeated keys, has no flags and
// moves by one.
template <class Position, class Item>
void Access::advance(typename JsonRange<Item>::iterator& it) {
    auto position = json_detail::load<Position>(it.position_);
    ++position;
    ++it.place_;
    if (it.replaced_) {
        // The extra flag past the last field is never set, so this loop stops there at the latest.
        while (it.replaced_[it.place_]) {
            ++position;
            ++it.place_;
        }
    }
    json_detail::store(it.position_, position);
    // Raised once, however many hidden fields were passed.
    ++it.index_;
}

// ---- JsonValue ----

const char* JsonValue::typeName() const noexcept {
    // All three number types read as "number" in messages, as JSON itself has only one.
    switch (type_) {
        case Type::Absent:
            return "nothing";
        case Type::Null:
            return "null";
        case Type::Bool:
            return "boolean";
        case Type::Int64:
        case Type::UInt64:
        case Type::Double:
            return "number";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    return "nothing";
}

// Made at the first request for a child and then reused, so values that are only read add nothing
// to the document's blocks.
const PathNode* JsonValue::selfNode() const {
    if (!self_) self_ = doc_->node(parent_, key_, keyLengthOrIndex_, segment_);
    return self_;
}

// Finds a field, starting just after the one found last. Code that reads fields in the order they
// are written finds each at the first comparison. A missing key is no failure here: it gives an
// absent value, which fails only when something is required of it.
JsonValue JsonValue::field(std::string_view key) const {
    if (type_ != Type::Object) failExpected("an object");
    const dom::object object = Access::element(*this).get_object().value_unsafe();
    const auto begin = object.begin();
    const auto end = object.end();
    if (keys_ == json_detail::kKeysUnknown) {
        keys_ = repeatedKeys(object, exactSize(object), nullptr) ? json_detail::kKeysRepeated : json_detail::kKeysOnce;
    }
    if (keys_ == json_detail::kKeysRepeated) {
        // The last of the keys written twice; no cursor (a key found further on may be found again).
        auto last = end;
        for (auto it = begin; it != end; ++it) {
            if (it.key_equals(key)) last = it;
        }
        if (last == end) return Access::absent(doc_, selfNode(), key);
        const std::string_view name = last.key();
        return Access::make(doc_, last.value(), selfNode(), name.data(), static_cast<std::uint32_t>(name.size()),
                            json_detail::kKey);
    }
    const auto start = hasCursor_ ? json_detail::load<dom::object::iterator>(cursor_) : begin;
    auto found = end;
    for (auto it = start; it != end; ++it) {
        if (it.key_equals(key)) {
            found = it;
            break;
        }
    }
    // Not found from the cursor onwards, so the fields before it are searched too. Each field is
    // compared at most once in the two passes.
    if (found == end) {
        for (auto it = begin; it != start; ++it) {
            if (it.key_equals(key)) {
                found = it;
                break;
            }
        }
    }
    if (found == end) return Access::absent(doc_, selfNode(), key);
    auto next = found;
    ++next;
    // Goes back to the beginning after the last field, so the next search never starts at the end.
    // A key that is not found leaves the cursor where it was.
    json_detail::store(cursor_, next == end ? begin : next);
    hasCursor_ = true;
    const std::string_view name = found.key();
    return Access::make(doc_, found.value(), selfNode(), name.data(), static_cast<std::uint32_t>(name.size()),
                        json_detail::kKey);
}

// True also for a field whose value is null. The cursor is neither used nor moved, so a test does
// not disturb reading in order.
bool JsonValue::contains(std::string_view key) const {
    if (type_ != Type::Object) failExpected("an object");
    const dom::object object = Access::element(*this).get_object().value_unsafe();
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        if (it.key_equals(key)) return true;
    }
    return false;
}

JsonObjectRange JsonValue::fields() const {
    if (type_ != Type::Object) failExpected("an object");
    return Access::range<JsonField>(*this, Access::element(*this).get_object().value_unsafe());
}

// Only null and absent count as empty; a value of any other type than object still fails.
JsonObjectRange JsonValue::fieldsOrEmpty() const {
    if (isNullOrAbsent()) return {};
    return fields();
}

JsonArrayRange JsonValue::items() const {
    if (type_ != Type::Array) failExpected("an array");
    return Access::range<JsonValue>(*this, Access::element(*this).get_array().value_unsafe());
}

// As with fieldsOrEmpty(), a value that is present but of the wrong type still fails.
JsonArrayRange JsonValue::itemsOrEmpty() const {
    if (isNullOrAbsent()) return {};
    return items();
}

std::size_t JsonValue::size() const {
    if (type_ == Type::Array) return exactSize(Access::element(*this).get_array().value_unsafe());
    // Goes through fields() so that a key written twice counts once: {"a":1,"a":2} has size 1.
    if (type_ == Type::Object) return fields().size();
    failExpected("an array or an object");
}

// Takes only true and false; 0, 1 and the text "true" are refused.
bool JsonValue::toBool() const {
    if (type_ != Type::Bool) failExpected("a boolean");
    return Access::element(*this).get_bool().value_unsafe();
}

qint64 JsonValue::toInt64() const {
    const dom::element element = Access::element(*this);
    switch (type_) {
        case Type::Int64:
            return element.get_int64().value_unsafe();
        case Type::UInt64: {
            const std::uint64_t value = element.get_uint64().value_unsafe();
            // The unsigned type can hold values past the signed range, which the cast below would
            // turn negative.
            if (value > std::uint64_t(std::numeric_limits<qint64>::max())) {
                fail("expected an integer, got " + numberText(element) + " (out of range)");
            }
            return qint64(value);
        }
        case Type::Double: {
            const double value = element.get_double().value_unsafe();
            // 2^63 is the first double past the range; every double below it with no fraction fits.
            constexpr double kLimit = 9223372036854775808.0;
            if (value != std::trunc(value) || value >= kLimit || value < -kLimit) {
                fail("expected an integer, got " + numberText(element));
            }
            return qint64(value);
        }
        default:
            failExpected("an integer");
    }
}

// Narrows the result of toInt64(), so 3000000000 passes there and fails here.
int JsonValue::toInt() const {
    const qint64 value = toInt64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        fail("expected an integer, got " + std::to_string(value) + " (out of range)");
    }
    return int(value);
}

// As toInt64(), but from 0 up to 2^64 - 1. A double of -0.0 is not below 0 and gives 0.
std::uint64_t JsonValue::toUInt64() const {
    const dom::element element = Access::element(*this);
    switch (type_) {
        case Type::Int64: {
            const std::int64_t value = element.get_int64().value_unsafe();
            if (value < 0) fail("expected an integer from 0, got " + numberText(element));
            return std::uint64_t(value);
        }
        case Type::UInt64:
            return element.get_uint64().value_unsafe();
        case Type::Double: {
            const double value = element.get_double().value_unsafe();
            constexpr double kLimit = 18446744073709551616.0;  // 2^64
            if (value != std::trunc(value) || value >= kLimit || value < 0) {
                fail("expected an integer from 0, got " + numberText(element));
            }
            return std::uint64_t(value);
        }
        default:
            failExpected("an integer");
    }
}

// Any number type will do, but an integer past 2^53 may be rounded: 9007199254740993 gives
// 9007199254740992.
double JsonValue::toDouble() const {
    const dom::element element = Access::element(*this);
    switch (type_) {
        case Type::Int64:
            return double(element.get_int64().value_unsafe());
        case Type::UInt64:
            return double(element.get_uint64().value_unsafe());
        case Type::Double:
            return element.get_double().value_unsafe();
        default:
            failExpected("a number");
    }
}

// The view points into the document's storage and must not be used after the document is gone or
// reused; toString() returns a copy of its own.
std::string_view JsonValue::toStringView() const {
    if (type_ != Type::String) failExpected("a string");
    return Access::element(*this).get_string().value_unsafe();
}

QString JsonValue::toString() const {
    const std::string_view text = toStringView();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QDateTime JsonValue::toDateTime(IsoSyntax syntax) const {
    // Checked before toStringView(), whose own failure would say only that a string was expected.
    if (type_ != Type::String) failExpected("an ISO-8601 date-time string");
    const std::string_view text = toStringView();
    auto value = parseIsoDateTime(text, syntax);
    // The text is a string but not a date-time, so the message quotes a short piece of it instead
    // of naming its type.
    if (!value) fail("expected an ISO-8601 date-time, got " + badValueExcerpt(text));
    return *value;
}

QDate JsonValue::toDate() const {
    if (type_ != Type::String) failExpected("a date string (yyyy-MM-dd)");
    const std::string_view text = toStringView();
    auto value = parseIsoDate(text);
    if (!value) fail("expected a date (yyyy-MM-dd), got " + badValueExcerpt(text));
    return *value;
}

// The toOptional getters turn null and absent alike into nullopt. A value of the wrong type still
// throws, so a malformed field is not mistaken for one left out.
std::optional<bool> JsonValue::toOptionalBool() const {
    if (isNullOrAbsent()) return std::nullopt;
    return toBool();
}

std::optional<qint64> JsonValue::toOptionalInt64() const {
    if (isNullOrAbsent()) return std::nullopt;
    return toInt64();
}

std::optional<double> JsonValue::toOptionalDouble() const {
    if (isNullOrAbsent()) return std::nullopt;
    return toDouble();
}

std::optional<QString> JsonValue::toOptionalString() const {
    if (isNullOrAbsent()) return std::nullopt;
    return toString();
}

std::optional<QDateTime> JsonValue::toOptionalDateTime(IsoSyntax syntax) const {
    if (isNullOrAbsent()) return std::nullopt;
    return toDateTime(syntax);
}

std::optional<QDate> JsonValue::toOptionalDate() const {
    if (isNullOrAbsent()) return std::nullopt;
    return toDate();
}

// The fallback stands in for null and absent only, under the same rule as the toOptional getters:
// text where a boolean belongs still throws.
bool JsonValue::toBoolOr(bool fallback) const {
    return isNullOrAbsent() ? fallback : toBool();
}
qint64 JsonValue::toInt64Or(qint64 fallback) const {
    return isNullOrAbsent() ? fallback : toInt64();
}
double JsonValue::toDoubleOr(double fallback) const {
    return isNullOrAbsent() ? fallback : toDouble();
}
QString JsonValue::toStringOr(const QString& fallback) const {
    return isNullOrAbsent() ? fallback : toString();
}

// Written anew from the parsed element, so the whitespace of the source is not kept. A JSON null
// gives the text null; only an absent value fails.
QByteArray JsonValue::rawJson() const {
    if (type_ == Type::Absent) failExpected("a value");
    const std::string text = simdjson::minify(Access::element(*this));
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Walks the parent nodes on each call and keeps no text.
std::string JsonValue::path() const {
    return json_detail::formatPath(parent_, key_, keyLengthOrIndex_, segment_);
}

// Empty for array items and for any other value not reached by a key. The view is valid as long as
// the document's storage.
std::string_view JsonValue::key() const noexcept {
    if (segment_ != json_detail::kKey) return {};
    return {key_, keyLengthOrIndex_};
}

// Always throws, which is why getters that end in a failure return nothing after it.
void JsonValue::fail(std::string_view reason) const {
    throw JsonError(path(), std::string(reason));
}

void JsonValue::failExpected(std::string_view what) const {
    // A missing field is reported at its own path. Asking for field b of an absent a gives
    // "missing, expected an object" at a, not at b.
    if (type_ == Type::Absent) fail("missing, expected " + std::string(what));
    fail("expected " + std::string(what) + ", got " + typeName());
}

// ---- ranges ----

template <>
JsonValue JsonRange<JsonValue>::iterator::operator*() const {
    const auto position = json_detail::load<dom::array::iterator>(position_);
    // Arrays hide no elements, so index_ is also the item's true position in the path.
    return Access::make(doc_, *position, parent_, nullptr, index_, json_detail::kIndex);
}

template <>
JsonRange<JsonValue>::iterator& JsonRange<JsonValue>::iterator::operator++() {
    Access::advance<dom::array::iterator, JsonValue>(*this);
    return *this;
}

template <>
JsonField JsonRange<JsonField>::iterator::operator*() const {
    const auto position = json_detail::load<dom::object::iterator>(position_);
    const std::string_view key = position.key();
    // The key returned and the key inside the value share the document's bytes, so neither is
    // copied.
    return {key, Access::make(doc_, position.value(), parent_, key.data(),
                              static_cast<std::uint32_t>(key.size()), json_detail::kKey)};
}

template <>
JsonRange<JsonField>::iterator& JsonRange<JsonField>::iterator::operator++() {
    // Passes over fields that a later one of the same key replaces, so a loop sees each key once.
    Access::advance<dom::object::iterator, JsonField>(*this);
    return *this;
}

}  // namespace tallowen
