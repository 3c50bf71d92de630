// Path text of a value for error messages, and the repair of texts simdjson refuses.
#include <cstdio>
#include <vector>

#include "core/json/json_detail.h"

namespace tallowen::json_detail {
namespace {

// Whether a key can stand in a path without quotes. An empty key and one with any non-ASCII byte
// cannot, and appendSegment then writes it in brackets.
bool plainKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '$';
        if (!ok) return false;
    }
    return true;
}

// Adds one step to the path. lengthOrIndex is the position for an index and the key's length in
// bytes for a key, which need not end in a zero byte.
void appendSegment(std::string& out, const char* key, std::uint32_t lengthOrIndex, std::uint8_t segment) {
    if (segment == kIndex) {
        out += '[';
        out += std::to_string(lengthOrIndex);
        out += ']';
        return;
    }
    // Neither index nor key: the step adds no text. This comes before the key is read, since only
    // a key step is sure to have one.
    if (segment != kKey) return;
    const std::string_view name(key, lengthOrIndex);
    if (plainKey(name)) {
        // No dot before the first step, so a path reads user.items[3]["full name"].
        if (!out.empty()) out += '.';
        out += name;
        return;
    }
    out += "[\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The escape takes six characters and a terminator, which fits in eight.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += "\"]";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at text[pos], or -1.
int escapedUnit(std::string_view text, std::size_t pos) {
    // The length test comes first, so the reads below stay inside the text even when it ends in
    // the middle of an escape.
    if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        const int h = hexValue(text[i]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// Whether an integer fits neither a signed nor an unsigned 64-bit type. Digits of equal length
// compare as text just as they do as numbers, so 18446744073709551616 is beyond the limit ending
// in 615. This relies on there being no leading zeros, which JSON forbids.
bool beyond64Bits(std::string_view digits, bool negative) {
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    if (digits.size() != limit.size()) return digits.size() > limit.size();
    return digits > limit;
}

}  // namespace

// The last step comes as separate arguments, so a value needs no node of its own to report its
// path. The parent links run from the innermost outwards, so they are collected first and written
// in reverse.
std::string formatPath(const PathNode* parent, const char* key, std::uint32_t lengthOrIndex,
                       std::uint8_t segment) {
    std::vector<const PathNode*> chain;
    for (const PathNode* node = parent; node; node = node->parent) chain.push_back(node);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        appendSegment(out, (*it)->key, (*it)->keyLengthOrIndex, (*it)->segment);
    }
    appendSegment(out, key, lengthOrIndex, segment);
    return out;
}

// Copies the text token by token and returns nothing when no token needed a change. Strings are
// walked separately from numbers, so digits inside a string are never taken for a number.
std::optional<std::string> repairedText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 64);
    bool changed = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            out += c;
            ++i;
            while (i < n) {
                const char s = text[i];
                if (s == '\\') {
                    const int unit = escapedUnit(text, i);
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        const int low = escapedUnit(text, i + 6);
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            out.append(text.substr(i, 12));
                            i += 12;
                        } else {
                            // Only the lone half is replaced, and the scan goes on right behind
                            // it, so an escape that follows is judged by itself.
                            out += "\\uFFFD";
                            changed = true;
                            i += 6;
                        }
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        out += "\\uFFFD";
                        changed = true;
                        i += 6;
                    } else {
                        const std::size_t length = unit >= 0 ? 6 : 2;
                        out.append(text.substr(i, length));
                        i += length;
                    }
                    continue;
                }
                out += s;
                ++i;
                if (s == '"') break;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t start = i;
            const bool negative = c == '-';
            if (negative) ++i;
            const std::size_t digitsStart = i;
            while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
            const std::string_view digits = text.substr(digitsStart, i - digitsStart);
            const bool integer = i == n || (text[i] != '.' && text[i] != 'e' && text[i] != 'E');
            out.append(text.substr(start, i - start));
            if (integer && !digits.empty() && beyond64Bits(digits, negative)) {
                // A fraction makes the number a double, so 18446744073709551616 becomes
                // 18446744073709551616.0, giving up exact digits to be readable. Numbers that
                // already have a fraction or an exponent are left as they are.
                out += ".0";
                changed = true;
            }
        } else {
            out += c;
            ++i;
        }
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace tallowen::json_detail
