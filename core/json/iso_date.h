#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

namespace tallowen {

// Which ISO-8601 forms a reader accepts. The grammar is always strict:
//   date      = YYYY "-" MM "-" DD                      (four-digit year 0001-9999)
//   date-time = date sep hh ":" mm [ ":" ss [ "." 1*DIGIT ] ] [ zone ]
//   sep       = "T" | "t"  (and " " with allowSpaceSeparator)
//   zone      = "Z" | "z" | ("+" | "-") hh [ [":"] mm ]
// With allowCompact the basic form without hyphens and colons is read too, as a whole:
//   date      = YYYYMMDD
//   date-time = date sep hhmm [ ss [ "." 1*DIGIT ] ] [ zone ]
// Every field is range-checked (no 30th of February, no hour 24, no leap second 60). Fractions of any length
// are truncated to milliseconds. parseIsoDateTime also refuses a text whose offset carries the instant out
// of the years 0001 to 9999 in UTC ("9999-12-31T23:00-23"), so everything it reads can be written back by
// formatIsoDateTime in a form it reads again. Lower-case "t" and "z" are accepted because RFC 3339 allows them.
// Anything else (trailing text, missing parts, week or ordinal dates, "," fractions) is refused.
struct IsoSyntax {
    bool allowDateOnly = true;         // a date alone reads as local midnight of that day
    bool allowNoZone = true;           // a date-time without zone reads as local time
    bool allowSpaceSeparator = false;  // "2024-05-01 10:00:00"
    bool allowCompact = false;         // "20240501", "20240501T103000Z"

    // An instant that names its zone: date and time with "Z" or an offset, nothing else.
    static constexpr IsoSyntax zonedInstant() { return {false, false, false, false}; }
};

// The pieces of a parsed text, before they become a QDateTime.
struct IsoDateTimeParts {
    enum class Zone : unsigned char { Local, Utc };
    QDate date;
    QTime time;  // midnight for a date alone
    bool hasTime = false;
    Zone zone = Zone::Local;
    int offsetSeconds = 0;  // east of UTC; only with Zone::Utc (0 for "Z")

    // Local date-times keep Qt::LocalTime; a text with "Z" or an offset becomes a Qt::UTC value of the
    // same instant. A local time that falls into a daylight-saving gap moves forward by the gap's length.
    QDateTime toDateTime() const;
};

std::optional<IsoDateTimeParts> parseIsoParts(std::string_view text, IsoSyntax syntax = {});
std::optional<QDateTime> parseIsoDateTime(std::string_view text, IsoSyntax syntax = {});
std::optional<QDateTime> parseIsoDateTime(const QString& text, IsoSyntax syntax = {});
inline std::optional<QDateTime> parseIsoDateTime(const char* text, IsoSyntax syntax = {}) {
    return parseIsoDateTime(std::string_view(text), syntax);
}
// Exactly "yyyy-MM-dd".
std::optional<QDate> parseIsoDate(std::string_view text);
std::optional<QDate> parseIsoDate(const QString& text);
inline std::optional<QDate> parseIsoDate(const char* text) {
    return parseIsoDate(std::string_view(text));
}

// "yyyy-MM-ddTHH:mm:ss.zzz" for a local date-time; any other value is written as its UTC instant with "Z".
// An invalid value gives the empty text.
QString formatIsoDateTime(const QDateTime& value);
// Always the UTC instant: "yyyy-MM-ddTHH:mm:ss.zzzZ". An invalid value gives the empty text.
QString formatIsoUtc(const QDateTime& value);
// "yyyy-MM-dd"; an invalid date gives the empty text.
QString formatIsoDate(QDate value);

}  // namespace tallowen
