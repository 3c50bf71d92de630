/*
 * Rounds, writes and reads field numbers through their decimal digits, so a tie falls as the
 * written number suggests and not as its binary value would. roundedText does the rounding for
 * both roundDecimal and fieldNumberText, which keeps computed and displayed values in step.
 * numberMarks picks the marks for writing and for parseLocaleNumber alike. A parsed value can then
 * go to keptFieldNumber, which compares it with the stored one at the field's precision.
 */
#include "core/utils/field_numbers.h"

#include <unicode/ucurr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tallowen {

namespace {

constexpr int kOtherKindsDecimals = 4;

// A value's shortest decimal text that reads back to it, in plain digits: "-112.345", "1250", "0.1".
std::string shortestText(double value) {
    std::array<char, 400> buffer{};  // the longest fixed text of a double is 309 whole digits and a sign
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

// The decimal text of `value` rounded to at most `decimals`, halves away from zero, trailing zeros of the
// fraction dropped: "112.35" for 112.345 at 2, "-0.13" for -0.125 at 2, "13" for 12.5 at 0.
struct DecimalText {
    bool negative = false;
    std::string whole;     // at least one digit
    std::string fraction;  // no trailing zero
};

// Works on the digits without their sign, so rounding up always moves away from zero. For 9.996 at
// 2 the kept digits "999" carry to "1000", which splits into "10" and "00" and ends as "10". The
// value must be finite, since "inf" or "nan" would be taken for digits.
DecimalText roundedText(double value, int decimals) {
    decimals = std::max(decimals, 0);
    std::string text = shortestText(value);
    DecimalText out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    out.whole = text.substr(0, point);
    if (point != std::string::npos) out.fraction = text.substr(point + 1);
    if (out.fraction.size() > std::size_t(decimals)) {
        // The first dropped digit alone decides: 5 or more is at least half, whatever follows it.
        const bool up = out.fraction[std::size_t(decimals)] >= '5';
        out.fraction.resize(std::size_t(decimals));
        if (up) {
            // Carry through the kept fraction, then through the whole part.
            std::string digits = out.whole + out.fraction;
            std::size_t i = digits.size();
            while (i > 0) {
                --i;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
                if (i == 0) digits.insert(digits.begin(), '1');
            }
            // The fraction keeps its length through the carry, so a digit inserted in front falls
            // to the whole part.
            out.whole = digits.substr(0, digits.size() - out.fraction.size());
            out.fraction = digits.substr(digits.size() - out.fraction.size());
        }
    }
    while (!out.fraction.empty() && out.fraction.back() == '0') out.fraction.pop_back();
    if (out.whole.empty()) out.whole = "0";
    if (out.whole == "0" && out.fraction.empty()) out.negative = false;  // no "-0"
    return out;
}

// Ordinary, no-break and narrow no-break spaces count as the same mark, so a number typed with the
// space bar fits a locale that groups with one of the others.
bool isSpaceMark(QChar ch) {
    return ch == u' ' || ch == QChar(0x00A0) || ch == QChar(0x202F);
}

}  // namespace

// Falls back to 2 for anything but three ASCII letters and for a failed or out-of-range lookup.
// JPY gives 0, for example, and KWD 3.
int currencyDigits(const QString& currency) {
    const QString code = currency.trimmed().toUpper();
    if (code.size() != 3) return 2;
    for (const QChar ch : code)
        if (ch < u'A' || ch > u'Z') return 2;
    UErrorCode status = U_ZERO_ERROR;
    // ICU expects a zero-terminated code, hence the fourth element.
    const std::array<char16_t, 4> iso{code[0].unicode(), code[1].unicode(), code[2].unicode(), 0};
    const int32_t digits = ucurr_getDefaultFractionDigits(iso.data(), &status);
    if (U_FAILURE(status) || digits < 0 || digits > 4) return 2;
    return int(digits);
}

int fieldDecimals(NumberKind kind, const QString& currency) {
    return kind == NumberKind::amount ? currencyDigits(currency) : kOtherKindsDecimals;
}

// Rounds the text and reads it back as the nearest double: 1.005 at 2 gives 1.01, although its
// binary value lies just below the tie. Infinities and NaN pass through unchanged.
double roundDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const DecimalText text = roundedText(value, decimals);
    std::string plain = (text.negative ? "-" : "") + text.whole;
    if (!text.fraction.empty()) plain += '.' + text.fraction;
    double rounded = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), rounded);
    return rounded;
}

double roundToCurrency(double amount, const QString& currency) {
    return roundDecimal(amount, currencyDigits(currency));
}

int decimalsOf(double value) {
    if (!std::isfinite(value)) return 0;
    const std::string text = shortestText(value);
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : int(text.size() - point - 1);
}

