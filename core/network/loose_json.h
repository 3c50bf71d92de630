#pragma once
// Lenient converters for fields whose JSON type the service does not keep steady: a count may come as 3, 3.0
// or "3", an amount as a decimal text, a date as an ISO-8601 text or null. None of them fails: an
// unreadable value becomes 0 (LooseInt) or none (LooseDouble, LooseDate).
#include <QDateTime>
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

struct LooseInt {
    // An integer as itself; a real rounded half away from zero; a text holding a whole number (optional sign,
    // "0x" for base 16) or a real number; 0 for anything else, including texts of a number that is not
    // finite.
    static qint64 read(const JsonValue& value);
    static qint64 readText(const QString& text);
    static qint64 write(qint64 value) { return value; }
};

struct LooseDouble {
    // Any number; a text that reads as a real number; else none. A value that is not finite ("NaN",
    // "Infinity", "1e400") is none too: it cannot be compared or written back as a number.
    static std::optional<double> read(const JsonValue& value);
    static std::optional<double> readText(const QString& text);
    static std::optional<double> write(std::optional<double> value) { return value; }
};

struct LooseDate {
    // A text in ISO-8601 form: a date alone (local midnight), or a date and time separated by "T" or a blank,
    // with optional fractions and an optional "Z" or offset (then a UTC time; without one a local time).
    // Anything else, numbers included, gives none.
    static std::optional<QDateTime> read(const JsonValue& value);
    static std::optional<QDateTime> readText(const QString& text);
    // The ISO-8601 text ("2024-05-01T10:00:00.000Z" for UTC, without "Z" for local time), or none for null.
    static std::optional<QString> write(const std::optional<QDateTime>& value);
};

}  // namespace tallowen
