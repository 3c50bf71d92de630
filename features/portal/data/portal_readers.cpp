/*
 * Turns loosely typed JSON values into plain Qt and C++ values, giving a default where a value
 * can't be read. Most readers first sort out null and absent, then take the value's text form and
 * interpret that, so a number and the same number sent as a text usually end alike. The order
 * matters because the text form of null is the word "null", which would otherwise pass for
 * content. The functions keep no state, and portalStrictText is the one that raises an error
 * itself.
 */
#include "features/portal/data/portal_readers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/json/iso_date.h"
#include "core/json/record_json.h"
#include "core/network/loose_json.h"
#include "core/utils/text_utils.h"

namespace tallowen {

using record_json::textFormOf;

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The integer literal of a text: an optional sign, then decimal digits or "0x" (or "0X") and hexadecimal
// digits, white space around it allowed; none for anything else or beyond int.
std::optional<int> integerLiteral(const QString& text) {
    // The view below points into this array, so the array has to stay alive until parsing ends.
    const QByteArray utf8 = text.toUtf8();
    std::string_view s(utf8.constData(), size_t(utf8.size()));
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    bool negative = false;
    // Just one sign is taken off. A second one, as in "+-5", reaches the digit check and makes the
    // text unreadable.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    // Digits must follow the prefix: a bare "0x" stays decimal and is refused at the "x". "-0x1F"
    // loses its sign, then its prefix, and gives -31.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hex)) return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // A digit run too long even for the 64-bit magnitude reports an error here and gives none, not
    // a wrapped number.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // The negative side of int reaches one further: "-2147483648" is read, "2147483648" is not.
    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit) return std::nullopt;
    // The sign is applied in the wider type, since 2147483648 does not fit an int before it is
    // negated.
    return negative ? int(-static_cast<long long>(magnitude)) : int(magnitude);
}

}  // namespace

QString portalId(const JsonValue& value) {
    return textFormOf(value);
}

QString portalText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return QString();
    return decodeHtmlEntities(textFormOf(value));
}

std::optional<QString> portalOptionalText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    const QString text = textFormOf(value);
    // Emptiness is tested before decoding, and nothing is trimmed, so a text of blanks counts as
    // present.
    if (text.isEmpty()) return std::nullopt;
    return decodeHtmlEntities(text);
}

std::optional<QString> portalOptionalRawText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    QString text = textFormOf(value);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool portalFlag(const JsonValue& value) {
    // The kind is checked first, so the number 1 and the text "true" both give false.
    return value.isBool() && value.toBool();
}

std::optional<QString> portalStrictText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    if (!value.isString()) value.failExpected("a text or null");
    return value.toString();
}

JsonValue portalMap(const JsonValue& value) {
    return value.isObject() ? value : JsonValue();
}

JsonValue portalField(const JsonValue& map, std::string_view key) {
    return map.isObject() ? map[key] : JsonValue();
}

int portalIntText(const QString& text) {
    return integerLiteral(text).value_or(0);
}

int portalInt(const JsonValue& value) {
    if (value.isNumber()) {
        const double rounded = std::round(value.toDouble());
        // The range is tested after rounding and before the cast, because converting a double
        // outside int's range is undefined behaviour. 2147483647.4 rounds to 2147483647 and is
        // kept; 2147483647.5 rounds up and gives 0.
        if (!std::isfinite(rounded) || std::fabs(rounded) > double(std::numeric_limits<int>::max())) return 0;
        return int(rounded);
    }
    if (value.isNullOrAbsent()) return 0;
    return portalIntText(textFormOf(value));
}

std::optional<double> portalOptionalAmount(const JsonValue& value) {
    // LooseDouble takes numbers and numeric texts and refuses values that are not finite; every other
    // kind's text form ("true", "null", a list) reads as no number anyway.
    return LooseDouble::read(value);
}

// Unreadable and a real zero look the same here; a caller that must tell them apart uses
// portalOptionalAmount.
double portalAmount(const JsonValue& value) {
    return portalOptionalAmount(value).value_or(0.0);
}

std::optional<QDateTime> portalDateText(const QString& text) {
    IsoSyntax syntax;
    syntax.allowSpaceSeparator = true;
    syntax.allowCompact = true;
    return parseIsoDateTime(text, syntax);
}

std::optional<QDateTime> portalDate(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return portalDateText(textFormOf(value));
}

QList<QString> portalIds(const JsonValue& value) {
    QList<QString> ids;
    if (!value.isArray()) return ids;
    // Elements are neither skipped nor merged: a null becomes the text "null", and duplicates
    // stay, so the result is as long as the list.
    for (const JsonValue item : value.items()) ids.push_back(textFormOf(item));
    return ids;
}

PortalSharedCount portalSharedCount(const JsonValue& value) {
    if (!value.isObject()) return {};
    return {portalInt(value["shared"]), portalInt(value["total"])};
}

}  // namespace tallowen
