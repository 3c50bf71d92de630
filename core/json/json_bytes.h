#pragma once
// Short byte strings of a reply (keys, ids, colours) compared eight bytes at a time, in line: the reader's
// check for a key written twice and the readers of very large replies (json_fields.h) compare with these.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tallowen {

namespace json_bytes_detail {

// Whether n bytes at x and at y are equal, eight at a time; the last few bytes one by one, or with
// kReadPastEnd as one word masked to them (both sides must then be readable up to eight bytes past the end).
template <bool kReadPastEnd>
inline bool sameBytes(const char* x, const char* y, std::size_t n) noexcept {
    std::uint64_t u, v;
    for (; n >= 8; x += 8, y += 8, n -= 8) {
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v) return false;
    }
    if constexpr (kReadPastEnd) {
        if (n == 0) return true;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return ((u ^ v) & (~std::uint64_t(0) >> (64 - 8 * n))) == 0;
    } else {
        for (; n > 0; ++x, ++y, --n) {
            if (*x != *y) return false;
        }
        return true;
    }
}

}  // namespace json_bytes_detail

// Whether two short byte strings (keys, ids, colours) are equal: compared eight bytes at a time in line,
// where a call of memcmp for each of a row's keys would cost more than the comparison itself.
inline bool sameBytes(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && json_bytes_detail::sameBytes<false>(a.data(), b.data(), a.size());
}

// As sameBytes, for texts a cursor gave (and other bytes that can be read up to eight past their end): a
// parsed document keeps room after each of its texts, so the last few bytes are compared as one word.
inline bool sameTexts(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && json_bytes_detail::sameBytes<true>(a.data(), b.data(), a.size());
}

}  // namespace tallowen
