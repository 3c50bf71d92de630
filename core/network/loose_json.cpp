#include "core/network/loose_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/json/iso_date.h"
#include "core/json/json_reader.h"
#include "core/utils/field_numbers.h"

namespace tallowen {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The text without surrounding white space, as Latin-1 when every character is ASCII; else empty.
std::string asciiTrimmed(const QString& text) {
    const QString trimmed = text.trimmed();
    std::string out;
    out.reserve(static_cast<std::size_t>(trimmed.size()));
    for (QChar c : trimmed) {
        if (c.unicode() > 0x7f) return {};
        out.push_back(static_cast<char>(c.unicode()));
    }
    return out;
}

// A whole number: optional sign, then decimal digits or "0x" and hexadecimal digits. None when it does
// not fit 64 bits.
std::optional<qint64> parseWhole(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (text.compare(i, 2, "0x") == 0) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return std::nullopt;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (base == 16 ? !isHexDigit(text[j]) : !isDigit(text[j])) return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (magnitude > limit) return std::nullopt;
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
    return static_cast<qint64>(magnitude);
}

// A real number: optional sign, digits with an optional fraction (at least one digit on either side of the
// point) and an optional exponent; or "NaN", "Infinity".
std::optional<double> parseReal(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string rest = text.substr(i);
    if (rest == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (rest == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    std::size_t j = 0, digits = 0;
    while (j < rest.size() && isDigit(rest[j])) ++j, ++digits;
    if (j < rest.size() && rest[j] == '.') {
        ++j;
        while (j < rest.size() && isDigit(rest[j])) ++j, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (j < rest.size() && (rest[j] == 'e' || rest[j] == 'E')) {
        ++j;
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
        std::size_t exponentDigits = 0;
        while (j < rest.size() && isDigit(rest[j])) ++j, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (j != rest.size()) return std::nullopt;
    double value = 0;
    // from_chars takes no leading "+" and is independent of the C locale.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (end != rest.data() + rest.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small gives zero, as a plain parse would.
        const bool tiny =
            rest.find_first_of("eE") != std::string::npos && rest[rest.find_first_of("eE") + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

qint64 LooseInt::readText(const QString& text) {
    const std::string ascii = asciiTrimmed(text);
    if (ascii.empty()) return 0;
    if (const auto whole = parseWhole(ascii)) return *whole;
    const auto real = parseReal(ascii);
    if (!real || !std::isfinite(*real)) return 0;
    return saturatedRound(*real);
}

qint64 LooseInt::read(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::Type::Int64:
            return value.toInt64();
        case JsonValue::Type::UInt64: {
            const std::uint64_t big = value.toUInt64();
            return big > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                       ? std::numeric_limits<qint64>::max()
                       : static_cast<qint64>(big);
        }
        case JsonValue::Type::Double:
            return saturatedRound(value.toDouble());
        case JsonValue::Type::String:
            return readText(value.toString());
        default:
            return 0;
    }
}

// A value that is not finite is no amount: it would differ from itself in every comparison (NaN) and could
// not be written back as a JSON number.
std::optional<double> finiteOrNone(std::optional<double> value) {
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> LooseDouble::readText(const QString& text) {
    const std::string ascii = asciiTrimmed(text);
    if (ascii.empty()) return std::nullopt;
    return finiteOrNone(parseReal(ascii));
}

std::optional<double> LooseDouble::read(const JsonValue& value) {
    if (value.isNumber()) return finiteOrNone(value.toDouble());
    if (value.isString()) return readText(value.toString());
    return std::nullopt;
}

std::optional<QDateTime> LooseDate::readText(const QString& text) {
    IsoSyntax syntax;
    syntax.allowSpaceSeparator = true;
    return parseIsoDateTime(text, syntax);
}

std::optional<QDateTime> LooseDate::read(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return readText(value.toString());
}

std::optional<QString> LooseDate::write(const std::optional<QDateTime>& value) {
    if (!value || !value->isValid()) return std::nullopt;
    return formatIsoDateTime(*value);
}

}  // namespace tallowen