qint64 saturatedRound(double value) {
    // NaN has to leave first: it fails both limit comparisons below, and converting it to an
    // integer is undefined.
    if (std::isnan(value)) return 0;
    // 2^63 is the first double past the range; every whole double below it converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= kLimit) return std::numeric_limits<qint64>::max();
    // The comparison is strict because -2^63 itself fits in a qint64, while +2^63 does not.
    if (rounded < -kLimit) return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

int saturatedRoundInt(double value) {
    return int(std::clamp<qint64>(saturatedRound(value), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The decimal mark is reduced to a comma or a point. The group mark is the locale's own only when
// that is a single space; otherwise it is the counterpart of the decimal mark, even where the
// locale groups with, say, an apostrophe.
NumberMarks numberMarks(const QLocale& locale) {
    const QChar decimal = locale.decimalPoint() == u"," ? u',' : u'.';
    const QChar other = decimal == u',' ? u'.' : u',';
    const QString group = locale.groupSeparator();
    if (group.size() == 1 && isSpaceMark(group.front())) return {decimal, group.front()};
    return {decimal, other};
}

QString fieldNumberText(double value, int maxDecimals, const QLocale& locale, int minDecimals) {
    if (!std::isfinite(value)) return QString();
    const NumberMarks marks = numberMarks(locale);
    DecimalText text = roundedText(value, maxDecimals);
    // Padding comes after rounding, which has dropped the trailing zeros: 12.5 with a minimum of 2
    // shows "50" after the mark.
    while (int(text.fraction.size()) < minDecimals)
        text.fraction += '0';
    QString out;
    out.reserve(int(text.whole.size() + text.whole.size() / 3 + text.fraction.size() + 2));
    if (text.negative) out += u'-';
    const std::size_t length = text.whole.size();
    for (std::size_t i = 0; i < length; ++i) {
        // A mark goes wherever a multiple of three digits remains, so "1234567" is split before
        // its second and fifth digits.
        if (i > 0 && (length - i) % 3 == 0) out += marks.group;
        out += QLatin1Char(text.whole[i]);
    }
    if (!text.fraction.empty()) {
        out += marks.decimal;
        out += QLatin1String(text.fraction.data(), qsizetype(text.fraction.size()));
    }
    return out;
}

// Checks the marks, rewrites the number in plain digits with a point, then converts it. Empty
// text, foreign characters, a second decimal mark and broken grouping give no value.
std::optional<double> parseLocaleNumber(QStringView text, const QLocale& locale) {
    const NumberMarks marks = numberMarks(locale);
    const QChar decimal = marks.decimal;
    const QChar other = decimal == u',' ? u'.' : u',';
    // Where the locale groups with a space, any space inside the number is a grouping mark: it must group
    // in threes, and it never stands for the decimal mark.
    QString normalised;
    QStringView typed = text.trimmed();
    bool spacesGroup = false;
    if (marks.spaceGroups()) {
        for (const QChar ch : typed) {
            if (isSpaceMark(ch)) {
                spacesGroup = true;
                break;
            }
        }
        if (spacesGroup) {
            normalised = typed.toString();
            // Spaces become the other mark so that one grouping check serves both: with a decimal
            // comma, "1 234,5" turns into "1.234,5". The view `typed` then points into
            // `normalised`, which must stay unchanged from there on.
            for (QChar& ch : normalised)
                if (isSpaceMark(ch)) ch = other;
            typed = normalised;
        }
    }

    qsizetype start = 0;
    if (!typed.isEmpty() && (typed.front() == u'-' || typed.front() == u'+')) start = 1;
    qsizetype decimalAt = -1;
    qsizetype others = 0;
    qsizetype lastOther = -1;
    qsizetype digitCount = 0;
    for (qsizetype i = start; i < typed.size(); ++i) {
        const QChar ch = typed[i];
        if (ch >= u'0' && ch <= u'9') {
            ++digitCount;
        } else if (ch == decimal) {
            if (decimalAt >= 0) return std::nullopt;
            decimalAt = i;
        } else if (ch == other) {
            ++others;
            lastOther = i;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0) return std::nullopt;

    // Whether the other mark groups the whole part in threes: 1 to 3 digits first (not led by a zero, so
    // "0.125" in German is a fraction), then 3 after each mark.
    const qsizetype wholeEnd = decimalAt >= 0 ? decimalAt : typed.size();
    // With a decimal point, "1,234" groups and reads as 1234, while "1,5" does not. A group mark
    // after the decimal mark rules grouping out.
    bool groups = others > 0 && lastOther < wholeEnd && typed[start] != u'0';
    if (groups) {
        qsizetype run = 0;
        bool first = true;
        // The loop includes wholeEnd so that the last run of digits is checked too; the end test
        // comes first, so no character past the text is read.
        for (qsizetype i = start; i <= wholeEnd && groups; ++i) {
            if (i == wholeEnd || typed[i] == other) {
                groups = first ? run >= 1 && run <= 3 : run == 3;
                first = false;
                run = 0;
            } else {
                ++run;
            }
        }
    }
    std::optional<qsizetype> markAt;  // where the number's decimal point is
    if (decimalAt >= 0) markAt = decimalAt;
    if (others > 0 && !groups) {
        // A single mark that does not group is taken as the decimal one, so "1,5" reads as 1.5
        // even where the point is usual. Spaces, several marks or a decimal mark beside it leave
        // no such reading.
        if (spacesGroup || others > 1 || decimalAt >= 0) return std::nullopt;
        markAt = lastOther;
    }

    std::string plain;
    plain.reserve(std::size_t(typed.size()) + 1);
    // Only a minus is copied, because from_chars does not accept a leading plus.
    if (start == 1 && typed.front() == u'-') plain += '-';
    for (qsizetype i = start; i < typed.size(); ++i) {
        const QChar ch = typed[i];
        if (markAt && i == *markAt)
            plain += '.';
        else if (ch >= u'0' && ch <= u'9')
            plain += char(ch.unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text must be consumed, and a number too large for a double is refused rather than
    // turned into infinity.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Two absent values are the same, and an absent one differs from any number, zero included.
bool sameFieldNumber(const std::optional<double>& a, const std::optional<double>& b, int decimals) {
    if (!a || !b) return a.has_value() == b.has_value();
    return roundDecimal(*a, decimals) == roundDecimal(*b, decimals);
}

// Keeps stored digits the field does not show: with 112.3456 stored and 112.35 typed at 2
// decimals, both round alike and 112.3456 is returned. A real change, or a cleared field, returns
// what was typed.
std::optional<double> keptFieldNumber(const std::optional<double>& typed, const std::optional<double>& stored,
                                      int decimals) {
    return sameFieldNumber(typed, stored, decimals) ? stored : typed;
}

}  // namespace tallowen
