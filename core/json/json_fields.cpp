#include "core/json/json_fields.h"

#include <cstdlib>
#include <cstring>

#include "core/json/json_detail.h"

namespace tallowen {

using json_detail::Access;
using json_detail::DocState;
namespace dom = simdjson::dom;

namespace {

// What a parsed element is: the document and the place of its first word on the tape. simdjson keeps this
// private; the cursor reads the tape itself (json_fields.h) and makes elements of the places it reaches.
struct TapePlace {
    const dom::document* document;
    std::size_t index;
};
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "the field cursor reads simdjson 3's tape");
static_assert(sizeof(TapePlace) == sizeof(dom::element));

TapePlace placeOf(dom::element element) {
    TapePlace place;
    std::memcpy(static_cast<void*>(&place), static_cast<const void*>(&element), sizeof place);
    return place;
}

dom::element elementAt(const dom::document* document, std::size_t index) {
    const TapePlace place{document, index};
    dom::element element;
    std::memcpy(static_cast<void*>(&element), static_cast<const void*>(&place), sizeof place);
    return element;
}

}  // namespace

JsonFieldCursor::JsonFieldCursor(const JsonValue& object) : object_(object) {
    if (!object.isObject()) object.failExpected("an object");
    const dom::document& document = Access::doc(object)->document;
    const TapePlace place = placeOf(Access::element(object));
    tape_ = document.tape.get();
    strings_ = document.string_buf.get();
    // An element that is not what this file takes it for would make the walk read anywhere.
    if (place.document != &document || kindAt(place.index) != '{') std::abort();
    at_ = place.index + 1;
}

namespace {

// A sum of products of the value's words, each multiplied apart from the others so that the processor
// computes them side by side (a hash that feeds each word into the next step waits for every multiply).
struct WordSum {
    std::uint64_t sum = 0;
    std::uint64_t position = 0;
    void add(std::uint64_t word) noexcept {
        position += 0x9E3779B97F4A7C15u;
        sum += (word ^ position) * 0xC2B2AE3D27D4EB4Fu | 1u;
    }
    std::uint64_t hash() const noexcept {
        std::uint64_t h = sum ^ (sum >> 29);
        h *= 0xBF58476D1CE4E5B9u;
        return h ^ (h >> 32);
    }
};

}  // namespace

std::uint64_t JsonFieldCursor::valueHash() const noexcept {
    const std::size_t begin = at_ + 1;
    const std::size_t end = after(begin);
    WordSum words;
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint64_t word = tape_[i];
        const char kind = char(word >> 56);
        switch (kind) {
            case '"': {
                const std::string_view text = textOf(word);
                std::size_t n = text.size();
                const char* bytes = text.data();
                words.add(std::uint64_t(static_cast<unsigned char>(kind)) << 56 | n);
                for (; n >= 8; bytes += 8, n -= 8) {
                    std::uint64_t eight;
                    std::memcpy(&eight, bytes, 8);
                    words.add(eight);
                }
                if (n > 0) {
                    // The document keeps room after its last text, so eight bytes can be read at once
                    // (copying fewer, byte by byte, makes the processor wait for the bytes to land).
                    std::uint64_t rest;
                    std::memcpy(&rest, bytes, 8);
                    words.add(rest & (~std::uint64_t(0) >> (64 - 8 * n)));
                }
                break;
            }
            case 'l':
            case 'u':
            case 'd':
                words.add(word);
                words.add(tape_[++i]);
                break;
            case '{':
            case '[':
                words.add(std::uint64_t(static_cast<unsigned char>(kind)) << 56 | ((word & 0xFFFFFFFFu) - i));
                break;
            default:
                words.add(word & ~kPayload);
                break;
        }
    }
    return words.hash();
}

bool JsonFieldCursor::sameValueAs(std::size_t place) const noexcept {
    const std::size_t begin = at_ + 1;
    const std::size_t size = after(begin) - begin;
    if (after(place) - place != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t a = tape_[begin + i];
        const std::uint64_t b = tape_[place + i];
        const char kind = char(a >> 56);
        if (kind != char(b >> 56)) return false;
        switch (kind) {
            case '"':
                if (!sameTexts(textOf(a), textOf(b))) return false;
                break;
            case 'l':
            case 'u':
            case 'd':
                ++i;
                if (tape_[begin + i] != tape_[place + i]) return false;
                break;
            case '{':
            case '[':
            case '}':
            case ']':
                // The other end of the object or array, at the same distance in both.
                if ((a & 0xFFFFFFFFu) - (begin + i) != (b & 0xFFFFFFFFu) - (place + i)) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

JsonValue JsonFieldCursor::value() const {
    DocState* doc = Access::doc(object_);
    return Access::make(doc, elementAt(&doc->document, at_ + 1), Access::selfNode(object_),
                        key_.data(), static_cast<std::uint32_t>(key_.size()), json_detail::kKey);
}

}  // namespace tallowen
