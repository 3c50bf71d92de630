/*
 * Reads ISO-8601 texts into Qt dates and instants and writes them back. A date-time is first tried
 * as the common UTC form, which integer arithmetic turns straight into an instant; what that
 * declines goes through parseIsoParts, which walks the text once, and then toDateTime. A date
 * alone uses the same grammar and stops at the parts. The quick path's result is returned without
 * further checks, so a change to the grammar or the ranges has to be made in both paths.
 */
#include "core/json/iso_date.h"

#include <array>
#include <cstdio>

namespace tallowen {
namespace {

// Reads exactly n ASCII digits at text[pos]; advances pos. -1 when they are not all digits.
int digits(std::string_view text, size_t& pos, size_t n) {
    // Callers keep pos within the text; past its end this unsigned subtraction would wrap and let
    // the loop read out of bounds.
    if (text.size() - pos < n) return -1;
    int value = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    pos += n;
    return value;
}

// Bytes of multi-byte UTF-8 characters fall outside the range whether char is signed or not, and
// no locale plays a part.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr qint64 kMsPerDay = 24LL * 3600 * 1000;

}  // namespace

std::optional<IsoDateTimeParts> parseIsoParts(std::string_view text, IsoSyntax syntax) {
    size_t pos = 0;
    const int year = digits(text, pos, 4);
    // A failed read (-1) and the year 0000 are refused by one test; the end check guards the read
    // of text[pos] that follows.
    if (year < 1 || pos >= text.size()) return std::nullopt;
    // The basic form leaves out every hyphen and colon; the two forms are not mixed.
    const bool compact = syntax.allowCompact && isDigit(text[pos]);
    // In the compact form pos stays put, as it already stands on the month's first digit.
    if (!compact && text[pos++] != '-') return std::nullopt;
    const int month = digits(text, pos, 2);
    if (month < 0 || (!compact && (pos >= text.size() || text[pos++] != '-'))) return std::nullopt;
    const int day = digits(text, pos, 2);
    if (day < 0) return std::nullopt;
    IsoDateTimeParts parts;
    parts.date = QDate(year, month, day);
    // Month and day were only read as digits so far; QDate refuses the impossible ones, such as
    // month 13 or 2026-02-30.
    if (!parts.date.isValid()) return std::nullopt;
    parts.time = QTime(0, 0);
    if (pos == text.size()) {
        if (!syntax.allowDateOnly) return std::nullopt;
        return parts;
    }

    const char sep = text[pos++];
    if (!(sep == 'T' || sep == 't' || (sep == ' ' && syntax.allowSpaceSeparator))) return std::nullopt;
    const int hour = digits(text, pos, 2);
    if (hour < 0 || (!compact && (pos >= text.size() || text[pos++] != ':'))) return std::nullopt;
    const int minute = digits(text, pos, 2);
    if (minute < 0) return std::nullopt;
    int second = 0;
    int msec = 0;
    // A zone sign or letter is neither a digit nor a colon, so "T1030Z" and "T10:30Z" both go on
    // to the zone with second 0.
    const bool hasSeconds = compact ? pos < text.size() && isDigit(text[pos]) : pos < text.size() && text[pos] == ':';
    if (hasSeconds) {
        if (!compact) ++pos;
        second = digits(text, pos, 2);
        if (second < 0) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            const size_t start = pos;
            while (pos < text.size() && isDigit(text[pos])) {
                // Digits after the third are consumed but not added, so a long fraction cannot
                // overflow: ".1239" gives 123.
                if (pos - start < 3) msec = msec * 10 + (text[pos] - '0');
                ++pos;
            }
            const size_t count = pos - start;
            if (count == 0) return std::nullopt;
            // Scales short fractions up to milliseconds: ".5" leaves 5, and two rounds make it
            // 500.
            for (size_t i = count; i < 3; ++i) msec *= 10;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    parts.time = QTime(hour, minute, second, msec);
    parts.hasTime = true;

    if (pos == text.size()) {
        if (!syntax.allowNoZone) return std::nullopt;
        return parts;
    }
    const char zone = text[pos++];
    if (zone == 'Z' || zone == 'z') {
        parts.zone = IsoDateTimeParts::Zone::Utc;
    } else if (zone == '+' || zone == '-') {
        const int offHours = digits(text, pos, 2);
        if (offHours < 0 || offHours > 23) return std::nullopt;
        int offMinutes = 0;
        // The offset's minutes may be absent ("+05"), but a colon commits to them: "+05:" fails
        // because digits finds nothing to read.
        if (pos < text.size()) {
            if (text[pos] == ':') ++pos;
            offMinutes = digits(text, pos, 2);
            if (offMinutes < 0 || offMinutes > 59) return std::nullopt;
        }
        parts.zone = IsoDateTimeParts::Zone::Utc;
        // The sign covers hours and minutes together: "-05:30" gives -19800.
        parts.offsetSeconds = (zone == '-' ? -1 : 1) * (offHours * 3600 + offMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    return parts;
}

QDateTime IsoDateTimeParts::toDateTime() const {
    if (zone == Zone::Utc) {
        // Straight to the instant: the parts are checked already, and replies carry many of these.
        constexpr qint64 kUnixEpochJulianDay = 2440588;
        // The offset counts east of UTC, so it is subtracted: 1970-01-01T02:00+02:00 is 7,200,000
        // - 7,200,000 = 0.
        const qint64 ms = (date.toJulianDay() - kUnixEpochJulianDay) * kMsPerDay + time.msecsSinceStartOfDay() -
                          qint64(offsetSeconds) * 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid()) return local;
    // The wall-clock time does not exist (a daylight-saving gap): read it with the offset in force a day
    // earlier, which moves it forward by the length of the gap.
    const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // With clocks going from 02:00 (+1) to 03:00 (+2), 02:30 is read at +1 as 01:30 UTC, which
    // shows as 03:30.
    const int before = QDateTime::fromMSecsSinceEpoch(wallMs - kMsPerDay, Qt::LocalTime).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wallMs - qint64(before) * 1000, Qt::LocalTime);
}

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (months 1 to 12).
qint64 daysFromCivil(qint64 year, int month, int day) {
    // Years are counted from March, so a leap day falls at the year's end; January and February
    // belong to the year before.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
    // era -1, not 0.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Days since 1 March, the month counted from March as 0: 1 April gives (153 + 2) / 5 = 31.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year is 1969, era 4 and day of era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The month must be 1 to 12, or the table is read out of bounds; the caller's condition tests it
// before it gets here.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The form replies use for nearly every instant, "2026-03-01T09:30:00.000Z" (any number of fraction
// digits, or none), read straight to the instant; none for every other form, which the full grammar reads.
std::optional<QDateTime> quickUtcInstant(std::string_view text) {
    // The shortest match, "2026-03-01T09:30:00Z", has 20 characters; testing the size first makes
    // the fixed positions below readable.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const char last = text.back();
    if (last != 'Z' && last != 'z') return std::nullopt;
    size_t pos = 0;
    // A failed read gives -1 and leaves pos behind, so later fields may be misread; the range
    // check after them still refuses the text, as every field is tested for it.
    const int year = digits(text, pos, 4);
    ++pos;
    const int month = digits(text, pos, 2);
    ++pos;
    const int day = digits(text, pos, 2);
    ++pos;
    const int hour = digits(text, pos, 2);
    ++pos;
    const int minute = digits(text, pos, 2);
    ++pos;
    const int second = digits(text, pos, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    int msec = 0;
    // The last index holds the "Z", so the fraction ends before it; a point with no digits
    // (":00.Z") is refused.
    if (pos < text.size() - 1) {
        if (text[pos++] != '.' || pos == text.size() - 1) return std::nullopt;
        int count = 0;
        for (; pos < text.size() - 1; ++pos, ++count) {
            if (!isDigit(text[pos])) return std::nullopt;
            if (count < 3) msec = msec * 10 + (text[pos] - '0');
        }
        for (; count < 3; ++count) msec *= 10;
    }
    const qint64 ms = daysFromCivil(year, month, day) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(std::string_view text, IsoSyntax syntax) {
    // The syntax is not consulted: a full date and time with "T" and "Z" is allowed under every
    // setting of its flags.
    if (auto quick = quickUtcInstant(text)) return quick;
    const auto parts = parseIsoParts(text, syntax);
    if (!parts) return std::nullopt;
    QDateTime value = parts->toDateTime();
    if (!value.isValid()) return std::nullopt;
    // An offset (or a daylight-saving gap) can carry the instant out of the years 1 to 9999 in the zone it is
    // kept in ("9999-12-31T23:00-23" is year 10000 in UTC). The writer could not give such a value back in
    // a form this reader takes, so it is refused like any other malformed text.
    const int year = value.date().year();
    if (year < 1 || year > 9999) return std::nullopt;
    return value;
}

std::optional<QDateTime> parseIsoDateTime(const QString& text, IsoSyntax syntax) {
    // Kept in a named variable because the view only points into these bytes, which must outlive
    // the call.
    const QByteArray utf8 = text.toUtf8();
    return parseIsoDateTime(std::string_view(utf8.constData(), size_t(utf8.size())), syntax);
}

std::optional<QDate> parseIsoDate(std::string_view text) {
    // Ten characters would also fit "20240501T1", but the default syntax leaves the compact form
    // off.
    if (text.size() != 10) return std::nullopt;
    const auto parts = parseIsoParts(text, IsoSyntax{});
    if (!parts || parts->hasTime) return std::nullopt;
    return parts->date;
}

std::optional<QDate> parseIsoDate(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parseIsoDate(std::string_view(utf8.constData(), size_t(utf8.size())));
}

namespace {

// The flag only adds the "Z" and converts nothing, so the caller passes a date and time already in
// UTC. Seven ints of up to 11 characters, with separators, "Z" and terminator, need 85 bytes at
// most, so n stays within the buffer.
QString formatParts(QDate date, QTime time, bool utc) {
    std::array<char, 96> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", date.year(),
                                date.month(), date.day(), time.hour(), time.minute(), time.second(),
                                time.msec(), utc ? "Z" : "");
    return QString::fromLatin1(buf.data(), n);
}

}  // namespace

QString formatIsoDateTime(const QDateTime& value) {
    if (!value.isValid()) return {};
    if (value.timeSpec() == Qt::LocalTime) return formatParts(value.date(), value.time(), false);
    return formatIsoUtc(value);
}

QString formatIsoUtc(const QDateTime& value) {
    if (!value.isValid()) return {};
    // Converted before the date is taken, since the day can change: 00:30 on 1 May at +02:00 is
    // 22:30 on 30 April.
    const QDateTime utc = value.toUTC();
    return formatParts(utc.date(), utc.time(), true);
}

QString formatIsoDate(QDate value) {
    if (!value.isValid()) return {};
    std::array<char, 48> buf{};
    const int n =
        std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02d", value.year(), value.month(), value.day());
    return QString::fromLatin1(buf.data(), n);
}

}  // namespace tallowen
